#include "content/sounds/music.h"

#include <map>
#include <memory>
#include <utility>

#include "engine/audio/synth.h"

namespace ks::sounds {
namespace {

using synth::Buffer;
using synth::Wave;

constexpr float kBeat = 60.0f / kMusicBpm;
constexpr float kEighth = kBeat / 2.0f;

// I V vi IV ii V: the last chord leads back into the first, so the loop keeps moving.
struct Chord {
  float root;      // bass, MIDI
  float notes[3];  // voicing around middle C
};
constexpr Chord kChords[kMusicBars] = {
    {36, {60, 64, 67}},  // C
    {43, {59, 62, 67}},  // G
    {45, {60, 64, 69}},  // Am
    {41, {60, 65, 69}},  // F
    {38, {62, 65, 69}},  // Dm
    {43, {59, 62, 67}},  // G
};

struct Note {
  int start;   // in eighths from the loop's start
  int length;  // in eighths
  float midi;
};
constexpr Note kMelody[] = {
    {0, 1, 67},  {1, 1, 72},  {2, 2, 76},  {4, 2, 79},  {6, 2, 76},                // C
    {8, 1, 74},  {9, 1, 71},  {10, 2, 74}, {12, 3, 79},                            // G
    {16, 1, 72}, {17, 1, 76}, {18, 2, 81}, {20, 1, 79}, {21, 1, 76}, {22, 2, 72},  // Am
    {24, 2, 69}, {26, 1, 72}, {27, 1, 77}, {28, 2, 81}, {30, 2, 79},               // F
    {32, 2, 77}, {34, 1, 76}, {35, 1, 74}, {36, 2, 69}, {38, 2, 74},               // Dm
    {40, 1, 71}, {41, 1, 74}, {42, 2, 79}, {44, 1, 77}, {45, 1, 74}, {46, 2, 71},  // G
};

float At(int eighth) { return static_cast<float>(eighth) * kEighth; }

Buffer Bass(float midi) {
  Buffer b = synth::Tone({.wave = Wave::Square, .hz = synth::NoteHz(midi), .duty = 0.4f}, kEighth * 0.95f);
  synth::MixInto(b, synth::Tone({.wave = Wave::Triangle, .hz = synth::NoteHz(midi)}, b.seconds()), 0.0f, 0.8f);
  synth::LowPass(b, 700.0f, 2);
  synth::Shape(b, {.attack = 0.004f, .decay = 0.08f, .sustain = 0.6f, .release = 0.03f});
  return b;
}

// The off-beat chord stab that gives the loop its bounce.
Buffer Stab(float midi) {
  Buffer b = synth::Tone({.wave = Wave::Square, .hz = synth::NoteHz(midi), .duty = 0.3f}, kEighth * 0.9f);
  synth::LowPass(b, 2500.0f);
  synth::Pluck(b, 0.06f, 0.003f);
  return b;
}

// A note rings a little past its length into the next, so the tune sings rather than ticks
// (and its last note carries over the loop's seam).
Buffer Lead(float midi, int eighths) {
  const float seconds = At(eighths) + 0.12f;
  Buffer b = synth::Tone({.wave = Wave::Triangle, .hz = synth::NoteHz(midi), .vibratoHz = 5.0f, .vibratoCents = 8.0f},
                         seconds);
  synth::MixInto(b, synth::Tone({.wave = Wave::Square, .hz = synth::NoteHz(midi + 12.0f), .duty = 0.2f}, seconds), 0.0f,
                 0.12f);
  synth::LowPass(b, 4500.0f);
  synth::Shape(b, {.attack = 0.01f, .decay = 0.1f, .sustain = 0.7f, .release = 0.16f});
  return b;
}

Buffer Kick() {
  Buffer b = synth::Tone({.wave = Wave::Sine, .hz = 150.0f, .toHz = 45.0f}, 0.22f);
  synth::Pluck(b, 0.07f, 0.001f);
  return b;
}

Buffer Snare() {
  Buffer b = synth::Tone({.wave = Wave::Noise, .seed = 7}, 0.16f);
  synth::HighPass(b, 1000.0f);
  synth::LowPass(b, 7000.0f);
  Buffer body = synth::Tone({.wave = Wave::Triangle, .hz = 210.0f, .toHz = 160.0f}, 0.08f);
  synth::MixInto(b, body, 0.0f, 0.6f);
  synth::Pluck(b, 0.045f, 0.001f);
  return b;
}

Buffer Hat(uint32_t seed) {
  Buffer b = synth::Tone({.wave = Wave::Noise, .seed = seed}, 0.04f);
  synth::HighPass(b, 6000.0f);
  synth::Pluck(b, 0.01f, 0.0005f);
  return b;
}

}  // namespace

ClipPtr MakeMusicLoop(std::string name) {
  Buffer loop = synth::Silence(At(kMusicBars * 8));
  // Each sound is made once and placed many times: the loop costs a few sounds, not a few hundred.
  const Buffer kick = Kick();
  const Buffer snare = Snare();
  const Buffer hats[2] = {Hat(3), Hat(5)};

  for (int bar = 0; bar < kMusicBars; ++bar) {
    const Chord& chord = kChords[bar];
    const Buffer bassLow = Bass(chord.root);
    const Buffer bassHigh = Bass(chord.root + 12.0f);
    Buffer stab = Stab(chord.notes[0]);
    synth::MixInto(stab, Stab(chord.notes[1]), 0.0f);
    synth::MixInto(stab, Stab(chord.notes[2]), 0.0f);
    for (int e = 0; e < 8; ++e) {
      const int eighth = bar * 8 + e;
      synth::MixLooped(loop, e % 2 == 0 ? bassLow : bassHigh, At(eighth), 0.55f);
      if (e % 2 == 1) synth::MixLooped(loop, stab, At(eighth), 0.14f);
      synth::MixLooped(loop, hats[e % 2], At(eighth), e % 2 == 0 ? 0.16f : 0.1f);
      if (e == 0 || e == 4) synth::MixLooped(loop, kick, At(eighth), 0.55f);
      if (e == 2 || e == 6) synth::MixLooped(loop, snare, At(eighth), 0.35f);
    }
  }
  // The tune repeats its notes; each distinct one is made once.
  std::map<std::pair<float, int>, Buffer> leads;
  for (const Note& note : kMelody) {
    auto [it, added] = leads.try_emplace({note.midi, note.length});
    if (added) it->second = Lead(note.midi, note.length);
    synth::MixLooped(loop, it->second, At(note.start), 0.38f);
  }
  return std::make_shared<const AudioClip>(synth::ToClip(loop, std::move(name), 0.8f));
}

}  // namespace ks::sounds
