#pragma once
// The engine: runs or not, turns at some rpm, and gives torque from its curve.
#include <utility>
#include <vector>

#include "packages/vehicle/vehicle_tuning.h"

namespace ks::vehicle {

class CarEngine {
 public:
  explicit CarEngine(const VehicleTuning::EngineCurve& t)
      : tuning_(t), running_(t.runningAtStart), rpm_(running_ ? t.idleRpm : 0) {}

  bool running() const { return running_; }
  void Start() {
    if (!running_) rpm_ = tuning_.idleRpm;
    running_ = true;
  }
  void Stop() {
    running_ = false;
    rpm_ = 0.0f;
  }
  void Toggle() { running_ ? Stop() : Start(); }

  float rpm() const { return rpm_; }
  // Follows the drivetrain: never below idle while running, 0 when stopped.
  void SetRpm(float rpm);
  float idleRpm() const { return tuning_.idleRpm; }
  float redlineRpm() const { return tuning_.redlineRpm; }

  // Full-throttle torque of the curve at `rpm` (linear between points), N·m.
  float CurveTorque(float rpm) const;
  // Torque at the crank for this throttle (0..1): nothing when stopped or past the redline, the
  // engine's drag when off throttle.
  float Torque(float throttle) const;

 private:
  VehicleTuning::EngineCurve tuning_;
  bool running_;
  float rpm_;
};

}  // namespace ks::vehicle
