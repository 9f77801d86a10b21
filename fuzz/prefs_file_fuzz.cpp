// The preferences file comes from outside the game (a disk that failed, a hand edit, another
// program). Whatever bytes it holds, opening the store must read them or set the file aside, and
// the store must then work: in a writable directory, a save always succeeds.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace {

// One directory per process, emptied before every input so each starts from its own bytes.
class FuzzDir {
 public:
  FuzzDir() {
    // Memory-backed when the machine has it: commits sync the file, which costs nothing there
    // and keeps thousands of inputs quick.
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK) != 0) {
      base = std::filesystem::temp_directory_path();
    }
    std::string pattern = (base / "kerbside-prefs-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~FuzzDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

  const std::filesystem::path& Fresh() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(entry.path(), ec);
    return path_;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzDir dir;
  const std::filesystem::path file = dir.Fresh() / ks::kPrefsFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  ks::Log log;
  ks::PrefsStore store(log);
  if (!store.Open(file)) std::abort();
  size_t bytes = 0;
  for (const ks::PrefEntry& entry : store.Entries()) bytes += entry.key.size() + entry.stringValue.size();
  store.SetInt("fuzz", static_cast<int>(bytes));
  if (!store.Save()) std::abort();
  return 0;
}
