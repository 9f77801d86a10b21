#include "content/sounds/voice_lines.h"

#include <memory>
#include <string>

#include "engine/audio/synth.h"

namespace ks::sounds {
namespace {

constexpr SpeechStyle kCountDown{.rate = 150, .pitch = 40, .range = 40, .volume = 120};
constexpr SpeechStyle kGo{.rate = 150, .pitch = 55, .range = 70, .volume = 140};
constexpr SpeechStyle kPolite{.rate = 165, .pitch = 50, .range = 65, .volume = 100};
constexpr SpeechStyle kCalling{.rate = 170, .pitch = 60, .range = 85, .volume = 130};
constexpr SpeechStyle kScream{.rate = 110, .pitch = 95, .range = 100, .volume = 160};
constexpr SpeechStyle kUpset{.rate = 175, .pitch = 58, .range = 90, .volume = 120};

constexpr auto kMale = SpeechVoice::Male;
constexpr auto kFemale = SpeechVoice::Female;

}  // namespace

std::span<const VoiceLine> VoiceLines() {
  // Built once, on the first call, and not changed after that: the sound bank's callbacks keep
  // references to these elements.
  static const std::vector<VoiceLine> kLines = {
      {"three", "Three", kMale, kCountDown, {0}, 0.3f},
      {"two", "Two", kMale, kCountDown, {0}, 0.3f},
      {"one", "One", kMale, kCountDown, {0}, 0.3f},
      {"go", "Go!", kMale, kGo, {7}, 0.5f},
      {"MaleThanku", "Thank you!", kMale, kPolite, {3, -2}, 0.16f},
      {"FemaleThanku", "Thank you!", kFemale, kPolite, {3, -2}, 0.16f},
      {"MaleScream", "Aaaaaah!", kMale, kScream, {12, 14, 10, 5}, 0.18f},
      {"FemaleScream", "Aaaaaah!", kFemale, kScream, {12, 14, 10, 5}, 0.18f},
      {"CallTaxiMan", "Taxi! Over here!", kMale, kCalling, {5, 2, 0, -1, 3}, 0.15f},
      {"CallTaxiFemale", "Taxi! Over here!", kFemale, kCalling, {5, 2, 0, -1, 3}, 0.15f},
      {"SlowDownMale", "Slow down, please!", kMale, kUpset, {2, 0, 4, -1}, 0.17f},
      {"SlowDownFemale", "Slow down, please!", kFemale, kUpset, {2, 0, 4, -1}, 0.17f},
      {"CrazyMale", "Are you crazy?", kMale, kUpset, {0, 1, 3, 8}, 0.14f},
      {"CrazyFemale", "Are you crazy?", kFemale, kUpset, {0, 1, 3, 8}, 0.14f},
  };
  return kLines;
}

ClipPtr MakeToneLine(const VoiceLine& line) {
  // Note numbers an octave apart, to which the contour adds semitones: "go" is male with {7}, so
  // it starts at 57.
  const float base = line.voice == SpeechVoice::Male ? 50.0f : 62.0f;  // D3 and D4
  synth::Buffer out;
  for (size_t i = 0; i < line.contour.size(); ++i) {
    const float from = base + line.contour[i];
    // The last syllable has no successor, so it aims a semitone down. With the 0.3 share below,
    // MaleThanku's {3, -2} glides from 53 to 51.5, then from 48 to 47.7.
    const float to = i + 1 < line.contour.size() ? base + line.contour[i + 1] : from - 1.0f;
    // A glide toward the next syllable's pitch, as a voice moves between words.
    synth::Buffer syllable = synth::Tone({.wave = synth::Wave::Saw,
                                          .hz = synth::NoteHz(from),
                                          .toHz = synth::NoteHz(from + (to - from) * 0.3f),
                                          .vibratoHz = 6.0f,
                                          .vibratoCents = 15.0f},
                                         line.syllableSeconds);
    synth::LowPass(syllable, 1400.0f, 2);
    synth::Shape(syllable, {.attack = 0.015f, .decay = 0.04f, .sustain = 0.8f, .release = 0.04f});
    // Mixing at the current end appends: the syllable first, then a short gap, which also follows
    // the last syllable.
    synth::MixInto(out, syllable, out.seconds());
    synth::MixInto(out, synth::Silence(0.03f), out.seconds());
  }
  return std::make_shared<const AudioClip>(synth::ToClip(out, std::string(line.name), 0.7f));
}

std::string VoiceLineWords(std::string_view name) {
  for (const VoiceLine& line : VoiceLines())
    if (line.name == name) return std::string(line.text);
  return {};
}

}  // namespace ks::sounds
