#include "engine/audio/speech.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/clip_measures.h"
#include "engine/audio/wav_file.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

constexpr const char* kLine = "Thank you!";

class SpeechTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SpeechSynth::available()) GTEST_SKIP() << "built without espeak-ng";
  }
  // The check on the clip does not stop the test, because a function that returns a value cannot
  // use ASSERT. Callers therefore test the pointer before they read through it.
  ClipPtr Speak(SpeechSynth& synth, SpeechVoice voice = SpeechVoice::Male) {
    std::string error;
    ClipPtr clip = synth.Speak(kLine, voice, style, "MaleThanku", log, &error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
  }

  test::TempDir dir;
  Log log;
  SpeechStyle style;
};

TEST_F(SpeechTest, SpeaksAnAudibleLineInAMaleAndAFemaleVoice) {
  SpeechSynth synth;
  ClipPtr male = Speak(synth, SpeechVoice::Male);
  ClipPtr female = Speak(synth, SpeechVoice::Female);
  ASSERT_TRUE(male && female);
  for (const ClipPtr& clip : {male, female}) {
    EXPECT_EQ(clip->name, "MaleThanku");
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GT(clip->length(), 0.2f);
    EXPECT_LT(clip->length(), 2.0f) << "leading and trailing silence is trimmed";
    EXPECT_GT(test::Rms(*clip), 1500.0);
  }
  EXPECT_NE(male->samples, female->samples);
  const double malePitch = test::MedianPitchHz(*male);
  const double femalePitch = test::MedianPitchHz(*female);
  // MedianPitchHz gives 0 for a clip with no periodic part, so this also shows that a voice was
  // found.
  EXPECT_GT(malePitch, 60.0);
  // A ratio, not a fixed pitch: a male voice at 100 Hz would need a female one above 130 Hz.
  EXPECT_GT(femalePitch, malePitch * 1.3) << "male " << malePitch << " Hz, female " << femalePitch << " Hz";
}

TEST_F(SpeechTest, ASecondSynthReadsTheCacheInsteadOfSpeaking) {
  SpeechSynth first(dir.path());
  ClipPtr spoken = Speak(first);
  ASSERT_TRUE(spoken);
  EXPECT_EQ(first.renders(), 1);
  EXPECT_TRUE(std::filesystem::exists(first.CachePath(kLine, SpeechVoice::Male, style)));

  // A new object on the same folder has nothing in memory, so its clip can come only from the file
  // the first one wrote.
  SpeechSynth second(dir.path());
  ClipPtr cached = Speak(second);
  ASSERT_TRUE(cached);
  EXPECT_EQ(second.renders(), 0);
  EXPECT_EQ(cached->name, "MaleThanku");
  EXPECT_EQ(cached->samples, spoken->samples);
}

TEST_F(SpeechTest, ADamagedCacheFileIsSpokenAgainAndReplaced) {
  SpeechSynth synth(dir.path());
  const auto path = synth.CachePath(kLine, SpeechVoice::Male, style);
  std::filesystem::create_directories(path.parent_path());
  constexpr char kDamaged[] = "RIFF\x10\0\0\0WAVEgarbage";  // a header, then no WAVE chunks
  std::ofstream(path, std::ios::binary).write(kDamaged, sizeof kDamaged - 1);

  ClipPtr clip = Speak(synth);
  ASSERT_TRUE(clip);
  EXPECT_EQ(synth.renders(), 1);
  EXPECT_GT(test::Rms(*clip), 1500.0);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].text.find("damaged"), std::string::npos);
  const auto reread = ReadWavFile(path);
  ASSERT_TRUE(reread.has_value());
  EXPECT_EQ(reread->samples, clip->samples);
}

TEST_F(SpeechTest, EverySettingOfALineIsPartOfItsCacheKey) {
  SpeechSynth synth(dir.path());
  const auto base = synth.CachePath(kLine, SpeechVoice::Male, style);
  EXPECT_EQ(base, synth.CachePath(kLine, SpeechVoice::Male, style));
  EXPECT_NE(base, synth.CachePath("Thank you", SpeechVoice::Male, style));
  EXPECT_NE(base, synth.CachePath(kLine, SpeechVoice::Female, style));
  // Pointers to the style's int members let one loop raise a single setting by 1 on a fresh copy,
  // so a setting left out of the key fails by itself.
  for (int SpeechStyle::*field : {&SpeechStyle::rate, &SpeechStyle::pitch, &SpeechStyle::range, &SpeechStyle::volume}) {
    SpeechStyle changed = style;
    changed.*field += 1;
    EXPECT_NE(base, synth.CachePath(kLine, SpeechVoice::Male, changed));
  }
  // Without a cache folder there is no path.
  EXPECT_TRUE(SpeechSynth().CachePath(kLine, SpeechVoice::Male, style).empty());
}

}  // namespace
}  // namespace ks
