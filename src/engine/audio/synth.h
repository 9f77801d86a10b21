#pragma once
// Building blocks for sounds made in code: oscillators, envelopes, sweeps, filters, mixing. All
// of it is deterministic (noise comes from a seed), so a sound is the same on every run.
//
// Work happens on mono float buffers in -1..1 (sums may exceed that until normalised); ToClip
// turns the result into 16-bit samples.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace ks::synth {

inline constexpr int kSampleRate = 22050;

struct Buffer {
  int sampleRate = kSampleRate;
  std::vector<float> samples;
  float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Osc {
  Wave wave = Wave::Sine;
  float hz = 440.0f;
  float toHz = 0.0f;          // > 0: the pitch glides exponentially from hz to toHz
  float duty = 0.5f;          // square only: the share of a period spent high
  float vibratoHz = 0.0f;     // a slow pitch wobble, for brass and horns
  float vibratoCents = 0.0f;  // its depth (100 cents = a semitone)
  uint32_t seed = 1;          // noise only
};

// Attack, decay and release in seconds, sustain as a level 0..1. The release ends where the
// buffer ends, so a note's length is its buffer's length.
struct Adsr {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

// Generators. Square and saw are band-limited, so high notes do not alias into hiss.
Buffer Tone(const Osc& osc, float seconds, int sampleRate = kSampleRate);
Buffer Silence(float seconds, int sampleRate = kSampleRate);

// Shapers, in place.
void Shape(Buffer& buffer, const Adsr& adsr);
// A fast rise, then an exponential fall with time constant `tau`: pings, plucks, clicks, drums.
void Pluck(Buffer& buffer, float tau, float attack = 0.001f);
void Gain(Buffer& buffer, float gain);
void LowPass(Buffer& buffer, float cutoffHz, int poles = 1);  // 6 dB per octave per pole
void HighPass(Buffer& buffer, float cutoffHz);
// tanh saturation: thickens a tone; `drive` 1 is gentle, 5 is gritty.
void Saturate(Buffer& buffer, float drive);

// Combining. MixInto grows `into` when `sound` runs past its end; MixLooped wraps it around to
// the start instead, so a loop's tails carry over its seam without a click.
void MixInto(Buffer& into, const Buffer& sound, float atSeconds, float gain = 1.0f);
void MixLooped(Buffer& into, const Buffer& sound, float atSeconds, float gain = 1.0f);
Buffer Concat(const std::vector<Buffer>& parts);

// The frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midiNote);

// Scales to `peak` (0..1 of full scale) and converts; a silent buffer stays silent.
AudioClip ToClip(const Buffer& buffer, std::string name, float peak = 0.9f);

}  // namespace ks::synth
