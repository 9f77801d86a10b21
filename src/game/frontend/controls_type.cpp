#include "game/frontend/controls_type.h"

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/progress/keys.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

bool IsLayout(int num) { return num >= 0 && num < ControlsType::kLayoutCount; }

// Layouts come in pairs: 0–1 touch buttons, 2–3 the steering wheel, 4–5 tilt.
vehicle::InputMode ModeOf(int layout) {
  if (layout <= 1) return vehicle::InputMode::TouchScreen;
  if (layout <= 3) return vehicle::InputMode::SteeringWheel;
  return vehicle::InputMode::Tilt;
}

}  // namespace

void ControlsType::OnEnable() {
  const Preferences* prefs = engine().Get<Preferences>();
  ShowLayout(prefs ? prefs->GetInt(keys::ControlType) : 0);
}

void ControlsType::selectControls(int num) {
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetInt(keys::ControlType, num);
  ShowLayout(num);
}

void ControlsType::ShowLayout(int num) {
  controlNum = num;
  // Every layout goes off first, so the chosen one is shown afresh and binds its controls
  // again even when it was showing already.
  for (const Ref<GameObject>& layout : Controls)
    if (layout) layout->SetActive(false);
  if (!IsLayout(num)) return;  // a damaged store: no layout, and the mode stays as it was
  if (num < static_cast<int>(Controls.size()) && Controls[num]) Controls[num]->SetActive(true);
  if (vehicle::VehicleController* c = controller.get()) {
    c->SetInputMode(ModeOf(num));
  } else if (!reportedMissing_) {
    reportedMissing_ = true;
    engine().log().Warning("ControlsType on '" + gameObject().name + "': controller is not set");
  }
}

}  // namespace ks
