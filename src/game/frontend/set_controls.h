#pragma once
// On each control layout: when the layout is shown, its on-screen pedals, arrows and wheel
// become the vehicle controller's on-screen inputs; what the layout lacks keeps its binding.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

namespace vehicle {
class MobileButtons;
class OnScreenPedal;
class OnScreenWheel;
}  // namespace vehicle

class SetControls : public Component {
 public:
  Ref<vehicle::MobileButtons> rCC_MobileButtons;
  Ref<vehicle::OnScreenPedal> gasButton, brakeButton, leftButton, rightButton;
  Ref<vehicle::OnScreenWheel> steeringWheel;

  void OnEnable() override;

 private:
  bool reportedMissing_ = false;
};

}  // namespace ks
