/*
 * Installs a callback that polls the named controls whenever the player's input is read;
 * installing again replaces the earlier callback.
 */
#include "packages/vehicle/device_input/vehicle_device_input.h"

#include "engine/input/input.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::vehicle {

void ReadDevicesFrom(Input& input, VehicleController& controller) {
  // The lambda copies this pointer, so it does not depend on the parameter after return.
  Input* in = &input;
  controller.playerInput.refreshDevices = [in](PlayerVehicleInput& p) {
    p.devices.vertical = in->GetAxis("Vertical");
    p.devices.horizontal = in->GetAxis("Horizontal");
    p.devices.brake = in->GetButton("Brake") ? 1.0f : 0.0f;
    p.devices.handbrake = in->GetButton("Handbrake");
    p.tiltAxis = in->GetAxis("Tilt");
  };
}

}  // namespace ks::vehicle
