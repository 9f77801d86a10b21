#pragma once
// Spoken lines from text, through espeak-ng when the build has it. Renders are cached as WAV
// files, so a later run (and a second synth on the same folder) reads them instead of speaking.
//
// espeak-ng keeps global state and is not thread-safe: every synth in the process shares one
// initialisation, made on the first line actually spoken, and one lock. A start whose lines all
// come from the cache never touches espeak-ng.
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"

namespace ks {

enum class SpeechVoice { Male, Female };

// How a line is said; all of it goes into the cache key.
struct SpeechStyle {
  int rate = 160;    // words a minute, 80..450
  int pitch = 50;    // 0..100, 50 is the voice's own
  int range = 60;    // 0..100, how much the pitch moves
  int volume = 100;  // 0..200
};

class SpeechSynth {
 public:
  // An empty `cacheDir` caches nothing. The folder is made on the first write.
  explicit SpeechSynth(std::filesystem::path cacheDir = {});

  // Whether the build has espeak-ng. Speak can still fail (no voice data installed).
  static bool available();

  // The line as a mono clip named `name` at espeak-ng's rate (22050 Hz). nullptr when espeak-ng
  // is missing or fails, with the reason in `error`; callers then fall back to something else.
  // A cache file that does not read back is logged and rendered again.
  ClipPtr Speak(std::string_view text, SpeechVoice voice, const SpeechStyle& style, std::string name, Log& log,
                std::string* error = nullptr);

  // Where Speak keeps this line; empty without a cache folder.
  std::filesystem::path CachePath(std::string_view text, SpeechVoice voice, const SpeechStyle& style) const;

  // Lines this synth had espeak-ng speak (cache hits are not counted).
  int renders() const { return renders_; }

 private:
  std::filesystem::path cacheDir_;
  std::atomic<int> renders_{0};
  std::atomic<bool> warnedCache_{false};
};

}  // namespace ks
