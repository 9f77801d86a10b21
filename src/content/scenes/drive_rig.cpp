#include "content/scenes/drive_rig.h"

#include "content/hud/dashboard_readout.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/drive/game_play_script.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/vehicle_camera_controller.h"
#include "game/frontend/controls_type.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/mobile_buttons.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

void DriveRig::Bind(GameObject& taxi) {
  bound_ = &taxi;
  auto* controller = taxi.GetComponent<vehicle::VehicleController>();
  if (GamePlayScript* drive = GamePlayScript::_instance; drive && drive->Cam) {
    if (auto* chase = drive->Cam->GetComponent<vehicle::ChaseCamera>()) {
      chase->target = &taxi;
      chase->Snap();
    }
    if (auto* follow = drive->Cam->GetComponent<VehicleCameraController>()) follow->Follow(taxi);
  }
  // A taxi without a VehicleController still gets here, and the null then replaces the old taxi's
  // controller.
  if (mobileButtons) mobileButtons->controller = controller;
  if (dashboard) dashboard->controller = controller;
  if (controls) {
    controls->controller = controller;
    controls->selectControls(controls->controlNum);  // the layout's input mode for this taxi
  }
}

// The chase view swings behind the way the taxi travels only when it really travels forwards;
// slow, or reversing, it stays behind the taxi's nose, so a bump or a three-point turn never
// leaves the view side-on or looking back at the bonnet.
void DriveRig::KeepHeading(GamePlayScript& drive) {
  auto* follow = drive.Cam ? drive.Cam->GetComponent<VehicleCameraController>() : nullptr;
  const GameObject* taxi = bound_.get();
  const auto* controller = taxi ? taxi->GetComponent<vehicle::VehicleController>() : nullptr;
  if (follow && controller)
    follow->smoothFollowSettings.followVelocity = controller->forwardSpeed() > kTravelHeadingAbove;
}

void DriveRig::Awake() { LateUpdate(); }

void DriveRig::LateUpdate() {
  // Whichever taxi the spawner has in play.
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  // With no taxi selected the old binding stays as it is; Bind takes a reference, so it must not
  // be reached with null.
  if (taxi && taxi != bound_.get()) Bind(*taxi);
}

void DriveRig::Update() {
  Input* input = engine().Get<Input>();
  GamePlayScript* drive = GamePlayScript::_instance;
  if (!drive) return;
  KeepHeading(*drive);
  if (!input) return;
  // Esc skips a playing video; it must not pause the drive as well.
  const RewardedAdsController* video = RewardedAdsController::Instance;
  if (input->GetButtonDown("Pause") && !(video && video->showing())) {
    if (pauseScreen && pauseScreen->activeSelf())
      drive->Resume();
    else
      drive->Pause();
  }
  if (input->GetButtonDown("Horn")) drive->PlayHorn();
}

}  // namespace ks
