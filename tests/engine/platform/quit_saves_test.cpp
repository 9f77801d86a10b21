/*
 * Shows that preferences reach the disk both on quitting and by autosave while the game runs. Each
 * test installs a Preferences over an opened PrefsStore, writes through it, and reads the same
 * file back with a second PrefsStore, so values still in memory can't pass for saved ones.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/engine.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// Saves on being hidden, as screens and the drive do when the game quits.
class SavesOnHide : public Component {
 public:
  // The result of Get is used unchecked, so Preferences must still be installed when Shutdown
  // hides the objects, and the commit must come after this write.
  void OnDisable() override { engine().Get<Preferences>()->SetInt("SavedOnHide", 7); }
};

TEST(Quit, HidesEverythingThenCommitsThePreferences) {
  test::TempDir dir;
  const auto file = dir / kPrefsFileName;
  {
    Engine e;
    auto store = std::make_unique<PrefsStore>(e.log());
    store->Open(file);
    e.Install(std::make_unique<Preferences>(e, std::move(store)));
    GameObject& keeper = e.CreateObject("keeper");
    keeper.AddComponent<SavesOnHide>();
    e.DontDestroyOnLoad(keeper);
    e.CreateObject("screen").AddComponent<SavesOnHide>();
    e.Step(1.0 / 60);
    e.Get<Preferences>()->SetFloat("Late", 0.25f);  // well inside the 2 s autosave window
    e.Shutdown();
  }
  Log log;
  PrefsStore reopened(log);
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetInt("SavedOnHide"), 7);
  EXPECT_FLOAT_EQ(reopened.GetFloat("Late"), 0.25f);
}

TEST(Quit, DirtyPreferencesReachTheFileWithinTwoSecondsOfRealTime) {
  test::TempDir dir;
  const auto file = dir / kPrefsFileName;
  Engine e;
  auto store = std::make_unique<PrefsStore>(e.log());
  store->Open(file);
  Preferences& prefs = e.Install(std::make_unique<Preferences>(e, std::move(store)));
  prefs.SetInt("Coins", 40);
  e.RunFrames(60);  // one second: not yet
  EXPECT_TRUE(prefs.store().dirty());
  // 130 frames in all, about 2.17 s at 60 a second: just past the two seconds.
  e.RunFrames(70);
  EXPECT_FALSE(prefs.store().dirty());
  Log log;
  PrefsStore reader(log);
  ASSERT_TRUE(reader.Open(file));
  EXPECT_EQ(reader.GetInt("Coins"), 40);
}

}  // namespace
}  // namespace ks
