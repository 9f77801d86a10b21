#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace ks {
namespace {

StoreSettings Read(const std::string& text, Log& log) {
  test::TempDir dir;
  const auto file = dir.path() / kSettingsFileName;
  std::ofstream(file) << text;
  return ReadStoreSettings(file, log);
}

bool Mentions(const Log& log, const std::string& part) {
  for (const LogEntry& e : log.entries())
    if (e.text.find(part) != std::string::npos) return true;
  return false;
}

TEST(SettingsFile, StoreAddressesAreReadAndBadMembersKeepTheirDefaultsWithALine) {
  const StoreSettings defaults;
  struct Case {
    const char* json;
    std::string privacy, moreApps, host;
    const char* logged;  // nullptr: nothing
  };
  const Case cases[] = {
      {R"({"store": {"privacyPolicyUrl": "https://127.0.0.1:9/privacy", "host": "127.0.0.1"}})",
       "https://127.0.0.1:9/privacy", defaults.moreAppsUrl, "127.0.0.1", nullptr},
      {R"({"store": {"privacyPolicyUrl": "HTTP://127.0.0.1/p"}})", "HTTP://127.0.0.1/p", defaults.moreAppsUrl,
       defaults.storeHost, nullptr},
      {R"({"store": {"privacyPolicyUrl": "file:///etc/passwd"}})", defaults.privacyPolicyUrl, defaults.moreAppsUrl,
       defaults.storeHost, "store.privacyPolicyUrl is not an https or http address"},
      {R"({"store": {"moreAppsUrl": "javascript:void"}})", defaults.privacyPolicyUrl, defaults.moreAppsUrl,
       defaults.storeHost, "store.moreAppsUrl is not an https or http address"},
      {R"({"store": {"host": 7}})", defaults.privacyPolicyUrl, defaults.moreAppsUrl, defaults.storeHost,
       "store.host is not a text"},
      {R"({"store": []})", defaults.privacyPolicyUrl, defaults.moreAppsUrl, defaults.storeHost,
       "store is not an object"},
  };
  for (const Case& c : cases) {
    Log log;
    const StoreSettings s = Read(c.json, log);
    EXPECT_EQ(s.privacyPolicyUrl, c.privacy) << c.json;
    EXPECT_EQ(s.moreAppsUrl, c.moreApps) << c.json;
    EXPECT_EQ(s.storeHost, c.host) << c.json;
    if (c.logged) {
      EXPECT_TRUE(Mentions(log, c.logged)) << c.json;
      EXPECT_TRUE(Mentions(log, kSettingsFileName)) << c.json;  // the line names the file
    } else {
      EXPECT_TRUE(log.entries().empty()) << c.json;
    }
  }
}

TEST(SettingsFile, RewardedVideosAreOnUnlessTheAdsAreaTurnsThemOff) {
  struct Case {
    const char* json;
    bool on;
    bool logged;
  };
  const Case cases[] = {{R"({})", true, false},
                        {R"({"ads": {"rewardedVideos": false}})", false, false},
                        {R"({"ads": {"rewardedVideos": true}})", true, false},
                        {R"({"ads": {"rewardedVideos": "no"}})", true, true},
                        {R"({"ads": {"rewardedVideos": 0}})", true, true}};
  for (const Case& c : cases) {
    test::TempDir dir;
    const auto file = dir.path() / kSettingsFileName;
    std::ofstream(file) << c.json;
    Log log;
    EXPECT_EQ(ReadAdsSettings(file, log).rewardedVideos, c.on) << c.json;
    EXPECT_EQ(Mentions(log, "ads.rewardedVideos is not true or false"), c.logged) << c.json;
  }
}

}  // namespace
}  // namespace ks

namespace ks {
namespace {

TEST(SettingsFile, AccessibilityMembersAreReadStrictlyEachBadOneNamedWithItsFile) {
  struct Case {
    const char* json;
    bool subtitles, colourBlind;
    int uiScale;
    const char* logged;  // nullptr: nothing
  };
  const Case cases[] = {
      {"{}", true, false, 100, nullptr},
      {R"({"audio": {"subtitles": false}, "display": {"colourBlindPalette": true, "uiScale": 150}})", false, true, 150,
       nullptr},
      {R"({"display": {"uiScale": 75}, "promo": {"anything": 1}})", true, false, 75, nullptr},
      {R"({"display": {"uiScale": 201}})", true, false, 100, "display.uiScale is not a whole number from 75 to 200"},
      {R"({"display": {"uiScale": 120.5}})", true, false, 100, "display.uiScale is not a whole number"},
      {R"({"audio": {"subtitles": "no"}})", true, false, 100, "audio.subtitles is not true or false"},
      {R"({"display": {"colourBlindPalette": 1}})", true, false, 100,
       "display.colourBlindPalette is not true or false"},
      {R"({"display": [true]})", true, false, 100, "display is not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    test::TempDir dir;
    const auto file = dir.path() / kSettingsFileName;
    std::ofstream(file) << c.json;
    Log log;
    const AccessibilitySettings s = ReadAccessibilitySettings(file, log);
    EXPECT_EQ(s.subtitles, c.subtitles);
    EXPECT_EQ(s.colourBlindPalette, c.colourBlind);
    EXPECT_EQ(s.uiScalePercent, c.uiScale);
    if (c.logged) {
      EXPECT_TRUE(Mentions(log, c.logged));
      EXPECT_TRUE(Mentions(log, file.string()));
    } else {
      EXPECT_TRUE(log.entries().empty()) << log.entries()[0].text;
    }
  }
}

TEST(SettingsFile, TheOtherAccessibilityMembersAreReadToo) {
  test::TempDir dir;
  const auto file = dir.path() / kSettingsFileName;
  std::ofstream(file) << R"({"display": {"reducedCameraShake": true}, "game": {"holdToPress": true, "rumble": false}})";
  Log log;
  const AccessibilitySettings s = ReadAccessibilitySettings(file, log);
  EXPECT_TRUE(s.reducedCameraShake);
  EXPECT_TRUE(s.holdToPress);
  EXPECT_FALSE(s.rumble);
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace ks
