/*
 * Assembles a vehicle on a new or an existing object and works out from the same tuning how high
 * it settles. BuildVehicle creates and places the object, then hands it to AddVehicleParts, which
 * adds the parts in an order the physics step relies on.
 */
#include "packages/vehicle/vehicle_builder.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/vehicle/vehicle_chassis.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::vehicle {

float RestHeight(const VehicleTuning& t) {
  // A quarter of the weight on each spring: 1200 kg on 30000 N/m springs sinks 2943 / 30000 =
  // 0.098 m. The sink is capped at the suspension travel below.
  const float staticCompression = t.body.massKg * 9.81f / 4.0f / t.wheels.springNPerM;
  return t.wheels.suspensionTravelM + t.wheels.radiusM - std::min(staticCompression, t.wheels.suspensionTravelM) -
         t.wheels.mountHeightM;
}

GameObject& BuildVehicle(Engine& engine, const VehicleTuning& t, Vec3 position, Quat rotation,
                         const std::string& name) {
  Engine::ConstructionScope scope(engine);
  GameObject& o = engine.CreateObject(name);
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  AddVehicleParts(o, t);
  return o;
}

void AddVehicleParts(GameObject& o, const VehicleTuning& t) {
  auto& box = o.AddComponent<BoxCollider>();
  box.size = t.body.sizeM;
  box.center = t.body.boxCenterM;
  box.friction = 0.4f;
  auto& rb = o.AddComponent<Rigidbody>();
  rb.mass = t.body.massKg;
  rb.centerOfMass = t.body.centerOfMassM;
  rb.angularDrag = 0.1f;
  // The controller first: each physics step its commands reach the wheels in that same step.
  o.AddComponent<VehicleController>(t);
  // The controller's Awake looks this component up, so it must be on the object before that Awake
  // runs.
  o.AddComponent<VehicleChassis>(t);
}

}  // namespace ks::vehicle
