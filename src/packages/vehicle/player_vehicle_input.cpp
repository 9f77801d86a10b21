/*
 * Merges device axes and on-screen controls into one clamped vehicle input. A read first refreshes
 * the devices, then derives steering from the selected mode, and finally lets the stronger source
 * win on each axis.
 */
#include "packages/vehicle/player_vehicle_input.h"

#include <algorithm>
#include <cmath>

namespace ks::vehicle {

namespace {
// Infinities become 0 too, not the nearer limit.
float Clean(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
// The stronger of two requests wins, so a key press is never drowned by a resting on-screen axis.
float Stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }
}  // namespace

VehicleInput Sanitized(const VehicleInput& in) {
  return {Clean(in.throttle, -1, 1), Clean(in.steer, -1, 1), Clean(in.brake, 0, 1), in.handbrake};
}

VehicleInput PlayerVehicleInput::ReadVehicleInput() {
  if (refreshDevices) refreshDevices(*this);
  float screenSteer = 0.0f;
  switch (mode) {
    case InputMode::TouchScreen:
      screenSteer = Clean(onScreen.right, 0, 1) - Clean(onScreen.left, 0, 1);
      break;
    case InputMode::Tilt:
      // Clamped again after scaling: a tilt of 0.4 at sensitivity 3 gives 1.2, cut to 1.
      screenSteer = Clean(Clean(tiltAxis, -1, 1) * Clean(tiltSensitivity, 0, 100), -1, 1);
      break;
    case InputMode::SteeringWheel:
      screenSteer = Clean(onScreen.steeringWheel, -1, 1);
      break;
  }
  // The on-screen brake acts as negative throttle, and equal gas and brake cancel out.
  const float screenThrottle = Clean(onScreen.gas, 0, 1) - Clean(onScreen.brake, 0, 1);
  VehicleInput out;
  // On equal strength the device wins, being the first argument.
  out.steer = Stronger(Clean(devices.horizontal, -1, 1), screenSteer);
  out.throttle = Stronger(Clean(devices.vertical, -1, 1), screenThrottle);
  out.brake = Clean(devices.brake, 0, 1);
  out.handbrake = devices.handbrake;
  return out;
}

}  // namespace ks::vehicle
