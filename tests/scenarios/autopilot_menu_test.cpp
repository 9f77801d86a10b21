// The autopilot's way through the front end, by the keys a player would press.
#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"
#include "content/scenes/menu_handles.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/input/install_input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/ads/privacy_policy.h"
#include "game/drive/game_play_script.h"
#include "game/frontend/scene_names.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "packages/dailyrewards/daily_rewards.h"
#include "support/game_services.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

struct FreshStart {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  FreshStart() {
    InstallAudio(e, /*headless=*/true);
    InstallInput(e, /*headless=*/true);
    InstallUi(e);
    RegisterScenes(e, {"", nullptr});
    e.scenes().LoadScene(0);
  }
  bool Run(autopilot::Autopilot& pilot, double seconds, const std::function<bool()>& done) {
    for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
      if (done() || pilot.finished()) return done();
      pilot.Tick();
      e.Step(1.0 / 60.0);
    }
    return done();
  }
};

TEST(AutopilotMenus, AcceptsLeavesThePrizeAndTakesTheFreeRideWhenCareerIsNotBought) {
  FreshStart s;
  autopilot::Autopilot pilot(s.e, {});
  const bool inTown = s.Run(pilot, 20.0, [&] {
    return s.e.scenes().GetActiveScene() && s.e.scenes().GetActiveScene()->name() == scenes::CityDay;
  });
  ASSERT_TRUE(inTown) << pilot.failure();
  EXPECT_EQ(s.prefs.GetString(keys::PPAccepted), "Yes");
  EXPECT_EQ(s.prefs.GetInt(keys::Mode), 0);
  EXPECT_EQ(GameConstants::currentMode.get(), 1);
  EXPECT_FALSE(s.prefs.HasKey(dailyrewards::keys::LastReward));  // the prize is the player's
  EXPECT_EQ(s.prefs.GetInt(keys::Coins), 0);
  EXPECT_TRUE(pilot.failure().empty());
  s.e.Shutdown();
}

TEST(AutopilotMenus, AScreenItCannotLeaveEndsTheRunNamingIt) {
  FreshStart s;
  autopilot::Autopilot pilot(s.e, {});
  s.e.Step(1.0 / 60.0);
  for (PrivacyPolicy* p : s.e.FindObjectsOfType<PrivacyPolicy>())
    p->gameObject().GetComponent<ConsentHandles>()->acceptButton->interactable = false;
  s.Run(pilot, 29.0, [] { return false; });
  EXPECT_FALSE(pilot.finished());
  s.Run(pilot, 2.0, [] { return false; });
  EXPECT_TRUE(pilot.finished());
  EXPECT_EQ(pilot.failure(), "autopilot: stuck on ppPanel");
  EXPECT_FALSE(s.prefs.HasKey(keys::PPAccepted));
  s.e.Shutdown();
}

TEST(AutopilotMenus, TakesTheCareerOnceBoughtAndDrivesIt) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  test::TempDir dir;
  test::TownDrive town(dir.path(), {.city = ""});  // the policy accepted, career bought
  autopilot::Autopilot pilot(town.engine(), {});
  bool driving = false;
  for (int f = 0; f < 60 * 20 && !driving; ++f) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
    driving = GamePlayScript::_instance.get() != nullptr;
  }
  ASSERT_TRUE(driving) << pilot.failure();
  EXPECT_EQ(town.prefs().GetInt(keys::Mode), 1);
  EXPECT_EQ(GameConstants::currentMode.get(), 3);
}

}  // namespace
}  // namespace ks
