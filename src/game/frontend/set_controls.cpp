/*
 * Copies the layout's own controls into the shared MobileButtons holder each time the layout is
 * enabled, so the layout shown last supplies the inputs. A holder that is not set is warned of
 * once.
 */
#include "game/frontend/set_controls.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicle/mobile_buttons.h"
#include "packages/vehicle/on_screen_pedal.h"
#include "packages/vehicle/on_screen_wheel.h"

namespace ks {

namespace {
// An empty control leaves the slot alone, so a pedal-only layout does not clear the wheel.
template <class T>
void BindIfSet(Ref<T>& slot, const Ref<T>& control) {
  if (control) slot = control;
}
}  // namespace

void SetControls::OnEnable() {
  vehicle::MobileButtons* holder = rCC_MobileButtons.get();
  if (!holder) {
    if (!reportedMissing_) {
      reportedMissing_ = true;
      engine().log().Warning("SetControls on '" + gameObject().name + "': rCC_MobileButtons is not set");
    }
    return;
  }
  BindIfSet(holder->gas, gasButton);
  BindIfSet(holder->brake, brakeButton);
  BindIfSet(holder->right, rightButton);
  BindIfSet(holder->left, leftButton);
  BindIfSet(holder->steeringWheel, steeringWheel);
}

}  // namespace ks
