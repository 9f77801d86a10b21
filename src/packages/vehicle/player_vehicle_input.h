#pragma once
// The player's input to the vehicle: the on-screen mode chosen in the settings (touch buttons,
// tilt or steering wheel) mixed with keyboard and gamepad, which always work. The on-screen
// parts and the device layer only set the virtual axes here; switching mode takes effect on the
// next read.
#include <functional>

#include "packages/vehicle/vehicle_input.h"

namespace ks::vehicle {

// The settings' numbering: touch screen 0, tilt 1, steering wheel 2.
enum class InputMode { TouchScreen = 0, Tilt = 1, SteeringWheel = 2 };

// The on-screen controls' holder of inputs (each 0..1 while pressed, the wheel -1..1).
struct OnScreenInputs {
  float gas = 0.0f;
  float brake = 0.0f;
  float left = 0.0f;
  float right = 0.0f;
  float steeringWheel = 0.0f;
};

// Keyboard and gamepad, as the device layer names them.
struct DeviceAxes {
  float vertical = 0.0f;    // -1..1: up / W / right trigger forward, down / S reverse
  float horizontal = 0.0f;  // -1..1: left / right
  float brake = 0.0f;       // 0..1
  bool handbrake = false;
};

class PlayerVehicleInput : public VehicleInputSource {
 public:
  InputMode mode = InputMode::TouchScreen;
  float tiltSensitivity = 1.0f;  // multiplies the tilt axis before clamping
  OnScreenInputs onScreen;
  float tiltAxis = 0.0f;  // -1..1 from the device's tilt (mouse or a stick stands in on desktop)
  DeviceAxes devices;
  // Called at each read to refresh `devices` and `tiltAxis` from the device layer (the adapter
  // in device_input/ sets it); without it they keep whatever was last set.
  std::function<void(PlayerVehicleInput&)> refreshDevices;

  void SetMode(InputMode m) { mode = m; }
  VehicleInput ReadVehicleInput() override;
};

}  // namespace ks::vehicle
