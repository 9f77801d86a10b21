// The drive on top of a city: what it brings, and where Restart and Home lead.
#include <gtest/gtest.h>

#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/drive/game_play_script.h"
#include "game/drive/spawn_handler.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/vehicle_selection.h"
#include "game/progress/keys.h"
#include "support/game_services.h"

namespace ks {
namespace {

struct DriveFlow : ::testing::Test {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  DriveFlow() {
    prefs.SetString(keys::PPAccepted, "Yes");
    InstallAudio(e, /*headless=*/true);
    InstallUi(e);
    VehicleSelection::CurrentEnvName = std::string(scenes::CityNight);
    VehicleSelection::nightenv = true;
    RegisterScenes(e, {scenes::CityNight, nullptr});
    e.scenes().LoadScene(0);
    e.RunFrames(10);
  }
  std::vector<std::string> OpenScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < e.scenes().sceneCount(); ++i) names.push_back(e.scenes().GetSceneAt(i).name());
    return names;
  }
};

TEST_F(DriveFlow, TheDriveBringsItsTaxiAndHudAndTheStartOverlayGoes) {
  GamePlayScript* drive = GamePlayScript::_instance;
  ASSERT_NE(drive, nullptr);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{scenes::CityNight, scenes::GamePlay}));
  ASSERT_NE(SpawnHandler::Selected_Taxi.get().get(), nullptr);
  EXPECT_EQ(SpawnHandler::Selected_Taxi.get()->tag, "Player");
  ASSERT_TRUE(drive->LoadingatStart);
  EXPECT_TRUE(drive->LoadingatStart->activeSelf());
  e.RunFrames(90);  // 1.3 s
  EXPECT_FALSE(drive->LoadingatStart->activeSelf());
  EXPECT_TRUE(drive->gpButtons->activeSelf());
  EXPECT_FALSE(drive->levelcompleteScreen->activeSelf());
}

TEST_F(DriveFlow, RestartReloadsTheSameCityAndHomeGoesToTheMenu) {
  GamePlayScript* first = GamePlayScript::_instance;
  ASSERT_NE(first, nullptr);
  first->Pause();
  first->Restart();
  // Checked before another frame runs: Restart must show the loading object at once and undo the
  // time scale left by Pause, or the reloaded drive would start frozen.
  EXPECT_TRUE(first->loading->activeSelf());
  EXPECT_EQ(e.time().timeScale, 1.0f);
  e.RunFrames(20);
  EXPECT_EQ(OpenScenes(), (std::vector<std::string>{scenes::CityNight, scenes::GamePlay}));
  GamePlayScript* second = GamePlayScript::_instance;
  ASSERT_NE(second, nullptr);
  // From here `first` serves only as an address to compare with; the reload has replaced the
  // object it pointed to.
  EXPECT_NE(second, first);

  second->Home();
  e.RunFrames(20);
  EXPECT_EQ(OpenScenes(), std::vector<std::string>{scenes::HomeMenu});
  EXPECT_EQ(GamePlayScript::_instance.get(), nullptr);
}

}  // namespace
}  // namespace ks

#include "engine/render/line_renderer.h"
#include "game/frontend/accessibility.h"

namespace ks {
namespace {

TEST_F(DriveFlow, TheColourBlindPaletteGivesTheRouteItsOwnColour) {
  ASSERT_NE(GamePlayScript::_instance.get(), nullptr);
  ASSERT_TRUE(GamePlayScript::_instance->line);
  EXPECT_EQ(GamePlayScript::_instance->line->color, kStandardRouteColour);

  AccessibilitySettings colourBlind;
  colourBlind.colourBlindPalette = true;
  Accessibility::current = colourBlind;
  GamePlayScript::_instance->Restart();  // the drive is built again with the setting
  e.RunFrames(20);
  ASSERT_NE(GamePlayScript::_instance.get(), nullptr);
  EXPECT_EQ(GamePlayScript::_instance->line->color, kColourBlindRouteColour);
  EXPECT_NE(kColourBlindRouteColour, kStandardRouteColour);
}

}  // namespace
}  // namespace ks
