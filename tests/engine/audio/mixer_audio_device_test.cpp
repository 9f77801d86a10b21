/*
 * Runs the mixer device through real playback on SDL's dummy driver: a test opens the device,
 * takes a voice, plays clips on it and polls IsPlaying. The driver is chosen through an
 * environment variable, which must be set before Open. A device is closed when its pointer goes
 * out of scope, and that has to happen before the next one can open.
 */
#include "engine/audio/mixer_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace ks {
namespace {

// Fills the clip with a square wave that changes sign after 20 samples, so one period is 40
// samples long.
ClipPtr MakeClip(float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "tone";
  clip->samples.resize(static_cast<size_t>(seconds * static_cast<float>(clip->sampleRate)));
  for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = (i / 20) % 2 ? 8000 : -8000;
  return clip;
}

// SDL's dummy driver mixes in real time without a sound card, so a clip ends when it would.
bool StopsWithin(const AudioDevice& device, int voice, std::chrono::milliseconds limit) {
  // A deadline on the steady clock turns a sound that does not end into a failed check instead of
  // a hung test.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (device.IsPlaying(voice)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class MixerAudioDeviceTest : public ::testing::Test {
 protected:
  // The final 1 overwrites a value already set in the environment.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }

  Log log;
  ClipPtr shortClip = MakeClip(0.05f);
  ClipPtr loopClip = MakeClip(0.5f);
};

TEST_F(MixerAudioDeviceTest, PlaysOneShotsAndLoopsAndStopsThem) {
  auto device = MixerAudioDevice::Open(log);
  ASSERT_NE(device, nullptr);
  const int voice = device->OpenVoice();
  device->SetVolume(voice, 0.7f);
  device->SetPan(voice, -0.5f);
  device->SetMasterVolume(3.0f);
  EXPECT_FLOAT_EQ(device->masterVolume(), 1.0f);

  // The fields are voice, clip, volume, loop, one-shot, source and time.
  device->Play({voice, loopClip, 1.0f, true, false, "engine", 0.0});
  // Two one-shots on the voice that already carries the loop, so Stop below has three sounds to
  // end.
  device->Play({voice, shortClip, 0.5f, false, true, "horn", 0.0});
  device->Play({voice, shortClip, 0.5f, false, true, "horn", 0.0});
  EXPECT_TRUE(device->IsPlaying(voice));
  device->SetPan(voice, 0.8f);  // reaches the sounds already playing
  device->Update(0.0);
  device->Stop(voice);
  EXPECT_FALSE(device->IsPlaying(voice));

  // A stopped voice can be used again. The clip lasts 0.05 s, which leaves the five-second limit
  // ample slack on a busy machine.
  device->Play({voice, shortClip, 1.0f, false, false, "bip", 0.0});
  EXPECT_TRUE(device->IsPlaying(voice));
  EXPECT_TRUE(StopsWithin(*device, voice, std::chrono::seconds(5)));
}

TEST_F(MixerAudioDeviceTest, APlayReplacesALoopingSound) {
  auto device = MixerAudioDevice::Open(log);
  ASSERT_NE(device, nullptr);
  const int voice = device->OpenVoice();
  // A loop has no end of its own, so the voice can fall silent below only if the second play
  // replaced it.
  device->Play({voice, loopClip, 1.0f, true, false, "engine", 0.0});
  device->Play({voice, shortClip, 1.0f, false, false, "music", 0.0});
  EXPECT_TRUE(StopsWithin(*device, voice, std::chrono::seconds(5))) << "the loop still plays";
}

TEST_F(MixerAudioDeviceTest, MoreSoundsThanTheFirstPoolOfChannelsAllPlay) {
  auto device = MixerAudioDevice::Open(log);
  ASSERT_NE(device, nullptr);
  std::vector<int> voices;
  // Loops, so that no sound can run out before all 40 voices are checked.
  for (int i = 0; i < 40; ++i) {
    voices.push_back(device->OpenVoice());
    device->Play({voices.back(), loopClip, 1.0f, true, false, "car", 0.0});
  }
  for (int voice : voices) EXPECT_TRUE(device->IsPlaying(voice));
  // Closing a voice silences its own sound and leaves its neighbour playing.
  device->CloseVoice(voices[0]);
  EXPECT_FALSE(device->IsPlaying(voices[0]));
  EXPECT_TRUE(device->IsPlaying(voices[1]));
}

TEST_F(MixerAudioDeviceTest, OpensOnceAtATimeAndAgainAfterClosing) {
  // The device is destroyed at the end of the first round with its loop still playing, and the
  // second round must be able to open again.
  for (int round = 0; round < 2; ++round) {
    auto device = MixerAudioDevice::Open(log);
    ASSERT_NE(device, nullptr);
    // The refused second Open must also leave the first device working, which the play below
    // checks.
    EXPECT_THROW(MixerAudioDevice::Open(log), std::logic_error);
    const int voice = device->OpenVoice();
    device->Play({voice, loopClip, 1.0f, true, false, "engine", 0.0});
    EXPECT_TRUE(device->IsPlaying(voice));
  }
}

TEST_F(MixerAudioDeviceTest, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
  // Replaces the fixture's driver name with one SDL does not have; TearDown clears it.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto device = MixerAudioDevice::Open(log);
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].text.find("dummy"), std::string::npos);
  const int voice = device->OpenVoice();
  device->Play({voice, loopClip, 1.0f, true, false, "engine", 0.0});
  EXPECT_TRUE(device->IsPlaying(voice));
}

}  // namespace
}  // namespace ks
