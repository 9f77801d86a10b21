#pragma once
// The automatic gearbox: picks a gear from the engine speed the wheels would give, with a short
// torque cut while it shifts. Gear -1 is reverse, 0 neutral, 1.. forward.
#include "packages/vehicle/vehicle_tuning.h"

namespace ks::vehicle {

class AutomaticGearbox {
 public:
  explicit AutomaticGearbox(const VehicleTuning::Gears& t) : tuning_(t) {}

  int gear() const { return gear_; }
  int forwardGears() const { return static_cast<int>(tuning_.ratios.size()); }
  bool shifting() const { return shiftLeft_ > 0.0f; }
  // Overall ratio from engine to wheel (gear × final drive), 0 in neutral.
  float Ratio() const;
  float efficiency() const { return tuning_.efficiency; }

  // Engine rpm the wheels' rpm gives in the current gear.
  float EngineRpm(float wheelRpm) const { return wheelRpm * Ratio(); }
  // Chooses the gear for this step; `wheelRpm` is the driven wheels' rpm (unsigned).
  void Update(float wheelRpm, float throttle, float dt);
  void SelectReverse();
  void SelectDrive();

 private:
  VehicleTuning::Gears tuning_;
  int gear_ = 1;
  float shiftLeft_ = 0.0f;
};

}  // namespace ks::vehicle
