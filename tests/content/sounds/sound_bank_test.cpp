/*
 * Checks the bank of game sounds, both with tones standing in for voices and with real speech
 * synthesis. One table pairs each field name with its member in the bank, and the tests walk it to
 * compare the name list, lazy access by member and lookup by name. Effects and music must come out
 * identical on every build, and the music must loop without a jump. The speech tests share a cache
 * directory between two synthesizers in turn, to show that a second start renders nothing.
 */
#include "content/sounds/sound_bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/sounds/music.h"
#include "engine/audio/clip_measures.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// The sound manager's fields, spelled as the game names them.
struct Field {
  const char* name;
  // A pointer to member, so one loop can reach the same field in whichever bank it is given.
  LazyClip SoundBank::*member;
  // True for clips that are spoken when speech is available. The repeatability test skips them,
  // and their number, 14, is the render count expected in the speech test.
  bool voice;
};
// The order matters: SoundBank::Names() is compared with this table element by element, so a new
// field must be added at the same position in both.
const Field kFields[] = {
    {"buttonClickClip", &SoundBank::buttonClickClip, false},
    {"coinPopClip", &SoundBank::coinPopClip, false},
    {"coinPickClip", &SoundBank::coinPickClip, false},
    {"purchaseClip", &SoundBank::purchaseClip, false},
    {"levelCompleteClip", &SoundBank::levelCompleteClip, false},
    {"coinsCounting", &SoundBank::coinsCounting, false},
    {"bipClip", &SoundBank::bipClip, false},
    {"beepClip", &SoundBank::beepClip, false},
    {"changePieceClip", &SoundBank::changePieceClip, false},
    {"cameraShutterClip", &SoundBank::cameraShutterClip, false},
    {"upgradeClip", &SoundBank::upgradeClip, false},
    {"Horn", &SoundBank::Horn, false},
    {"musicLoop", &SoundBank::musicLoop, false},
    {"three", &SoundBank::three, true},
    {"two", &SoundBank::two, true},
    {"one", &SoundBank::one, true},
    {"go", &SoundBank::go, true},
    {"MaleThanku", &SoundBank::MaleThanku, true},
    {"FemaleThanku", &SoundBank::FemaleThanku, true},
    {"MaleScream", &SoundBank::MaleScream, true},
    {"FemaleScream", &SoundBank::FemaleScream, true},
    {"CallTaxiMan", &SoundBank::CallTaxiMan, true},
    {"CallTaxiFemale", &SoundBank::CallTaxiFemale, true},
    {"SlowDownMale", &SoundBank::SlowDownMale, true},
    {"SlowDownFemale", &SoundBank::SlowDownFemale, true},
    {"CrazyMale", &SoundBank::CrazyMale, true},
    {"CrazyFemale", &SoundBank::CrazyFemale, true},
};

// The male voice comes first in each pair, as the pitch tests unpack them in that order. The
// countdown words have no partner and are left out.
const std::pair<const char*, const char*> kVoicePairs[] = {
    {"MaleThanku", "FemaleThanku"},     {"MaleScream", "FemaleScream"}, {"CallTaxiMan", "CallTaxiFemale"},
    {"SlowDownMale", "SlowDownFemale"}, {"CrazyMale", "CrazyFemale"},
};

// Reading each member makes its clip if it was not made yet, so after this call the whole table
// has been rendered. A null clip ends the helper early, since the later checks dereference it.
void ExpectEveryFieldAudibleAndNamed(const SoundBank& bank) {
  for (const Field& field : kFields) {
    SCOPED_TRACE(field.name);
    ClipPtr clip = (bank.*field.member).get();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, field.name);
    // Compares pointers: lookup by name must hand out the very clip the member holds, not a second
    // copy.
    EXPECT_EQ(bank.Find(field.name), clip);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 16.0f);
    EXPECT_GT(test::Peak(*clip), 8000) << "not silent";
  }
}

TEST(SoundBank, NamesEveryFieldOfTheSoundManager) {
  std::vector<std::string_view> expected;
  for (const Field& field : kFields) expected.push_back(field.name);
  const auto names = SoundBank::Names();
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
  Log log;
  EXPECT_EQ(BuildSoundBank(nullptr, log).Find("horn"), nullptr) << "names are case-sensitive";
}

TEST(SoundBank, WithoutSpeechEveryClipIsMadeAndVoicesAreTonesPitchedByVoice) {
  Log log;
  const SoundBank bank = BuildSoundBank(nullptr, log);
  ExpectEveryFieldAudibleAndNamed(bank);
  // One message covers all the voices; a line per voice would fail here.
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(log.Count("audio: voices fall back to tones (no speech synthesis)"), 1);
  for (auto [male, female] : kVoicePairs) {
    const double malePitch = test::MedianPitchHz(*bank.Find(male));
    const double femalePitch = test::MedianPitchHz(*bank.Find(female));
    EXPECT_GT(malePitch, 80.0) << male;
    // The female tone must be at least half as high again: with a male median of 100 Hz it has to
    // exceed 150 Hz.
    EXPECT_GT(femalePitch, malePitch * 1.5) << female;
  }
}

TEST(SoundBank, EffectsAndMusicAreTheSameOnEveryBuild) {
  Log log;
  const SoundBank a = BuildSoundBank(nullptr, log);
  const SoundBank b = BuildSoundBank(nullptr, log);
  for (const Field& field : kFields) {
    if (field.voice) continue;
    EXPECT_EQ(a.Find(field.name)->samples, b.Find(field.name)->samples) << field.name;
  }
}

TEST(SoundBank, TheMusicIsWholeBarsAndJoinsItsStartWithoutAClick) {
  Log log;
  const ClipPtr music = BuildSoundBank(nullptr, log).musicLoop.get();
  // Seconds times beats per minute over 60 gives beats, and four beats make a bar. At 120 beats
  // per minute, for example, 8 s would be 16 beats or 4 bars.
  const double bars = music->length() * sounds::kMusicBpm / 60.0 / 4.0;
  EXPECT_NEAR(bars, std::round(bars), 0.001);
  EXPECT_GE(music->length(), 8.0f);

  // Played in a loop, the step from the last sample to the first is like the steps leading to it.
  const auto& s = music->samples;
  const size_t n = s.size();
  int leading = 0;
  // Finds the largest of the last seven sample-to-sample steps, which is how fast the wave is
  // moving as it reaches the seam.
  for (size_t i = 1; i < 8; ++i) leading = std::max(leading, std::abs(s[n - i] - s[n - i - 1]));
  // If the largest leading step were 400, the jump across the seam could be at most 850. The extra
  // 50 leaves room when the ending moves very little.
  EXPECT_LE(std::abs(s.front() - s.back()), 2 * leading + 50);
  EXPECT_GT(std::abs(s.back()), 300) << "the tune still sounds at the seam, so the seam is tested";
}

class SpokenSoundBankTest : public ::testing::Test {
 protected:
  // Skipping in SetUp keeps the test body from running at all, so a build without speech reports
  // these tests as skipped rather than failed.
  void SetUp() override {
    if (!SpeechSynth::available()) GTEST_SKIP() << "built without espeak-ng";
  }
  test::TempDir cache;
  Log log;
};

TEST_F(SpokenSoundBankTest, VoicesAreSpokenOnFirstUseAndReadFromTheCacheOnTheNextStart) {
  auto speech = std::make_shared<SpeechSynth>(cache.path());
  const SoundBank bank = BuildSoundBank(speech, log);
  EXPECT_EQ(speech->renders(), 0) << "building the bank speaks nothing";
  // made() asks about the clip without making it, whereas get() or Find would trigger the render
  // being tested for.
  EXPECT_FALSE(bank.MaleThanku.made());

  const ClipPtr thanks = bank.Find("MaleThanku");
  EXPECT_EQ(speech->renders(), 1);
  EXPECT_EQ(bank.MaleThanku.get(), thanks);
  // The count stays at 1 because the member returns the clip that Find already made.
  EXPECT_EQ(speech->renders(), 1);
  ExpectEveryFieldAudibleAndNamed(bank);
  const int lines = speech->renders();
  // One render for each voice in the table, with the line spoken earlier counted once.
  EXPECT_EQ(lines, 14);

  // A new synthesizer on the same directory stands for the next program start: its render count
  // begins at zero and only the files on disk carry over.
  auto nextStart = std::make_shared<SpeechSynth>(cache.path());
  const SoundBank again = BuildSoundBank(nextStart, log);
  again.MakeAll();
  EXPECT_EQ(nextStart->renders(), 0);
  // Samples are compared instead of pointers, because the second bank holds its own clip built
  // from the cache.
  EXPECT_EQ(again.MaleThanku.get()->samples, thanks->samples);
  EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
}

TEST_F(SpokenSoundBankTest, SpokenVoicesAreMaleOrFemaleAsNamed) {
  const SoundBank bank = BuildSoundBank(std::make_shared<SpeechSynth>(), log);
  for (auto [male, female] : kVoicePairs) {
    if (std::string_view(male) == "MaleScream") continue;  // a scream has no steady pitch
    const double malePitch = test::MedianPitchHz(*bank.Find(male));
    const double femalePitch = test::MedianPitchHz(*bank.Find(female));
    // The margin is smaller than for the tones: a male voice at 110 Hz asks for a female one above
    // 143 Hz.
    EXPECT_GT(femalePitch, malePitch * 1.3) << male << " " << malePitch << " Hz, " << female << " " << femalePitch;
  }
}

}  // namespace
}  // namespace ks
