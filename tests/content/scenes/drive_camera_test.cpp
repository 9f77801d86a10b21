// The drive's camera in the real drive scene: the game's own following camera on the spawned
// taxi by default (the vehicle package's chase camera as a setting), a drag on the open view
// turning it into an orbit, the orbit behind the level-complete screen, and a restart's new taxi.
#include "content/scenes/drive_camera.h"

#include <gtest/gtest.h>

#include <string>

#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/scene/engine.h"
#include "engine/ui/drag_area.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/drive/game_play_script.h"
#include "game/drive/rotate_cam.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/vehicle_camera_controller.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/vehicle_selection.h"
#include "game/progress/keys.h"
#include "packages/vehicle/chase_camera.h"
#include "support/game_services.h"

namespace ks {
namespace {

struct DriveCamera : ::testing::Test {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  UiSystem* ui = nullptr;
  DriveCamera() {
    prefs.SetString(keys::PPAccepted, "Yes");
    InstallAudio(e, /*headless=*/true);
    ui = &InstallUi(e);
    VehicleSelection::CurrentEnvName = std::string(scenes::CityDay);
    VehicleSelection::nightenv = false;
  }
  void Open() {
    RegisterScenes(e, {scenes::CityDay, nullptr});
    e.scenes().LoadScene(0);
    e.RunFrames(10);
  }
  GameObject& Camera() const { return *GamePlayScript::_instance.get()->Cam; }
  GameObject& Taxi() const { return *SpawnHandler::Selected_Taxi.get(); }
};

TEST_F(DriveCamera, TheGamesOwnCameraFollowsTheSpawnedTaxiAndPicksUpARestartsTaxi) {
  Open();
  ASSERT_NE(GamePlayScript::_instance.get(), nullptr);
  auto* follow = Camera().GetComponent<VehicleCameraController>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(Camera().GetComponent<vehicle::ChaseCamera>(), nullptr);
  ASSERT_TRUE(follow->target);
  EXPECT_TRUE(follow->target->transform().IsChildOf(Taxi().transform()));
  // Behind the taxi, at the taxi's own distance.
  const Vec3 back = Camera().transform().position() - follow->target->transform().position();
  EXPECT_NEAR(std::hypot(back.x, back.z), follow->smoothFollowSettings.distance, 0.5f);
  EXPECT_LT(glm::dot(back, Taxi().transform().forward()), 0.0f);

  GameObject* firstTaxi = &Taxi();
  GamePlayScript::_instance.get()->Restart();
  e.RunFrames(20);
  ASSERT_NE(&Taxi(), firstTaxi);
  auto* again = Camera().GetComponent<VehicleCameraController>();
  ASSERT_NE(again, nullptr);
  ASSERT_TRUE(again->target);
  EXPECT_TRUE(again->target->transform().IsChildOf(Taxi().transform()));
}

TEST_F(DriveCamera, ThePreferencePicksTheVehiclePackagesChaseCamera) {
  prefs.SetInt(kChaseCameraPref, 1);
  Open();
  auto* chase = Camera().GetComponent<vehicle::ChaseCamera>();
  ASSERT_NE(chase, nullptr);
  EXPECT_EQ(chase->target.get(), &Taxi());
  EXPECT_EQ(Camera().GetComponent<VehicleCameraController>(), nullptr);
}

TEST_F(DriveCamera, ADragOnTheOpenViewOrbitsAndEndsOnRelease) {
  Open();
  e.RunFrames(100);  // the start overlay has gone
  auto* follow = Camera().GetComponent<VehicleCameraController>();
  ASSERT_NE(follow, nullptr);
  ui->SetWindowSize(1280, 720);
  ui->LayoutNow();
  const float x = 640.0f, y = 250.0f;  // the road ahead of the taxi, clear of every control
  ui->InjectPointerDown(x, y);
  EXPECT_FALSE(follow->isDragging);  // a tap is not a drag
  ui->InjectPointerMove(x + 40.0f, y);
  EXPECT_TRUE(follow->isDragging);
  ui->InjectPointerUp(x + 40.0f, y);
  EXPECT_FALSE(follow->isDragging);
}

TEST_F(DriveCamera, TheLevelCompleteScreenCirclesTheTaxiAndTheChaseComesBack) {
  Open();
  GamePlayScript& drive = *GamePlayScript::_instance.get();
  auto* follow = Camera().GetComponent<VehicleCameraController>();
  auto* orbit = Camera().GetComponent<RotateCam>();
  ASSERT_NE(follow, nullptr);
  ASSERT_NE(orbit, nullptr);
  EXPECT_FALSE(orbit->enabled());
  drive.levelcompleteScreen->SetActive(true);
  EXPECT_TRUE(orbit->enabled());
  EXPECT_FALSE(follow->enabled());
  EXPECT_EQ(orbit->target.get(), follow->target.get());
  e.RunFrames(2);
  const float x = orbit->x;
  e.RunFrames(60);
  EXPECT_GT(orbit->x, x + 3.0f);  // about 5 degrees in the second
  EXPECT_NEAR(glm::distance(Camera().transform().position(), orbit->target->transform().position()), orbit->dist,
              1e-2f);
  drive.levelcompleteScreen->SetActive(false);
  EXPECT_FALSE(orbit->enabled());
  EXPECT_TRUE(follow->enabled());
}

}  // namespace
}  // namespace ks
