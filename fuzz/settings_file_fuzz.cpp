// settings.json on arbitrary bytes: the defaults or the file's store links, never a crash.
#include <cstddef>
#include <cstdint>

#include "app/settings_file.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ks::Log log;
  const ks::StoreSettings s = ks::ReadStoreSettings(ks::fuzz::ScratchFile("settings.json", data, size), log);
  if (s.packageName.empty() || s.storeHost.empty() || s.moreAppsUrl.empty()) __builtin_trap();
  return 0;
}
