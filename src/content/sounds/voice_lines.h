#pragma once
// What the count-down and the passengers say, how they say it, and the tone pattern that stands
// in for each line when the game cannot speak.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/speech.h"

namespace ks::sounds {

struct VoiceLine {
  std::string_view name;  // the sound-bank field
  std::string_view text;
  SpeechVoice voice;
  SpeechStyle style;
  std::vector<float> contour;  // one pitch per syllable, in semitones above the voice's base
  float syllableSeconds;
};

std::span<const VoiceLine> VoiceLines();
// The words of the voice line of the sound-bank field `name`, for subtitles; empty for a sound
// that says nothing.
std::string VoiceLineWords(std::string_view name);

// The line as a few voiced tones that follow its syllables and melody: lower for a man.
ClipPtr MakeToneLine(const VoiceLine& line);

}  // namespace ks::sounds
