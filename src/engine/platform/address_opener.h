#pragma once
// Opens addresses (store pages, web pages) in the desktop's browser or store handler. Only the
// https, http and market schemes are opened, and only through `xdg-open` started with an
// argument vector, so nothing in an address can reach a shell.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// The scheme is https, http or market (in any letter case), followed by ':' and something more.
bool IsOpenableAddress(std::string_view address);

class AddressOpener {
 public:
  // Starts a program from an argument vector; true when it started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
  // The default launcher spawns the program without a shell and reaps it when it ends.
  static Launcher SpawnLauncher();

  explicit AddressOpener(Launcher launcher) : launcher_(std::move(launcher)) {}
  // False when the address is refused or the launcher could not start.
  bool Open(std::string_view address);
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  Launcher launcher_;
  std::vector<std::string> opened_;
};

}  // namespace ks
