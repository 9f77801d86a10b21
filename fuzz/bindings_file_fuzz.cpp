// The player's input.json on arbitrary bytes: the defaults or the file's bindings, never a crash.
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/input/bindings_file.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<ks::Control> defaults = ks::DefaultControls();
  ks::Log log;
  const auto controls = ks::ReadBindingsFile(ks::fuzz::ScratchFile("input.json", data, size), defaults, log);
  if (controls.size() != defaults.size()) __builtin_trap();  // a file never adds or drops controls
  return 0;
}
