// Ten career trips played by the autopilot earn the first achievement: back in the menu its
// button wears the badge, the panel offers the claim, and claiming pays its 500 coins once.
#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"
#include "content/scenes/menu_handles.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/scene_names.h"
#include "game/progress/keys.h"
#include "game/rewards/screens/achievements_manager.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

TEST(AchievementRun, TenCareerTripsMakeTheFirstAchievementClaimableInTheMenu) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  test::TempDir dir;
  test::TownDrive town(dir.path());
  autopilot::Autopilot::Options o;
  o.trips = 10;
  autopilot::Autopilot pilot(town.engine(), o);
  const double until = town.engine().time().time + 10 * 600.0;
  while (!pilot.finished() && town.engine().time().time < until) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
  }
  ASSERT_TRUE(pilot.finished());
  ASSERT_EQ(pilot.failure(), "");
  ASSERT_EQ(town.prefs().GetInt(keys::CustomerDrop), 10);
  EXPECT_EQ(town.prefs().GetInt(keys::AchievementAvailable(0)), 1);

  // Home to the menu, as the drive's Home button goes.
  town.engine().scenes().LoadScene(scenes::HomeMenu);
  ASSERT_TRUE(town.RunUntil([] { return MainMenu::instance.get() != nullptr; }, 5.0f));
  town.Run(0.5f);
  MenuUi& ui = MainMenu::instance->gameObject().GetComponent<MenuHandles>()->ui;
  EXPECT_TRUE(ui.achievementsBadge->activeInHierarchy()) << "the badge tells without the panel opened";
  ui.achievements->Press();
  town.Run(0.2f);
  ASSERT_TRUE(ui.claimButtons[0]->gameObject().activeInHierarchy());
  EXPECT_EQ(ui.achievementsManager->achievements[0].progressText->text, "10 / 10");
  const int before = town.prefs().GetInt(keys::Coins);
  ui.claimButtons[0]->Press();
  ui.claimButtons[0]->Press();
  EXPECT_EQ(town.prefs().GetInt(keys::Coins), before + 500);
  EXPECT_EQ(ui.coinsLabel->text, std::to_string(before + 500));
  EXPECT_FALSE(ui.claimButtons[0]->gameObject().activeInHierarchy());
  EXPECT_TRUE(ui.achievementsManager->achievements[0].claimedImage->activeInHierarchy());
}

}  // namespace
}  // namespace ks
