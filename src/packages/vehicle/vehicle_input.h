#pragma once
// What a driver asks of a vehicle, step by step. The player's input, the autopilot and AI
// drivers all speak this, so a vehicle never knows who drives it.
namespace ks::vehicle {

struct VehicleInput {
  float throttle = 0.0f;  // -1 (reverse / brake) .. 1 (full throttle)
  float steer = 0.0f;     // -1 (full left) .. 1 (full right)
  float brake = 0.0f;     // 0 .. 1
  bool handbrake = false;
};

// Anything that can drive: the player's mixed input, the autopilot, a test script.
class VehicleInputSource {
 public:
  virtual ~VehicleInputSource() = default;
  virtual VehicleInput ReadVehicleInput() = 0;
};

// Keeps every value inside its range (NaN reads as 0).
VehicleInput Sanitized(const VehicleInput& in);

}  // namespace ks::vehicle
