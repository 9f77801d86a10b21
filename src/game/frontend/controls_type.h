#pragma once
// The drive's controls area: shows the on-screen layout the player chose (six of them) and sets
// the vehicle controller's input mode to match — layouts 0 and 1 touch buttons, 2 and 3 the
// steering wheel, 4 and 5 tilt.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
namespace vehicle {
class VehicleController;
}

class ControlsType : public Component {
 public:
  static constexpr int kLayoutCount = 6;

  std::vector<Ref<GameObject>> Controls;  // one object per layout, carrying its buttons
  int controlNum = 0;
  // The controller whose input mode the layouts set (the player's taxi).
  Ref<vehicle::VehicleController> controller;

  void OnEnable() override;
  void selectControls(int num);

 private:
  void ShowLayout(int num);
  bool reportedMissing_ = false;
};

}  // namespace ks
