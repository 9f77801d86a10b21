#pragma once
// The chassis: the body's four raycast wheels, their anti-roll bars and the air's drag. It runs
// every physics step whoever drives, and holds the brakes when nobody does.
#include <array>

#include "engine/scene/component.h"
#include "packages/vehicle/raycast_wheel.h"
#include "packages/vehicle/vehicle_tuning.h"

namespace ks::vehicle {

class VehicleChassis : public Component {
 public:
  enum WheelIndex { kFrontLeft, kFrontRight, kRearLeft, kRearRight, kWheelCount };
  static constexpr float kAirDensity = 1.225f;  // kg/m³

  explicit VehicleChassis(const VehicleTuning& tuning);

  void SetCommands(const std::array<WheelCommand, kWheelCount>& commands) { commands_ = commands; }
  // No drive, full brakes: the state of a vehicle nobody controls.
  void HoldBrakes();

  const RaycastWheel& wheel(int i) const { return wheels_[static_cast<size_t>(i)]; }
  bool driven(int i) const;
  int groundedWheels() const;
  float wheelRadius() const { return tuning_.wheels.radiusM; }
  const VehicleTuning& tuning() const { return tuning_; }

  void FixedUpdate() override;

 private:
  VehicleTuning tuning_;
  std::array<RaycastWheel, kWheelCount> wheels_;
  std::array<WheelCommand, kWheelCount> commands_{};
  bool warned_ = false;
};

}  // namespace ks::vehicle
