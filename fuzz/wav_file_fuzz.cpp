// The voice cache's WAV reader on arbitrary bytes: a clip or a refusal, never a crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto clip = ks::DecodeWav(std::span<const uint8_t>(data, size), &error);
  // Whatever it accepts must be a clip the writer could have made.
  if (clip && (clip->channels < 1 || clip->channels > 2 || clip->samples.size() % clip->channels != 0))
    __builtin_trap();
  return 0;
}
