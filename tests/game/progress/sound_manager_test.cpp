/*
 * Drives a SoundManager through scene loads on a headless engine and reads the results back from
 * the device that records each played clip. A test writes the stored preferences first and then
 * loads a scene, whose builder creates the manager with its music and effects sources. The manager
 * is then reached through SoundManager::instance, and the recorder is cleared wherever only later
 * sounds matter. The last test leaves the manager out and checks how a single positioned
 * AudioSource sounds to a listener.
 */
#include "game/progress/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "game/progress/keys.h"
#include "support/game_services.h"

namespace ks {
namespace {

// The length is turned into samples at 22050 a second, so the default 0.2 s gives 4410 samples,
// all at the constant level 1000.
LazyClip Clip(const char* name, float seconds = 0.2f) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(static_cast<size_t>(seconds * 22050), 1000);
  return ClipPtr(c);
}

struct SoundFixture : ::testing::Test {
  // Must stay the first member: prefs and audio are initialised from it in declaration order, and
  // heard in turn from audio.
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  Audio& audio = InstallAudio(e, /*headless=*/true);
  NullAudioDevice& heard = *audio.recorder();

  void SetUp() override {
    e.scenes().Register("Boot", [this](Scene&) { MakeManager("SoundManager"); });
    e.scenes().Register("Other", [this](Scene&) { MakeManager("SoundManager (copy)"); });
  }
  // The sources and clips are assigned after AddComponent has returned, so the manager cannot
  // count on them while it is being constructed.
  void MakeManager(const char* name) {
    GameObject& root = e.CreateObject(name);
    SoundManager& m = root.AddComponent<SoundManager>();
    AudioSource& music = e.CreateObject("Music", &root).AddComponent<AudioSource>();
    music.clip = Clip("musicLoop", 10.0f);
    music.loop = true;
    music.playOnAwake = true;
    AudioSource& effects = e.CreateObject("Effects", &root).AddComponent<AudioSource>();
    m.bgAudioSource = &music;
    m.soundsAudioSource = &effects;
    m.buttonClickClip = Clip("buttonClickClip");
    m.coinPopClip = Clip("coinPopClip");
  }
  // The tests read SoundManager::instance right after this call, so the two frames have to carry
  // the scene change through first.
  void Load(const char* scene) {
    e.scenes().LoadScene(scene);
    e.RunFrames(2);
  }
  float VolumeOf(const Ref<AudioSource>& s) const { return s->volume(); }
};

// With no stored value the volume is 0, yet the loop is still started: it plays silently, ready
// for a later volume change.
TEST_F(SoundFixture, MusicStartsAtTheStoredVolumeAndSilentWithoutIt) {
  Load("Boot");
  EXPECT_FLOAT_EQ(VolumeOf(SoundManager::instance->bgAudioSource), 0.0f);
  ASSERT_FALSE(heard.played().empty());
  EXPECT_EQ(heard.played().front().clip, "musicLoop");
}

TEST_F(SoundFixture, MusicFollowsTheSoundKey) {
  prefs.SetFloat(keys::sound, 0.5f);
  prefs.SetFloat(keys::Sound, 0.9f);  // the menu's key is another one
  Load("Boot");
  EXPECT_FLOAT_EQ(VolumeOf(SoundManager::instance->bgAudioSource), 0.5f);
  // No frame runs between this call and the check, so the new volume has to reach the source at
  // once.
  SoundManager::instance->setBgVolume(0.25f);
  EXPECT_FLOAT_EQ(VolumeOf(SoundManager::instance->bgAudioSource), 0.25f);
}

TEST_F(SoundFixture, SecondManagerLeavesTheFirstInChargeAndNeverSounds) {
  Load("Boot");
  SoundManager* first = SoundManager::instance;
  // Both managers name their music object "Music", so the first one's start must be wiped from the
  // record before the copy's scene loads.
  heard.ClearPlayed();
  Load("Other");
  EXPECT_EQ(SoundManager::instance.get(), first);
  EXPECT_EQ(e.FindObjectsOfType<SoundManager>(true).size(), 1u);
  EXPECT_EQ(e.Find("SoundManager (copy)"), nullptr);
  for (const PlayedClip& p : heard.played()) EXPECT_NE(p.source, "Music") << "the copy's music played";
}

TEST_F(SoundFixture, OneShotsInTheSameFrameBothPlayOnTheEffectsSource) {
  Load("Boot");
  SoundManager& m = *SoundManager::instance;
  m.SetSoundFx(0.8f);
  heard.ClearPlayed();
  m.PlayOneShotClip(m.buttonClickClip);
  m.PlayUISound(m.coinPopClip);
  // No frame passes between the two calls, so a second clip that replaced the first would leave
  // one entry here.
  ASSERT_EQ(heard.played().size(), 2u);
  for (const PlayedClip& p : heard.played()) {
    EXPECT_EQ(p.source, "Effects");
    EXPECT_TRUE(p.oneShot);
    EXPECT_FLOAT_EQ(p.volume, 0.8f);
  }
  EXPECT_TRUE(m.soundsAudioSource->isPlaying());
  m.StopOneShotClip();
  EXPECT_FALSE(m.soundsAudioSource->isPlaying());
}

TEST(AudioSource, FadesWithDistanceFromTheListener) {
  Engine e;
  Audio& audio = InstallAudio(e, true);
  GameObject& ear = e.CreateObject("ear");
  ear.AddComponent<AudioListener>();
  GameObject& caller = e.CreateObject("passenger");
  AudioSource& s = caller.AddComponent<AudioSource>();
  s.spatialBlend = 1.0f;
  s.minDistance = 2.0f;
  s.maxDistance = 40.0f;
  const int voice = 1;  // the only voice opened in this engine
  struct Case {
    Vec3 at;
    float volume;
  };
  // Between the two distances the volume is minDistance / distance: 2 / 8 = 0.25 and 2 / 20 = 0.1.
  // Closer than 2 it stays at 1, and at 50, beyond maxDistance, it is 0 and not 2 / 50 = 0.04.
  for (Case c : {Case{{1, 0, 0}, 1.0f}, Case{{8, 0, 0}, 0.25f}, Case{{0, 0, 20}, 0.1f}, Case{{50, 0, 0}, 0.0f}}) {
    caller.transform().SetPosition(c.at);
    e.Step(1.0 / 60);
    EXPECT_NEAR(audio.recorder()->volume(voice), c.volume, 1e-5f) << c.at.x << "," << c.at.z;
  }
  caller.transform().SetPosition({8, 0, 0});
  e.Step(1.0 / 60);
  EXPECT_GT(audio.recorder()->pan(voice), 0.9f);  // heard on the right
}

}  // namespace
}  // namespace ks
