#pragma once
// Puts a drivable vehicle together from its tuning: a body (box collider and rigid body), the
// chassis with its wheels and the controller. Tools, tests and the taxi templates use it.
#include <string>

#include "engine/core/math.h"
#include "packages/vehicle/vehicle_tuning.h"

namespace ks {
class Engine;
class GameObject;
}  // namespace ks

namespace ks::vehicle {

// `position` is where the wheels' mounts sit; on flat ground at height 0, lift it by about the
// wheel radius plus the suspension travel.
GameObject& BuildVehicle(Engine& engine, const VehicleTuning& tuning, Vec3 position, Quat rotation = Quat(1, 0, 0, 0),
                         const std::string& name = "Vehicle");
// The same parts on an object that already exists (a template's root being built).
void AddVehicleParts(GameObject& object, const VehicleTuning& tuning);
// The height above flat ground at which a vehicle rests on its wheels.
float RestHeight(const VehicleTuning& tuning);

}  // namespace ks::vehicle
