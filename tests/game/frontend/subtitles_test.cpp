#include "game/frontend/subtitles.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/accessibility.h"

namespace ks {
namespace {

LazyClip Clip(const std::string& name, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->samples.assign(static_cast<size_t>(seconds * static_cast<float>(clip->sampleRate)), 0);
  return LazyClip(ClipPtr(clip));
}

struct SubtitlesTest : ::testing::Test {
  Engine e;
  Audio& audio = InstallAudio(e, /*headless=*/true);
  UiSystem& ui = InstallUi(e);
  Subtitles* subtitles = nullptr;
  AudioSource* source = nullptr;
  SubtitlesTest() {
    subtitles = &Subtitles::Build(
        e, [](std::string_view clip) { return clip == "MaleThanku" ? std::string("Thank you!") : std::string(); });
    source = &e.CreateObject("Passenger").AddComponent<AudioSource>();
    e.RunFrames(1);
  }
};

TEST_F(SubtitlesTest, AVoiceLineShowsItsWordsWhileItPlaysAndAMomentAfter) {
  source->PlayOneShot(Clip("MaleThanku", 2.0f));
  EXPECT_EQ(subtitles->current(), "Thank you!");
  EXPECT_EQ(subtitles->label->text, "Thank you!");
  EXPECT_TRUE(subtitles->strip->activeSelf());
  e.RunFrames(180);  // 3 s: the line and its reading time
  EXPECT_TRUE(subtitles->strip->activeSelf());
  e.RunFrames(30);
  EXPECT_FALSE(subtitles->strip->activeSelf());
  EXPECT_TRUE(subtitles->current().empty());
}

TEST_F(SubtitlesTest, SoundsWithoutWordsShowNothingAndTheSettingTurnsThemOff) {
  source->PlayOneShot(Clip("Horn", 1.0f));
  EXPECT_FALSE(subtitles->strip->activeSelf());

  AccessibilitySettings off;
  off.subtitles = false;
  Accessibility::current = off;
  source->PlayOneShot(Clip("MaleThanku", 1.0f));
  EXPECT_FALSE(subtitles->strip->activeSelf());
  EXPECT_TRUE(subtitles->current().empty());
}

}  // namespace
}  // namespace ks
