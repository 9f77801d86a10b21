/*
 * Measures a vehicle's acceleration, top speed, braking distance and cornering roll by driving it
 * in simulation. RunTrials makes a fresh TrialWorld for each of its three drives, so no speed,
 * gear or fuel use carries over. Each drive changes the scripted input, which the controller reads
 * on every physics step, then steps the engine and reads the body. Loop limits are written as
 * seconds times 50 steps.
 */
#include "packages/vehicle/vehicle_trials.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::vehicle {

namespace {

// Returns the same input until a trial changes it, so one assignment holds for all the steps that
// follow.
class ScriptedInput : public VehicleInputSource {
 public:
  VehicleInput input;
  VehicleInput ReadVehicleInput() override { return input; }
};

// Owns the engine and the script; car, controller and body point into the engine, and the
// controller keeps a pointer to the script. They are valid only while this object lives.
struct TrialWorld {
  explicit TrialWorld(const VehicleTuning& t) {
    InstallPhysics(engine);
    {
      Engine::ConstructionScope scope(engine);
      // A road of 1 km squares, 20 km across, flat at height 0.
      GameObject& g = engine.CreateObject("ground");
      auto& mesh = g.AddComponent<MeshCollider>();
      constexpr int kCells = 20;
      constexpr float kCell = 1000.0f;
      for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
          mesh.vertices.push_back(Vec3((x - kCells / 2) * kCell, 0.0f, (z - kCells / 2) * kCell));
      for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x) {
          // a and b are neighbours in one row, c and d the same pair in the next. The first cell
          // has 0, 1, 21, 22 and gives triangles 0, 21, 1 and 1, 21, 22, both wound to face up.
          const uint32_t a = static_cast<uint32_t>(z * (kCells + 1) + x), b = a + 1, c = a + kCells + 1, d = c + 1;
          mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    car = &BuildVehicle(engine, t, Vec3(0, RestHeight(t), 0));
    controller = car->GetComponent<VehicleController>();
    body = car->GetComponent<Rigidbody>();
    controller->SetInputSource(&script);
    Step(50);  // settle on the springs
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(Time::kFixedDeltaTime);
  }
  float kmh() const { return controller->speedKmh(); }

  Engine engine;
  ScriptedInput script;
  GameObject* car = nullptr;
  VehicleController* controller = nullptr;
  Rigidbody* body = nullptr;
};

constexpr float kDt = Time::kFixedDeltaTime;

}  // namespace

TrialFigures RunTrials(const VehicleTuning& t) {
  TrialFigures f;
  {
    TrialWorld w(t);
    w.script.input.throttle = 1.0f;
    int steps = 0;
    for (; steps < 90 * 50; ++steps) {
      w.Step();
      // A negative time means not reached yet, so only the first crossing is recorded while the
      // run goes on to top speed. The step just taken counts, hence steps + 1.
      if (f.zeroTo100S < 0 && w.kmh() >= 100.0f) f.zeroTo100S = (steps + 1) * kDt;
    }
    f.topSpeedKmh = w.kmh();
  }
  {
    TrialWorld w(t);
    w.script.input.throttle = 1.0f;
    for (int i = 0; i < 60 * 50 && w.kmh() < 100.0f; ++i) w.Step();
    // A vehicle that cannot reach 100 km/h within the limit keeps -1 as its braking distance.
    if (w.kmh() >= 100.0f) {
      // Clears the throttle before the brake goes on.
      w.script.input = {};
      w.script.input.brake = 1.0f;
      const Vec3 start = w.car->transform().position();
      for (int i = 0; i < 30 * 50 && w.body->speed() > 0.05f; ++i) w.Step();
      f.brake100To0M = glm::length(w.car->transform().position() - start);
    }
  }
  {
    TrialWorld w(t);
    w.script.input.throttle = 1.0f;
    // The turn starts after 30 s at the latest, even if 50 km/h was not reached.
    for (int i = 0; i < 30 * 50 && w.kmh() < 50.0f; ++i) w.Step();
    w.script.input = {};
    w.script.input.steer = 1.0f;
    w.script.input.throttle = 0.3f;
    for (int i = 0; i < 8 * 50; ++i) {
      w.Step();
      const Vec3 up = w.car->transform().up();
      // This is the angle between the body's up and the world's, so pitch counts as well as roll.
      f.fullLockMaxRollDeg = std::max(f.fullLockMaxRollDeg, Angle(up, kUp));
    }
    // Judged at the end of the turn only: an up.y below 0.5 is a tilt of more than 60 degrees.
    f.rolledOver = w.car->transform().up().y < 0.5f;
  }
  return f;
}

}  // namespace ks::vehicle
