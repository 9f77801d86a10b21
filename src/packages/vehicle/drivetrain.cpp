/*
 * Turns engine speed and throttle into crank torque, and wheel speed into a gear choice. Engine
 * and gearbox do not call each other, so their owner has to carry rpm between them. Each gear
 * change starts a timer that blocks further automatic changes until Update has run it down.
 */
#include <algorithm>
#include <cmath>

#include "packages/vehicle/car_engine.h"
#include "packages/vehicle/gearbox.h"

namespace ks::vehicle {

void CarEngine::SetRpm(float rpm) {
  if (!running_) {
    rpm_ = 0.0f;
    return;
  }
  // The 5% above the redline lets rpm reach the limiter in Torque; a non-finite value falls back
  // to idle.
  rpm_ = std::isfinite(rpm) ? std::clamp(rpm, tuning_.idleRpm, tuning_.redlineRpm * 1.05f) : tuning_.idleRpm;
}

// Needs points in rising rpm order. Between (1000, 100) and (3000, 160), 2000 rpm gives 130;
// outside the curve the end values hold.
float CarEngine::CurveTorque(float rpm) const {
  const auto& c = tuning_.torqueCurveNm;
  if (c.empty()) return 0.0f;
  if (rpm <= c.front().first) return c.front().second;
  for (size_t i = 1; i < c.size(); ++i) {
    if (rpm <= c[i].first) {
      const float k = (rpm - c[i - 1].first) / (c[i].first - c[i - 1].first);
      return c[i - 1].second + (c[i].second - c[i - 1].second) * k;
    }
  }
  return c.back().second;
}

float CarEngine::Torque(float throttle) const {
  if (!running_) return 0.0f;
  throttle = std::clamp(throttle, 0.0f, 1.0f);
  if (rpm_ >= tuning_.redlineRpm) return -tuning_.engineBrakeNm;  // the limiter cuts in
  if (throttle <= 0.0f) return rpm_ > tuning_.idleRpm * 1.2f ? -tuning_.engineBrakeNm : 0.0f;
  return CurveTorque(rpm_) * throttle;
}

float AutomaticGearbox::Ratio() const {
  if (gear_ == 0) return 0.0f;
  if (gear_ < 0) return tuning_.reverseRatio * tuning_.finalDrive;
  return tuning_.ratios[static_cast<size_t>(gear_ - 1)] * tuning_.finalDrive;
}

// Selecting reverse again leaves the timer alone, so repeated calls do not prolong the shift.
void AutomaticGearbox::SelectReverse() {
  if (gear_ != -1) shiftLeft_ = tuning_.shiftTimeS;
  gear_ = -1;
}

void AutomaticGearbox::SelectDrive() {
  if (gear_ < 1) {
    gear_ = 1;
    shiftLeft_ = tuning_.shiftTimeS;
  }
}

void AutomaticGearbox::Update(float wheelRpm, float throttle, float dt) {
  if (shiftLeft_ > 0.0f) {
    shiftLeft_ = std::max(0.0f, shiftLeft_ - dt);
    // The step that uses up the timer also returns, so choosing resumes on the next one.
    return;
  }
  if (gear_ < 1) return;
  const float rpm = EngineRpm(wheelRpm);
  (void)throttle;
  if (rpm > tuning_.upshiftRpm && gear_ < forwardGears()) {
    ++gear_;
    shiftLeft_ = tuning_.shiftTimeS;
  } else if (gear_ > 1) {
    const float lower = wheelRpm * tuning_.ratios[static_cast<size_t>(gear_ - 2)] * tuning_.finalDrive;
    // The lower gear must land under 90% of the upshift point, or the box would hunt between
    // gears: with upshift at 6000, it must give less than 5400.
    if (rpm < tuning_.downshiftRpm && lower < tuning_.upshiftRpm * 0.9f) {
      --gear_;
      shiftLeft_ = tuning_.shiftTimeS * 0.5f;
    }
  }
}

}  // namespace ks::vehicle
