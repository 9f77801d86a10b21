/*
 * Tests the device that records plays in place of sounding them and works out from game time
 * whether a voice is still busy. Time comes from the requests and from Update, so the results do
 * not depend on the machine's speed. A play passes through the voice's volume into the record that
 * played() returns, while IsPlaying follows the clip's length, its loop flag and any Stop or
 * CloseVoice.
 */
#include "engine/audio/null_audio_device.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ks {
namespace {

// The samples are a constant, since these tests depend on the clip's name and length, not on its
// sound.
ClipPtr MakeClip(std::string name, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(clip->sampleRate)), 1000);
  return clip;
}

class NullAudioDeviceTest : public ::testing::Test {
 protected:
  // The parameters take oneShot before loop, while PlayRequest's fields have loop first, so the
  // order in the braces matters.
  PlayRequest Request(ClipPtr clip, double time, bool oneShot = false, bool loop = false, float volume = 1.0f) {
    return {voice, std::move(clip), volume, loop, oneShot, "Taxi", time};
  }

  // Must stay declared above voice, whose initialiser opens a voice on it; members are initialised
  // in declaration order.
  NullAudioDevice device;
  int voice = device.OpenVoice();
  ClipPtr horn = MakeClip("Horn", 0.6f);
  ClipPtr coin = MakeClip("coinPickClip", 0.3f);
  ClipPtr engine = MakeClip("engineLoop", 1.0f);
};

TEST_F(NullAudioDeviceTest, RecordsEveryPlayWithItsSourceVolumeAndTime) {
  device.SetVolume(voice, 0.5f);
  device.Play(Request(horn, 3.25, false, false, 0.8f));
  // Two one-shots in the same frame: both are heard, so both are recorded.
  device.Play(Request(coin, 4.0, true));
  device.Play(Request(coin, 4.0, true, false, 0.5f));

  const auto& played = device.played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].clip, "Horn");
  EXPECT_EQ(played[0].source, "Taxi");
  EXPECT_FLOAT_EQ(played[0].volume, 0.4f);  // voice 0.5 × request 0.8
  EXPECT_DOUBLE_EQ(played[0].gameTime, 3.25);
  EXPECT_FALSE(played[0].oneShot);
  for (int i : {1, 2}) {
    EXPECT_EQ(played[i].clip, "coinPickClip");
    EXPECT_DOUBLE_EQ(played[i].gameTime, 4.0);
    EXPECT_TRUE(played[i].oneShot);
  }
  // Voice 0.5 × request 0.5.
  EXPECT_FLOAT_EQ(played[2].volume, 0.25f);

  device.ClearPlayed();
  EXPECT_TRUE(device.played().empty());
}

TEST_F(NullAudioDeviceTest, VolumesAndPanAreClamped) {
  struct Case {
    float in, volume, pan;
  };
  // Volume is held to 0..1 and pan to -1..1, so -4 becomes volume 0 but pan -1, and -0.5 is a
  // valid pan but not a valid volume.
  const Case cases[] = {{-0.5f, 0.0f, -0.5f}, {0.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.3f},
                        {1.0f, 1.0f, 1.0f},   {1.7f, 1.0f, 1.0f}, {-4.0f, 0.0f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    device.SetVolume(voice, c.in);
    EXPECT_FLOAT_EQ(device.volume(voice), c.volume);
    device.SetPan(voice, c.in);
    EXPECT_FLOAT_EQ(device.pan(voice), c.pan);
    device.SetMasterVolume(c.in);
    EXPECT_FLOAT_EQ(device.masterVolume(), c.volume);

    // Back to full voice volume, so that the recorded product shows the clamping of the request's
    // volume alone.
    device.SetVolume(voice, 1.0f);
    device.ClearPlayed();
    device.Play(Request(coin, 0.0, true, false, c.in));
    ASSERT_EQ(device.played().size(), 1u);
    EXPECT_FLOAT_EQ(device.played()[0].volume, c.volume);
  }
}

TEST_F(NullAudioDeviceTest, ASoundPlaysForItsLengthAndALoopUntilStopped) {
  // Starts at 10.0 and lasts 0.6 s, so it ends at 10.6, between the two updates below.
  device.Play(Request(horn, 10.0));
  EXPECT_TRUE(device.IsPlaying(voice));
  device.Update(10.5);
  EXPECT_TRUE(device.IsPlaying(voice));
  device.Update(10.7);
  EXPECT_FALSE(device.IsPlaying(voice));

  device.Play(Request(engine, 11.0, false, true));
  device.Update(500.0);
  EXPECT_TRUE(device.IsPlaying(voice));
  device.Stop(voice);
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(NullAudioDeviceTest, APlayReplacesTheVoicesSoundButAOneShotOverlapsIt) {
  device.Play(Request(engine, 0.0, false, true));
  device.Play(Request(coin, 0.0, true));
  // The coin ended at 0.3, so what still plays here is the engine loop.
  device.Update(1.0);
  EXPECT_TRUE(device.IsPlaying(voice)) << "the one-shot ended, the loop goes on";

  device.Play(Request(horn, 1.0));  // replaces the looping engine
  // The horn ran from 1.0 to 1.6. Had the loop survived the replacement, the voice would still be
  // playing at 2.0.
  device.Update(2.0);
  EXPECT_FALSE(device.IsPlaying(voice));

  device.Play(Request(engine, 3.0, false, true));
  device.Play(Request(coin, 3.0, true));
  device.Stop(voice);  // the one-shot stops with the rest
  EXPECT_FALSE(device.IsPlaying(voice));
}

TEST_F(NullAudioDeviceTest, ClosedVoicesAndEmptyClipsPlayNothing) {
  const int other = device.OpenVoice();
  EXPECT_NE(other, voice);
  device.CloseVoice(voice);
  // A play on a closed voice is dropped; the empty record checked below covers this one and the
  // null clip together.
  device.Play(Request(horn, 0.0));
  EXPECT_FALSE(device.IsPlaying(voice));
  device.Play({other, nullptr, 1.0f, false, false, "Taxi", 0.0});
  EXPECT_TRUE(device.played().empty());
  EXPECT_FALSE(device.IsPlaying(other));
  EXPECT_NE(device.OpenVoice(), voice) << "a closed voice's number is not handed out again";
}

TEST_F(NullAudioDeviceTest, TheRecordStaysBoundedAndKeepsTheNewestPlays) {
  // The <= makes one play more than the limit. The times count up from 0, so the newest play
  // carries the time kMaxPlayed and the oldest is the one that has to go.
  for (size_t i = 0; i <= NullAudioDevice::kMaxPlayed; ++i) device.Play(Request(coin, static_cast<double>(i), true));
  EXPECT_LE(device.played().size(), NullAudioDevice::kMaxPlayed);
  EXPECT_DOUBLE_EQ(device.played().back().gameTime, static_cast<double>(NullAudioDevice::kMaxPlayed));
}

}  // namespace
}  // namespace ks
