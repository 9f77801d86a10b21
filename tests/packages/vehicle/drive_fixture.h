/*
 * Supplies the engine, road, car and scripted input that the vehicle tests share. A test writes to
 * script.input and advances time with Steps or SecondsTo; the controller reads the script through
 * the input source interface.
 */
#pragma once
// A flat road with one vehicle on it, driven by a script.
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::vehicle::test {

// Returns the same input on every read until a test changes it, so a pedal stays down across
// steps.
class Script : public VehicleInputSource {
 public:
  VehicleInput input;
  VehicleInput ReadVehicleInput() override { return input; }
};

inline void BuildRoad(Engine& engine) {
  Engine::ConstructionScope scope(engine);
  auto& mesh = engine.CreateObject("road").AddComponent<MeshCollider>();
  mesh.vertices = {{-2000, 0, -2000}, {2000, 0, -2000}, {-2000, 0, 2000}, {2000, 0, 2000}};
  // Both triangles are wound so that their normals point up, towards the wheels.
  mesh.indices = {0, 2, 1, 1, 2, 3};
}

class DriveTest : public ::testing::Test {
 protected:
  // The default tuning lets TEST_F construct the fixture without arguments, while a derived
  // fixture can pass its own.
  explicit DriveTest(const VehicleTuning& tuning = {}) {
    InstallPhysics(engine);
    BuildRoad(engine);
    car = &BuildVehicle(engine, tuning, Vec3(0, RestHeight(tuning), 0), Quat(1, 0, 0, 0), "taxi");
    controller = car->GetComponent<VehicleController>();
    body = car->GetComponent<Rigidbody>();
    controller->SetInputSource(&script);
    Steps(25);  // settles on its springs
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(Time::kFixedDeltaTime);
  }
  // Steps until the speed reaches `kmh`; returns the seconds taken, or -1 after `limitS`.
  float SecondsTo(float kmh, float limitS) {
    // There are 50 steps to a second, so a 20 s limit allows 1000. The speed is read after each
    // step, so the shortest result is 0.02 s.
    for (int i = 1; i <= static_cast<int>(limitS * 50); ++i) {
      Steps(1);
      if (controller->speedKmh() >= kmh) return i * Time::kFixedDeltaTime;
    }
    return -1.0f;
  }

  Engine engine;
  Script script;
  GameObject* car = nullptr;
  VehicleController* controller = nullptr;
  Rigidbody* body = nullptr;
};

}  // namespace ks::vehicle::test
