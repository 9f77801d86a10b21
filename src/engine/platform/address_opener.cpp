/*
 * Checks an address by its scheme, then has a launcher start xdg-open with it. Open runs the check
 * before the launcher and records an address only after the launcher reports success.
 */
#include "engine/platform/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

extern char** environ;

namespace ks {

bool IsOpenableAddress(std::string_view address) {
  const size_t colon = address.find(':');
  // A colon at the very end is refused too: "https:" has it at 5, and 5 + 1 reaches the size of 6.
  if (colon == std::string_view::npos || colon + 1 >= address.size()) return false;
  std::string scheme(address.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "https" && scheme != "http" && scheme != "market") return false;
  // Control characters never belong in an address we hand to another program.
  return std::none_of(address.begin(), address.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

AddressOpener::Launcher AddressOpener::SpawnLauncher() {
  return [](const std::vector<std::string>& argv) {
    // Browsers outlive the call; earlier ones that have ended are reaped here.
    static std::vector<pid_t> children;
    // waitpid gives 0 while a child still runs; its pid or an error both mean there is nothing
    // left to wait for.
    std::erase_if(children, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    children.push_back(pid);
    return true;
  };
}

bool AddressOpener::Open(std::string_view address) {
  if (!IsOpenableAddress(address)) return false;
  if (!launcher_ || !launcher_({"xdg-open", std::string(address)})) return false;
  opened_.emplace_back(address);
  return true;
}

}  // namespace ks
