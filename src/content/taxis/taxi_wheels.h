#pragma once
// Sets each wheel anchor where its wheel is: on its spring, steered (the front pair) and turned
// by the ground running under it. The anchors' children (tyre rims) go round with them.
#include <array>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace ks {

namespace vehicle {
class VehicleChassis;
class VehicleController;
}  // namespace vehicle

class TaxiWheels : public Component {
 public:
  // Front left, front right, rear left, rear right: the chassis' wheel order.
  std::array<Ref<GameObject>, 4> anchors;

  void Awake() override;
  void LateUpdate() override;
  float spinDeg(int wheel) const { return spin_[static_cast<size_t>(wheel)]; }

 private:
  vehicle::VehicleChassis* chassis_ = nullptr;
  vehicle::VehicleController* controller_ = nullptr;
  std::array<float, 4> spin_{};
  bool warned_ = false;
};

}  // namespace ks
