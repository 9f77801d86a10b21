#pragma once
// Steering that tightens with speed: full lock when crawling, a few degrees at motorway speed,
// turned at a limited rate so a tap of a key never flicks the wheels.
#include <algorithm>
#include <cmath>

#include "packages/vehicle/vehicle_tuning.h"

namespace ks::vehicle {

class SpeedSensitiveSteering {
 public:
  explicit SpeedSensitiveSteering(const VehicleTuning::Steer& t) : tuning_(t) {}

  float MaxAngle(float speedKmh) const {
    const float k = std::clamp(speedKmh / tuning_.highSpeedKmh, 0.0f, 1.0f);
    return tuning_.maxAngleDeg + (tuning_.highSpeedAngleDeg - tuning_.maxAngleDeg) * k;
  }
  // The road-wheel angle in degrees (positive: right) for `steer` in -1..1.
  float Update(float steer, float speedKmh, float dt) {
    const float target = std::clamp(steer, -1.0f, 1.0f) * MaxAngle(speedKmh);
    const float step = tuning_.rateDegPerS * dt;
    angle_ += std::clamp(target - angle_, -step, step);
    return angle_;
  }
  float angle() const { return angle_; }

 private:
  VehicleTuning::Steer tuning_;
  float angle_ = 0.0f;
};

}  // namespace ks::vehicle
