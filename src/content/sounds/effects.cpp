#include "content/sounds/effects.h"

#include <memory>
#include <utility>

#include "engine/audio/synth.h"

namespace ks::sounds {
namespace {

using synth::Buffer;
using synth::Osc;
using synth::Wave;

ClipPtr Finish(const Buffer& buffer, std::string name, float peak) {
  return std::make_shared<const AudioClip>(synth::ToClip(buffer, std::move(name), peak));
}

// A bell-like ping: a soft square for the body, a sine an octave up for the shine.
Buffer Ping(float hz, float seconds, float tau) {
  Buffer b = synth::Tone({.wave = Wave::Square, .hz = hz}, seconds);
  synth::Gain(b, 0.45f);
  synth::MixInto(b, synth::Tone({.wave = Wave::Sine, .hz = hz * 2.0f}, seconds), 0.0f, 0.35f);
  synth::LowPass(b, 6000.0f);
  // Applied after the mix, so both layers fade together; a larger tau rings longer.
  synth::Pluck(b, tau, 0.002f);
  return b;
}

Buffer NoiseBurst(float seconds, uint32_t seed, float lowCut, float highCut, float tau) {
  // The seed is fixed by the caller, so an effect sounds the same each time it is made, while
  // different seeds keep bursts from sharing one noise pattern.
  Buffer b = synth::Tone({.wave = Wave::Noise, .seed = seed}, seconds);
  synth::HighPass(b, lowCut);
  synth::LowPass(b, highCut, 2);
  synth::Pluck(b, tau, 0.0005f);
  return b;
}

// A brass-like note: a saw with a little vibrato, softened so it is warm rather than buzzy.
Buffer Brass(float midi, float seconds) {
  Buffer b =
      synth::Tone({.wave = Wave::Saw, .hz = synth::NoteHz(midi), .vibratoHz = 5.5f, .vibratoCents = 12.0f}, seconds);
  synth::LowPass(b, 2200.0f, 2);
  synth::Shape(b, {.attack = 0.02f, .decay = 0.08f, .sustain = 0.75f, .release = 0.08f});
  return b;
}

}  // namespace

ClipPtr MakeButtonClick(std::string name) {
  // The pitch falls from 1500 to 700 Hz within 35 ms, which the ear takes as a tap and not as a
  // note.
  Buffer b = synth::Tone({.wave = Wave::Sine, .hz = 1500.0f, .toHz = 700.0f}, 0.035f);
  synth::Pluck(b, 0.007f, 0.001f);
  synth::MixInto(b, NoiseBurst(0.012f, 11, 800.0f, 4000.0f, 0.002f), 0.0f, 0.35f);
  return Finish(b, std::move(name), 0.45f);
}

ClipPtr MakeCoinPop(std::string name) {
  Buffer first = Ping(988.0f, 0.07f, 0.05f);  // B5
  Buffer lift = synth::Tone({.wave = Wave::Sine, .hz = 600.0f, .toHz = 1300.0f}, 0.03f);
  synth::Pluck(lift, 0.015f);
  synth::MixInto(first, lift, 0.0f, 0.4f);
  // Concat puts the second ping after the first, at 0.07 s, for 0.41 s in total. The step from 988
  // to 1319 Hz is a fourth up.
  return Finish(synth::Concat({first, Ping(1319.0f, 0.34f, 0.11f)}), std::move(name), 0.7f);  // E6
}

ClipPtr MakeCoinPick(std::string name) {
  // The step is a fifth up here, and the whole clip lasts 0.29 s.
  return Finish(synth::Concat({Ping(1319.0f, 0.05f, 0.04f), Ping(1976.0f, 0.24f, 0.08f)}),  // E6, B6
                std::move(name), 0.65f);
}

ClipPtr MakePurchase(std::string name) {
  const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
  Buffer b;
  for (int i = 0; i < 4; ++i) {
    const bool last = i == 3;
    Buffer note = synth::Tone({.wave = Wave::Triangle, .hz = synth::NoteHz(notes[i])}, last ? 0.5f : 0.3f);
    synth::MixInto(note,
                   synth::Tone({.wave = Wave::Square, .hz = synth::NoteHz(notes[i]), .duty = 0.25f}, note.seconds()),
                   0.0f, 0.25f);
    synth::LowPass(note, 5000.0f);
    synth::Pluck(note, last ? 0.16f : 0.09f, 0.003f);
    synth::MixInto(b, note, 0.07f * static_cast<float>(i));
  }
  return Finish(b, std::move(name), 0.7f);
}

ClipPtr MakeLevelComplete(std::string name) {
  Buffer b;
  // The pick-up notes last 0.13 s and start 0.14 s apart, so 10 ms of silence separates them.
  synth::MixInto(b, Brass(67, 0.13f), 0.0f);   // G4
  synth::MixInto(b, Brass(72, 0.13f), 0.14f);  // C5
  synth::MixInto(b, Brass(76, 0.13f), 0.28f);  // E5
  // The four chord notes sound at once, so each goes in at half gain to keep the chord from
  // drowning the single notes before it.
  for (float midi : {72.0f, 76.0f, 79.0f, 84.0f}) synth::MixInto(b, Brass(midi, 0.8f), 0.42f, 0.5f);
  Buffer sparkle = Ping(2093.0f, 0.4f, 0.12f);  // C7 over the held chord
  synth::MixInto(b, sparkle, 0.44f, 0.25f);
  return Finish(b, std::move(name), 0.75f);
}

ClipPtr MakeCoinsCounting(std::string name) {
  Buffer b = synth::Tone({.wave = Wave::Square, .hz = 2400.0f, .duty = 0.3f}, 0.03f);
  synth::LowPass(b, 7000.0f);
  // The tick has to die away quickly, as repeats close together would otherwise blur into a tone.
  synth::Pluck(b, 0.008f, 0.0005f);
  return Finish(b, std::move(name), 0.45f);
}

ClipPtr MakeBip(std::string name) {
  Buffer b = synth::Tone({.wave = Wave::Sine, .hz = 1175.0f}, 0.07f);  // D6
  // A little square wave adds overtones, which help the tone carry on small speakers.
  synth::MixInto(b, synth::Tone({.wave = Wave::Square, .hz = 1175.0f}, 0.07f), 0.0f, 0.15f);
  synth::Shape(b, {.attack = 0.003f, .decay = 0.02f, .sustain = 0.8f, .release = 0.02f});
  return Finish(b, std::move(name), 0.6f);
}

ClipPtr MakeBeep(std::string name) {
  Buffer b = synth::Tone({.wave = Wave::Sine, .hz = 784.0f}, 0.18f);  // G5
  synth::MixInto(b, synth::Tone({.wave = Wave::Square, .hz = 784.0f}, 0.18f), 0.0f, 0.2f);
  synth::LowPass(b, 5000.0f);
  synth::Shape(b, {.attack = 0.005f, .decay = 0.03f, .sustain = 0.85f, .release = 0.04f});
  return Finish(b, std::move(name), 0.6f);
}

ClipPtr MakeChangePiece(std::string name) {
  Buffer swish = synth::Tone({.wave = Wave::Noise, .seed = 23}, 0.12f);
  synth::HighPass(swish, 1200.0f);
  synth::LowPass(swish, 5000.0f);
  // The 60 ms attack is half the clip, so the noise swells like something moving past instead of
  // striking.
  synth::Shape(swish, {.attack = 0.06f, .decay = 0.02f, .sustain = 0.6f, .release = 0.04f});
  Buffer clack = synth::Tone({.wave = Wave::Triangle, .hz = 620.0f, .toHz = 280.0f}, 0.07f);
  synth::Pluck(clack, 0.02f, 0.001f);
  synth::MixInto(clack, NoiseBurst(0.02f, 29, 1500.0f, 6000.0f, 0.004f), 0.0f, 0.6f);
  Buffer b = swish;
  synth::Gain(b, 0.5f);
  // The clack enters at 0.1 s, before the 0.12 s swish has ended, so the two join without a gap.
  synth::MixInto(b, clack, 0.1f);
  return Finish(b, std::move(name), 0.6f);
}

ClipPtr MakeCameraShutter(std::string name) {
  Buffer b = NoiseBurst(0.03f, 31, 2000.0f, 9000.0f, 0.005f);     // the blades open
  Buffer rattle = NoiseBurst(0.05f, 37, 600.0f, 4000.0f, 0.02f);  // the mechanism moving
  synth::MixInto(b, rattle, 0.012f, 0.25f);
  synth::MixInto(b, NoiseBurst(0.05f, 41, 1200.0f, 7000.0f, 0.01f), 0.085f, 1.2f);  // and close
  Buffer thump = synth::Tone({.wave = Wave::Sine, .hz = 180.0f, .toHz = 90.0f}, 0.04f);
  synth::Pluck(thump, 0.012f);
  synth::MixInto(b, thump, 0.085f, 0.5f);
  return Finish(b, std::move(name), 0.7f);
}

ClipPtr MakeUpgrade(std::string name) {
  Buffer b = synth::Tone({.wave = Wave::Saw, .hz = 220.0f, .toHz = 880.0f}, 0.45f);
  // This layer sweeps an octave above the saw: both rise two octaves in the same time, so the
  // interval holds throughout.
  synth::MixInto(b, synth::Tone({.wave = Wave::Square, .hz = 440.0f, .toHz = 1760.0f, .duty = 0.3f}, 0.45f), 0.0f,
                 0.3f);
  synth::LowPass(b, 3500.0f, 2);
  synth::Shape(b, {.attack = 0.05f, .decay = 0.1f, .sustain = 0.8f, .release = 0.08f});
  // The pings are added after the low-pass and envelope above, which would dull and fade them. The
  // first starts at 0.4 s, while the sweep is still fading out until 0.45 s.
  synth::MixInto(b, Ping(1760.0f, 0.3f, 0.08f), 0.4f, 0.6f);   // A6
  synth::MixInto(b, Ping(2637.0f, 0.35f, 0.1f), 0.47f, 0.5f);  // E7
  return Finish(b, std::move(name), 0.7f);
}

ClipPtr MakeHorn(std::string name) {
  constexpr float kSeconds = 0.6f;
  Buffer b;
  // Car horns pair two tones roughly a major third apart; each is a buzzing membrane, so a saw
  // and a square, slightly detuned against each other, then driven into the horn's body.
  for (float hz : {370.0f, 466.0f}) {
    Buffer tone = synth::Tone({.wave = Wave::Saw, .hz = hz}, kSeconds);
    // A factor of 1.004 puts 370 Hz against about 371.5, so the pair beats roughly one and a half
    // times a second.
    synth::MixInto(tone, synth::Tone({.wave = Wave::Square, .hz = hz * 1.004f}, kSeconds), 0.0f, 0.5f);
    synth::MixInto(b, tone, 0.0f, 0.5f);
  }
  // Saturating the sum lets the two tones distort each other as one sound. The low-pass has to
  // follow, to tame the harmonics this adds.
  synth::Saturate(b, 2.0f);
  synth::LowPass(b, 2600.0f, 2);
  synth::HighPass(b, 150.0f);
  // Shaped last, so the saturation cannot flatten the attack and release.
  synth::Shape(b, {.attack = 0.015f, .decay = 0.06f, .sustain = 0.85f, .release = 0.06f});
  return Finish(b, std::move(name), 0.8f);
}

}  // namespace ks::sounds
