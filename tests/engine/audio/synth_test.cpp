/*
 * Tests the building blocks that make sounds in code. Tone and Silence create buffers of float
 * samples; filters, envelopes and Gain change them in place; MixInto, MixLooped and Concat combine
 * them; and ToClip turns the result into a 16-bit clip. Results are judged by pitch, loudness and
 * single samples, with sizes that follow from 22050 samples a second unless a rate is given.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/clip_measures.h"

namespace ks::synth {
namespace {

// Loudness of a float buffer, which must hold at least one sample because the sum is divided by
// the count.
double RmsOf(const Buffer& b) {
  double sum = 0.0;
  for (float s : b.samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(b.samples.size()));
}

TEST(Synth, EveryWaveSoundsAtItsPitch) {
  for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
    SCOPED_TRACE(static_cast<int>(wave));
    const AudioClip clip = ToClip(Tone({.wave = wave, .hz = 220.0f}, 0.5f), "tone");
    EXPECT_EQ(clip.samples.size(), 11025u);
    EXPECT_NEAR(test::MedianPitchHz(clip), 220.0, 4.0);
  }
  const AudioClip swept = ToClip(Tone({.wave = Wave::Sine, .hz = 200.0f, .toHz = 400.0f}, 1.0f), "sweep");
  AudioClip start = swept, end = swept;
  // 2205 samples are 0.1 s, cut from each end of the sweep. The expected pitches are those at the
  // middle of each cut when the pitch rises by equal ratios: 200 × 2^0.05 ≈ 207 and 200 × 2^0.95 ≈
  // 386.
  start.samples.resize(2205);
  end.samples.erase(end.samples.begin(), end.samples.end() - 2205);
  EXPECT_NEAR(test::MedianPitchHz(start), 207.0, 10.0);
  EXPECT_NEAR(test::MedianPitchHz(end), 386.0, 15.0);
}

TEST(Synth, NoiseIsTheSameForASeedAndDiffersBetweenSeeds) {
  const Buffer a = Tone({.wave = Wave::Noise, .seed = 5}, 0.1f);
  EXPECT_EQ(a.samples, Tone({.wave = Wave::Noise, .seed = 5}, 0.1f).samples);
  EXPECT_NE(a.samples, Tone({.wave = Wave::Noise, .seed = 6}, 0.1f).samples);
  // Rules out a silent buffer, which would also be equal for the same seed.
  EXPECT_GT(RmsOf(a), 0.4);
}

TEST(Synth, LowPassKeepsLowTonesAndDampsHighOnes) {
  Buffer low = Tone({.wave = Wave::Sine, .hz = 200.0f}, 0.3f);
  Buffer high = Tone({.wave = Wave::Sine, .hz = 6000.0f}, 0.3f);
  LowPass(low, 1000.0f, 2);
  LowPass(high, 1000.0f, 2);
  // A full-scale sine has an RMS of about 0.71, so the low tone keeps most of its level and the
  // high one drops below about 7% of it.
  EXPECT_GT(RmsOf(low), 0.6);
  EXPECT_LT(RmsOf(high), 0.05);

  Buffer rumble = Tone({.wave = Wave::Sine, .hz = 50.0f}, 0.3f);
  HighPass(rumble, 2000.0f);
  EXPECT_LT(RmsOf(rumble), 0.05);
}

TEST(Synth, EnvelopesStartAndEndInSilence) {
  Buffer note = Tone({.wave = Wave::Square, .hz = 440.0f}, 0.2f);
  Shape(note, {.attack = 0.01f, .decay = 0.02f, .sustain = 0.5f, .release = 0.05f});
  EXPECT_LT(std::fabs(note.samples.front()), 0.01f);
  EXPECT_LT(std::fabs(note.samples.back()), 0.01f);
  // The sustained middle sits at the sustain level.
  float middle = 0.0f;
  // Samples 1500 to 2500 span about 68 to 113 ms, after the 30 ms of attack and decay and before
  // the release in the last 50 ms.
  for (size_t i = 1500; i < 2500; ++i) middle = std::max(middle, std::fabs(note.samples[i]));
  EXPECT_NEAR(middle, 0.5f, 0.06f);

  Buffer ping = Tone({.wave = Wave::Sine, .hz = 1000.0f}, 0.5f);
  Pluck(ping, 0.05f);
  Buffer tail(ping);
  // Keeps the last 0.1 s, which begins at 0.4 s, eight time constants of 0.05 s into the decay.
  tail.samples.erase(tail.samples.begin(), tail.samples.end() - 2205);
  EXPECT_LT(RmsOf(tail), 0.001) << "after ten time constants a ping has died away";
}

TEST(Synth, MixingPlacesSoundsAndALoopWrapsTailsToItsStart) {
  const Buffer click = Tone({.wave = Wave::Square, .hz = 1000.0f}, 0.1f);
  Buffer line;
  // The third argument is the start in seconds and the fourth the gain. The empty line grows to
  // 11025 samples of silence plus the click's 2205.
  MixInto(line, click, 0.5f, 0.5f);
  ASSERT_EQ(line.samples.size(), 11025u + 2205u);
  EXPECT_EQ(line.samples[11024], 0.0f);
  EXPECT_FLOAT_EQ(line.samples[11025 + 10], click.samples[10] * 0.5f);

  // At 1 kHz every time here falls on a whole sample.
  const Buffer beep = Tone({.wave = Wave::Triangle, .hz = 30.0f}, 0.1f, 1000);
  Buffer loop = Silence(1.0f, 1000);
  // The beep has 100 samples and starts at 950. Its first 50 fill the loop to the end and the
  // other 50 land on samples 0 to 49, so loop sample 10 holds beep sample 60 and sample 50 stays
  // silent.
  MixLooped(loop, beep, 0.95f);
  ASSERT_EQ(loop.samples.size(), 1000u) << "a loop keeps its length";
  EXPECT_EQ(loop.samples[949], 0.0f);
  EXPECT_FLOAT_EQ(loop.samples[951], beep.samples[1]);
  EXPECT_FLOAT_EQ(loop.samples[10], beep.samples[60]) << "the tail carries over the seam";
  EXPECT_EQ(loop.samples[50], 0.0f);

  const Buffer both = Concat({click, Silence(0.1f), click});
  EXPECT_EQ(both.samples.size(), 3u * 2205u);
  // Buffers of different rates, here 44100 and 22050, are refused instead of being resampled.
  Buffer other{44100, {}};
  EXPECT_THROW(MixInto(other, click, 0.0f), std::invalid_argument);
}

TEST(Synth, ClipsAreNormalisedToTheirPeak) {
  Buffer loud = Tone({.wave = Wave::Sine, .hz = 300.0f}, 0.1f);
  Gain(loud, 3.0f);
  // The sine peaks near 3 after the gain, yet the clip's peak lands at half of full scale,
  // whatever the level was before.
  const AudioClip clip = ToClip(loud, "loud", 0.5f);
  EXPECT_NEAR(test::Peak(clip), 16384, 20);
  EXPECT_EQ(clip.name, "loud");
  // Silence has no peak to scale by and must stay silent.
  EXPECT_EQ(test::Peak(ToClip(Silence(0.1f), "quiet")), 0);
  EXPECT_EQ(test::Peak(ToClip(loud, "full", 2.0f)), 32767) << "peaks above full scale are capped";
}

}  // namespace
}  // namespace ks::synth
