#include "game/frontend/settings_defaults.h"

#include <gtest/gtest.h>

#include "game/progress/keys.h"
#include "support/game_services.h"

namespace ks {
namespace {

TEST(SettingsDefaults, WrittenOnceOnFirstStartOnly) {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  ApplySettingsDefaults(prefs);
  EXPECT_EQ(prefs.GetInt(keys::CF1), 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::sound), 0.5f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::TilitVal), 1.0f);
  // A player who has since turned the sound off keeps it off.
  prefs.SetFloat(keys::sound, 0.0f);
  ApplySettingsDefaults(prefs);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::sound), 0.0f);
  EXPECT_FALSE(prefs.HasKey(keys::Sound));  // "Sound" is another key altogether
}

}  // namespace
}  // namespace ks
