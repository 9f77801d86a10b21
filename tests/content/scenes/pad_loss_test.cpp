// A pad lost mid-drive pauses the drive; one lost with a screen up changes nothing.
#include <gtest/gtest.h>

#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/input/install_input.h"
#include "engine/scene/engine.h"
#include "engine/ui/ui_system.h"
#include "game/drive/game_play_script.h"
#include "game/drive/pad_loss_pause.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/vehicle_selection.h"
#include "game/progress/keys.h"
#include "support/game_services.h"

namespace ks {
namespace {

struct PadLoss : ::testing::Test {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  Input& input = InstallInput(e, /*headless=*/true);
  PadLoss() {
    prefs.SetString(keys::PPAccepted, "Yes");
    InstallAudio(e, /*headless=*/true);
    InstallUi(e);
    VehicleSelection::CurrentEnvName = std::string(scenes::CityDay);
    RegisterScenes(e, {scenes::CityDay, nullptr});
    e.scenes().LoadScene(0);
    e.RunFrames(100);
    input.InjectPadConnected(7, "Test pad", PadFamily::PlayStation);
    e.RunFrames(1);
  }
};

TEST_F(PadLoss, APadLostWhileDrivingPausesTheDrive) {
  GamePlayScript* drive = GamePlayScript::_instance;
  ASSERT_NE(drive, nullptr);
  ASSERT_FALSE(drive->pauseScreen->activeSelf());
  ASSERT_GT(e.time().timeScale, 0.0f);
  input.InjectPadDisconnected(7);
  EXPECT_TRUE(drive->pauseScreen->activeSelf());
  EXPECT_EQ(e.time().timeScale, GamePlayScript::kPausedTimeScale);
  EXPECT_TRUE(e.log().Contains(PadLossPause::kPausedLine));
}

TEST_F(PadLoss, APadLostOverAResultScreenLeavesItAlone) {
  GamePlayScript* drive = GamePlayScript::_instance;
  ASSERT_NE(drive, nullptr);
  drive->levelcompleteScreen->SetActive(true);
  input.InjectPadDisconnected(7);
  EXPECT_FALSE(drive->pauseScreen->activeSelf());
  EXPECT_FALSE(e.log().Contains(PadLossPause::kPausedLine));
}

}  // namespace
}  // namespace ks
