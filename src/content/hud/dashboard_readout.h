#pragma once
// Writes the taxi's speed and gear on the dashboard every frame, in the units the player chose
// in the settings ("Units": 1 kilometres per hour, anything else miles per hour).
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Text;
namespace vehicle {
class VehicleController;
}

class DashboardReadout : public Component {
 public:
  Ref<vehicle::VehicleController> controller;  // the player's taxi, set by the drive's assembly
  Ref<Text> speedText, unitText, gearText;

  void Update() override;

  // Whole units, rounded; never negative (reversing reads as speed too).
  static std::string SpeedLabel(float kmh, bool metric);
  static std::string GearLabel(int gear, float kmh);

 private:
  bool reportedMissing_ = false;
};

}  // namespace ks
