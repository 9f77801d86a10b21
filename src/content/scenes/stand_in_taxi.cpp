/*
 * Builds a drivable taxi from a vehicle preset, gives it a mesh made of boxes, and sets up a
 * camera that chases it. It then registers the taxi with the traffic and, where present, the
 * pedestrians. Devices and pedestrians are optional: without them those steps are skipped and the
 * taxi is still returned.
 */
#include "content/scenes/stand_in_taxi.h"

#include "content/city/city_layout.h"
#include "content/vehicles/vehicle_presets.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/device_input/vehicle_device_input.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

// A cab over the body box of the tuning (1.8 × 1.4 × 4.4 m, its centre 0.55 m up); +Z is the front.
MeshPtr TaxiMesh() {
  MeshBuilder b;
  const Vec4 yellow = Rgb(250, 196, 30), glass = Rgb(40, 50, 66), white = Rgb(245, 245, 240);
  const Vec4 checker = Rgb(30, 30, 30), lamp = Rgb(255, 244, 210), tail = Rgb(200, 30, 30);
  // The boxes stack with slight overlaps so no gap shows: the body spans 0.04 to 0.66 m in height,
  // the glass 0.65 to 1.21 and the roof 1.20 to 1.24, where the sign begins.
  b.AddBox({0.0f, 0.35f, 0.0f}, {1.78f, 0.62f, 4.3f}, yellow);
  b.AddBox({0.0f, 0.93f, -0.25f}, {1.6f, 0.56f, 2.2f}, glass);
  b.AddBox({0.0f, 1.22f, -0.25f}, {1.52f, 0.04f, 2.0f}, yellow);
  b.AddBox({0.0f, 1.36f, -0.2f}, {0.7f, 0.24f, 0.3f}, white);  // the roof sign
  // At 1.8 m the dark bands are 1 cm proud of the 1.78 m body on either side, which keeps the
  // faces from flickering against each other.
  for (float z : {-0.9f, 0.3f}) b.AddBox({0.0f, 0.5f, z}, {1.8f, 0.1f, 0.5f}, checker);
  for (float x : {-0.62f, 0.62f}) {
    // The body ends at 2.15 m and the lamps reach 2.18, so they stand out by 3 cm.
    b.AddBox({x, 0.45f, 2.16f}, {0.36f, 0.16f, 0.04f}, lamp);
    b.AddBox({x, 0.45f, -2.16f}, {0.36f, 0.14f, 0.04f}, tail);
  }
  return b.Build();
}

}  // namespace

GameObject& BuildStandInTaxi(Engine& engine, const Placement& start) {
  const vehicle::VehicleTuning tuning = VehiclePreset("city_cab", engine.log());
  // The placement is a point on the ground, so the vehicle's origin is raised by its height at
  // rest.
  const Vec3 at = start.position + kUp * vehicle::RestHeight(tuning);
  GameObject& taxi = vehicle::BuildVehicle(engine, tuning, at, Euler(0.0f, start.yaw, 0.0f), "Taxi");
  taxi.tag = "Player";
  GameObject& body = engine.CreateObject("Body", &taxi);
  // A box centre 0.55 m up puts the mesh's origin at 0.35 m.
  body.transform().SetLocalPosition({0.0f, tuning.body.boxCenterM.y - 0.2f, 0.0f});
  auto paint = Material::Create(Vec4(1.0f));
  paint->SetFloat("_Glossiness", 0.7f);
  body.AddComponent<MeshRenderer>(TaxiMesh(), paint);
  auto* controller = taxi.GetComponent<vehicle::VehicleController>();
  if (Input* input = engine.Get<Input>(); input && controller) vehicle::ReadDevicesFrom(*input, *controller);

  GameObject& cam = engine.CreateObject("Drive Camera");
  cam.tag = "MainCamera";
  cam.AddComponent<Camera>().farClipPlane = 1200.0f;
  auto& chase = cam.AddComponent<vehicle::ChaseCamera>();
  chase.target = &taxi;
  chase.distance = 7.0f;
  chase.height = 2.8f;
  // Snap needs the target, distance and height set above.
  chase.Snap();

  TrafficSystem::player = Ref<GameObject>(&taxi);
  if (Pedestrians* people = engine.Get<Pedestrians>()) {
    people->player = &taxi;
    // The callback holds a Ref and tests it on each call, so it reports 0 km/h once the taxi is
    // gone.
    if (controller) people->playerSpeedKmh = [c = Ref<vehicle::VehicleController>(controller)] {
      return c ? c->speedKmh() : 0.0f;
    };
  }
  return taxi;
}

}  // namespace ks
