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

}  // namespace
}  // namespace ks
