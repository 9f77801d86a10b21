/*
 * Copies the bound on-screen controls into the controller's input every frame. All five values are
 * overwritten each time, so unbinding a control clears its last reading.
 */
#include "packages/vehicle/mobile_buttons.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicle/on_screen_pedal.h"
#include "packages/vehicle/on_screen_wheel.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::vehicle {

namespace {
float Read(const Ref<OnScreenPedal>& p) { return p ? p->input : 0.0f; }
}  // namespace

void MobileButtons::Update() { Apply(); }

void MobileButtons::Apply() {
  VehicleController* c = controller.get();
  if (!c) {
    // The flag is never cleared, so the warning appears once per component instead of every frame.
    if (!reportedMissing_) {
      reportedMissing_ = true;
      engine().log().Warning("MobileButtons on '" + gameObject().name + "': controller is not set");
    }
    return;
  }
  OnScreenInputs& out = c->playerInput.onScreen;
  out.gas = Read(gas);
  out.brake = Read(brake);
  out.left = Read(left);
  out.right = Read(right);
  out.steeringWheel = steeringWheel ? steeringWheel->input : 0.0f;
}

}  // namespace ks::vehicle
