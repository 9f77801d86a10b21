#pragma once
// Feeds a vehicle controller's player input from the input service's named controls:
// "Vertical" (throttle, backwards brakes then reverses), "Horizontal" (steering), "Brake",
// "Handbrake" and "Tilt" (the virtual tilt axis; the pointer or right stick on desktop).
namespace ks {
class Input;
}

namespace ks::vehicle {

class VehicleController;

// From now on every read of the controller's player input takes the devices' state of the
// current frame. `input` must outlive the controller (it is an engine service).
void ReadDevicesFrom(Input& input, VehicleController& controller);

}  // namespace ks::vehicle
