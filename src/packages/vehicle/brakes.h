#pragma once
// The brakes: pedal force split front and rear, and the handbrake on the rear wheels.
#include <algorithm>

#include "packages/vehicle/vehicle_tuning.h"

namespace ks::vehicle {

class Brakes {
 public:
  explicit Brakes(const VehicleTuning::BrakeForces& t) : tuning_(t) {}

  // Force at one wheel, in newtons, for a pedal of 0..1.
  float FrontWheel(float pedal) const {
    return std::clamp(pedal, 0.0f, 1.0f) * tuning_.maxForceN * tuning_.frontBias * 0.5f;
  }
  float RearWheel(float pedal, bool handbrake) const {
    const float pedalForce = std::clamp(pedal, 0.0f, 1.0f) * tuning_.maxForceN * (1.0f - tuning_.frontBias) * 0.5f;
    return pedalForce + (handbrake ? tuning_.handbrakeForceN * 0.5f : 0.0f);
  }

 private:
  VehicleTuning::BrakeForces tuning_;
};

}  // namespace ks::vehicle
