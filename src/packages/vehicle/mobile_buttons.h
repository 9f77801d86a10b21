#pragma once
// The vehicle controller's holder of on-screen inputs: each frame the bound pedals, arrows and
// wheel go into the controller's player input. Which controls are bound is the chosen layout's
// business (the layouts rebind them when shown); an unbound one reads 0. Keyboard and gamepad
// are read by the controller's device layer beside these and keep working whatever is bound.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks::vehicle {

class OnScreenPedal;
class OnScreenWheel;
class VehicleController;

class MobileButtons : public Component {
 public:
  Ref<VehicleController> controller;
  Ref<OnScreenPedal> gas, brake, left, right;
  Ref<OnScreenWheel> steeringWheel;

  void Update() override;
  // Writes the bound controls into the controller now (Update does this every frame).
  void Apply();

 private:
  bool reportedMissing_ = false;
};

}  // namespace ks::vehicle
