// One physics step of a drive-sized scene: the player's car, 40 kinematic AI car bodies driven
// round loops, 100 trigger volumes and an 80,000-triangle city ground. The same scene stepped
// with Bullet alone (its own objects, the car's four wheel rays, no engine components) is the
// reference the engine's overhead is read against.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_chassis.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {
namespace {

// The ground spans 200 × 5 m = 1,000 m a side, centred on the origin, so x and z run from -500 m
// to 500 m.
constexpr int kCells = 200;  // 200 × 200 cells × 2 triangles = 80,000 triangles
constexpr float kCell = 5.0f;
constexpr int kAiCars = 40;
constexpr int kTriggers = 100;

// A gently uneven city ground, so the mesh is not one plane.
float GroundHeight(int x, int z) { return 0.05f * std::sin(x * 0.7f) * std::cos(z * 0.9f); }

// Appends a row-major grid of 201 × 201 vertices, so vertex (x, z) sits at z * 201 + x. The
// indices count from zero, so `v` must come in empty.
void MakeGround(std::vector<Vec3>& v, std::vector<uint32_t>& idx) {
  for (int z = 0; z <= kCells; ++z)
    for (int x = 0; x <= kCells; ++x)
      v.emplace_back((x - kCells / 2) * kCell, GroundHeight(x, z), (z - kCells / 2) * kCell);
  for (int z = 0; z < kCells; ++z)
    for (int x = 0; x < kCells; ++x) {
      // The corners of a cell: for x = 0, z = 0 they are a = 0, b = 1, c = 201, d = 202. The
      // triangles a-c-b and b-c-d share the diagonal b-c, and both wind so that their normals
      // point up.
      const uint32_t a = static_cast<uint32_t>(z * (kCells + 1) + x), b = a + 1, c = a + kCells + 1, d = c + 1;
      idx.insert(idx.end(), {a, c, b, b, c, d});
    }
}

// A pure function of index and time, which lets both scenes drive identical loops without drift.
// Each group of ten cars shares a loop centre, with radii from 30 m to 102 m. For example, i = 13
// gives r = 54 m around z = 60 - 90 = -30 m.
Vec3 AiPosition(int i, double t) {
  const float r = 30.0f + 8.0f * static_cast<float>(i % 10);
  const float a = static_cast<float>(t * 0.3 + i * 0.7);
  return Vec3(std::cos(a) * r, 0.8f, std::sin(a) * r + static_cast<float>(i / 10) * 60.0f - 90.0f);
}
// A 10 × 10 grid at 20 m spacing that relies on integer division for the row: i = 37 gives x = 50,
// z = -30. The height of 1.5 m is half the volume's 3 m, so its underside is at y = 0.
Vec3 TriggerPosition(int i) { return Vec3((i % 10) * 20.0f - 90.0f, 1.5f, (i / 10) * 20.0f - 90.0f); }

class AiMover : public Component {
 public:
  int index = 0;
  void FixedUpdate() override { GetBody()->MovePosition(AiPosition(index, engine().time().fixedTime)); }
  // Looks the body up on first use and keeps the pointer. FixedUpdate uses the result unchecked,
  // so the object must carry a Rigidbody by its first fixed step.
  Rigidbody* GetBody() { return body ? body : body = gameObject().GetComponent<Rigidbody>(); }
  Rigidbody* body = nullptr;
};

class CircleDriver : public vehicle::VehicleInputSource {
 public:
  // Constant controls keep the car's input the same in each measured step.
  vehicle::VehicleInput ReadVehicleInput() override { return {0.5f, 0.35f, 0.0f, false}; }
};

struct EngineScene {
  Engine engine;
  CircleDriver driver;
  EngineScene() {
    InstallPhysics(engine);
    {
      // The scope ends once the ground, AI cars and zones have all their fields set, before the
      // player's car is built and the first step runs.
      Engine::ConstructionScope scope(engine);
      auto& mesh = engine.CreateObject("city").AddComponent<MeshCollider>();
      MakeGround(mesh.vertices, mesh.indices);
      for (int i = 0; i < kAiCars; ++i) {
        GameObject& car = engine.CreateObject("ai");
        car.transform().SetPosition(AiPosition(i, 0.0));
        // Full extents here; the Bullet scene's `aiShape` takes half extents (0.95, 0.75, 2.25)
        // for the same box. Change both together.
        car.AddComponent<BoxCollider>().size = Vec3(1.9f, 1.5f, 4.5f);
        car.AddComponent<Rigidbody>().SetKinematic(true);
        car.AddComponent<AiMover>().index = i;
      }
      for (int i = 0; i < kTriggers; ++i) {
        GameObject& zone = engine.CreateObject("zone");
        zone.transform().SetPosition(TriggerPosition(i));
        auto& box = zone.AddComponent<BoxCollider>();
        box.size = Vec3(6.0f, 3.0f, 6.0f);
        box.isTrigger = true;
      }
    }
    vehicle::VehicleTuning t;
    GameObject& car = vehicle::BuildVehicle(engine, t, Vec3(0, vehicle::RestHeight(t) + 0.1f, 0));
    car.GetComponent<vehicle::VehicleController>()->SetInputSource(&driver);
    // The car starts 0.1 m above its rest height, so these untimed steps let it drop and settle
    // before measuring.
    for (int i = 0; i < 100; ++i) engine.Step(Time::kFixedDeltaTime);
    chassis = car.GetComponent<vehicle::VehicleChassis>();
  }
  vehicle::VehicleChassis* chassis = nullptr;
};

void BM_EngineFrameWithOneStep(benchmark::State& state) {
  EngineScene s;
  for (auto _ : state) s.engine.Step(Time::kFixedDeltaTime);
  // Checked after the loop so it costs no measured time. One lifted wheel is tolerated; two or
  // more turn the result into an error.
  if (s.chassis->groundedWheels() < 3) state.SkipWithError("the car left the ground: the scene is broken");
}
BENCHMARK(BM_EngineFrameWithOneStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The reference: the same objects in a bare Bullet world, moved and queried the same way.
struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // The first argument asks for 32-bit indices: unshared corners make 80,000 × 3 = 240,000
  // vertices, too many for 16 bits.
  std::unique_ptr<btTriangleMesh> mesh = std::make_unique<btTriangleMesh>(true, false);
  std::unique_ptr<btBvhTriangleMeshShape> groundShape;
  btCollisionObject ground;
  btBoxShape carShape{btVector3(0.9f, 0.7f, 2.2f)};
  btBoxShape aiShape{btVector3(0.95f, 0.75f, 2.25f)};
  btBoxShape zoneShape{btVector3(3.0f, 1.5f, 3.0f)};
  std::unique_ptr<btRigidBody> car;
  std::vector<std::unique_ptr<btRigidBody>> ai;
  std::vector<std::unique_ptr<btCollisionObject>> zones;
  double time = 0.0;

  BulletScene() {
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    MakeGround(v, idx);
    for (size_t i = 0; i < idx.size(); i += 3) {
      const Vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
      // The last argument skips the search for duplicate vertices, which would scan the growing
      // list for every corner.
      mesh->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z), false);
    }
    // The constructor builds the bounding volume tree from the mesh, so all triangles must be
    // added first.
    groundShape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    ground.setCollisionShape(groundShape.get());
    world.addCollisionObject(&ground);
    btVector3 inertia;
    carShape.calculateLocalInertia(1300.0f, inertia);
    car = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1300.0f, nullptr, &carShape, inertia));
    car->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f, 0)));
    // A sleeping body would make later steps cheaper and spoil the comparison.
    car->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(car.get());
    for (int i = 0; i < kAiCars; ++i) {
      auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &aiShape));
      const Vec3 p = AiPosition(i, 0.0);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // Set before addRigidBody, which chooses the collision group from these flags: kinematic
      // bodies join the static group and are not paired with the ground or each other.
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(body.get());
      ai.push_back(std::move(body));
    }
    for (int i = 0; i < kTriggers; ++i) {
      auto zone = std::make_unique<btCollisionObject>();
      zone->setCollisionShape(&zoneShape);
      const Vec3 p = TriggerPosition(i);
      zone->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
      // Static sensors: like the engine's, they never test against the static ground.
      zone->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
      // The mask leaves out the static group, which also holds the kinematic cars, so only the
      // player's car can pair with a zone.
      world.addCollisionObject(zone.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      zones.push_back(std::move(zone));
    }
    for (int i = 0; i < 100; ++i) Step();
  }

  void Step() {
    const float dt = Time::kFixedDeltaTime;
    time += dt;
    for (int i = 0; i < kAiCars; ++i) {
      const Vec3 p = AiPosition(i, time);
      ai[static_cast<size_t>(i)]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    }
    // The car's four wheels: a ray each and a spring force.
    const btTransform& t = car->getWorldTransform();
    for (int w = 0; w < 4; ++w) {
      // Odd `w` is the +x side and `w` below 2 the +z end: w = 1 gives (0.78, -0.3, 1.35), w = 2
      // gives (-0.78, -0.3, -1.35).
      const btVector3 mount = t * btVector3(w % 2 ? 0.78f : -0.78f, -0.3f, w < 2 ? 1.35f : -1.35f);
      const btVector3 to = mount - t.getBasis().getColumn(1) * 0.52f;
      btCollisionWorld::ClosestRayResultCallback ray(mount, to);
      world.rayTest(mount, to, ray);
      // The push grows linearly as the hit nears the mount: a hit fraction of 0.5 gives 1300 ×
      // 9.81 × 0.3 × 0.5 × 2, about 3,826 N, and it fades to zero at the ray's full length. A
      // wheel without a hit adds nothing.
      if (ray.hasHit())
        car->applyForce(btVector3(0, 1300.0f * 9.81f * 0.3f * (1.0f - ray.m_closestHitFraction) * 2.0f, 0),
                        mount - t.getOrigin());
    }
    // Bullet clears forces after a step, so the drive and spring forces are applied again each
    // time.
    car->applyCentralForce(t.getBasis().getColumn(2) * 3000.0f);
    // Zero substeps makes Bullet advance exactly once by `dt` instead of accumulating time against
    // its own fixed step.
    world.stepSimulation(dt, 0);
  }
};

void BM_BulletAloneStep(benchmark::State& state) {
  // Built outside the loop, so mesh building and the 100 settling steps stay out of the timing, as
  // in the engine benchmark.
  BulletScene s;
  for (auto _ : state) s.Step();
}
BENCHMARK(BM_BulletAloneStep)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace ks
