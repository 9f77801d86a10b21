/*
 * Runs rigid bodies through falls, contacts, holds, teleports and bad input, and checks rays and
 * sphere sweeps against boxes and meshes. The fixture makes the objects and advances the engine by
 * one physics step per frame, so expected values follow from step counts of 0.02 s. Shapes are set
 * inside a construction scope because colliders read them on waking. Later changes come through
 * the transform, the body's own calls or a collider refresh.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "physics_fixture.h"

namespace ks::test {
namespace {

TEST_F(PhysicsTest, DroppedBoxFallsLandsAndReportsTheImpact) {
  Ground().AddComponent<Contacts>();
  GameObject& crate = Box("crate", Vec3(0, 5, 0), Vec3(1));
  Rigidbody& rb = Body(crate, false, 10.0f);
  auto& hits = crate.AddComponent<Contacts>();
  StepOnce(25);  // 0.5 s of free fall: 1.2 m down
  // The closed formula gives 3.77 m; stepping can differ from it by about g·dt·t / 2 = 0.05 m,
  // which the tolerance covers.
  EXPECT_NEAR(crate.transform().position().y, 5.0f - 0.5f * 9.81f * 0.5f * 0.5f, 0.1f);
  EXPECT_NEAR(rb.velocity().y, -9.81f * 0.5f, 0.05f);
  StepOnce(100);
  // One call for the landing, although the crate then rests on the ground for the remaining steps.
  EXPECT_EQ(hits.collide["ground"], 1);
  // Landing from 4.5 m: about sqrt(2 g h) = 9.4 m/s.
  EXPECT_NEAR(hits.last.relativeSpeed, 9.4f, 0.4f);
  EXPECT_GT(hits.last.normal.y, 0.9f);  // from the ground up towards the crate
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(rb.speed(), 0.05f);
}

TEST_F(PhysicsTest, GravitySwitchAndDrag) {
  GameObject& a = Box("a", Vec3(0, 10, 0), Vec3(1));
  Rigidbody& floating = Body(a, false);
  floating.useGravity = false;
  GameObject& b = Box("b", Vec3(5, 10, 0), Vec3(1));
  Rigidbody& slowed = Body(b, false);
  slowed.useGravity = false;
  slowed.drag = 1.0f;
  slowed.SetVelocity(Vec3(10, 0, 0));
  StepOnce(50);
  EXPECT_EQ(a.transform().position(), Vec3(0, 10, 0));
  // Each step keeps 1 / (1 + drag·dt) of the speed.
  EXPECT_NEAR(slowed.velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheirBody) {
  GameObject* root;
  {
    // The scope holds back waking until the wheel is placed and its radius and the mass are set.
    Engine::ConstructionScope scope(engine);
    root = &engine.CreateObject("cart");
    root->transform().SetPosition(Vec3(0, 3, 0));
    GameObject& wheel = engine.CreateObject("wheel", root);
    wheel.transform().SetLocalPosition(Vec3(0, -1, 0));
    wheel.AddComponent<SphereCollider>().radius = 0.5f;
    root->AddComponent<Rigidbody>().mass = 5.0f;
  }
  Ground();
  StepOnce(150);
  // Resting on its child sphere: the body's origin ends 1.5 m up.
  EXPECT_NEAR(root->transform().position().y, 1.5f, 0.05f);
  // The wheel has no body of its own, so its collider must find the one on its parent.
  EXPECT_EQ(root->GetComponentInChildren<SphereCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, HeldBodyStaysExactlyStillAndIsReleasedWithoutAJolt) {
  Ground();
  GameObject& car = Box("car", Vec3(0, 0.6f, 0), Vec3(2, 1, 4));
  Rigidbody& rb = Body(car, false, 1200.0f);
  StepOnce(100);  // settled
  rb.SetKinematic(true);
  const Vec3 held = car.transform().position();
  const Quat heldRot = car.transform().rotation();
  // If this force were stored and applied on release, one step would give 1e5 / 1200 * 0.02 = 1.7
  // m/s, far over the limit checked below.
  rb.AddForce(Vec3(1e5f, 0, 0));  // ignored while held
  StepOnce(100);
  EXPECT_EQ(car.transform().position(), held);
  EXPECT_EQ(car.transform().rotation(), heldRot);
  rb.SetKinematic(false);
  float fastest = 0.0f;
  for (int i = 0; i < 50; ++i) {
    StepOnce();
    // The peak is kept rather than the final speed, since ground contact could damp a jolt before
    // the last step.
    fastest = std::max(fastest, rb.speed());
  }
  EXPECT_LT(fastest, 0.05f);
  EXPECT_LT(glm::length(car.transform().position() - held), 0.01f);
}

TEST_F(PhysicsTest, BadForcesNeverReachTheWorld) {
  GameObject& o = Box("crate", Vec3(0, 10, 0), Vec3(1));
  Rigidbody& rb = Body(o, false, 1000.0f);
  // Without gravity the velocity should stay exactly zero, so whatever gets through from the bad
  // calls shows up.
  rb.useGravity = false;
  StepOnce();
  rb.AddForce(Vec3(NAN, 0, 0));
  rb.AddTorque(Vec3(0, INFINITY, 0));
  rb.SetVelocity(Vec3(0, NAN, 0));
  StepOnce();
  EXPECT_EQ(rb.velocity(), Vec3(0));
  EXPECT_TRUE(std::isfinite(o.transform().position().x));
  EXPECT_TRUE(engine.log().Contains("Rigidbody on 'crate': force is not a number; ignored"));
  // Finite but huge, so it is clamped instead of ignored; the body ends at 200 m/s.
  rb.AddForce(Vec3(1e30f, 0, 0));
  StepOnce();
  // Clamped to the largest force: 1e7 N for one 0.02 s step on 1000 kg.
  EXPECT_NEAR(rb.velocity().x, Rigidbody::kMaxForce * 0.02f / 1000.0f, 0.01f);
}

TEST_F(PhysicsTest, CodeMovingADynamicBodyTeleportsIt) {
  GameObject& o = Box("crate", Vec3(0, 10, 0), Vec3(1));
  Rigidbody& rb = Body(o, false);
  StepOnce(10);
  o.transform().SetPosition(Vec3(30, 20, 0));
  StepOnce();
  EXPECT_NEAR(o.transform().position().x, 30.0f, 1e-4f);
  // Falling goes on during the step: after 11 steps the speed is about 2.2 m/s, or 0.04 m in one
  // step, within the tolerance.
  EXPECT_NEAR(o.transform().position().y, 20.0f, 0.1f);
  EXPECT_LT(rb.velocity().y, 0.0f);  // still falling: the speed is kept
}

// A seeded run repeats bit for bit: two worlds built alike end alike.
TEST(PhysicsRepeat, SameSceneSameResult) {
  // Each run has its own engine and draws from that engine's random source, so the two share no
  // state. The crates start above one another with small offsets, which makes them collide, and a
  // change in contact order would show in the exact comparison.
  auto run = [] {
    Engine e(Engine::Options{42, true});
    InstallPhysics(e);
    {
      Engine::ConstructionScope scope(e);
      e.CreateObject("ground").AddComponent<BoxCollider>().size = Vec3(50, 1, 50);
    }
    std::vector<GameObject*> crates;
    for (int i = 0; i < 12; ++i) {
      Engine::ConstructionScope scope(e);
      GameObject& c = e.CreateObject("crate");
      c.transform().SetPosition(Vec3(e.random().Range(-1.0f, 1.0f), 2.0f + i * 1.1f, e.random().Range(-1.0f, 1.0f)));
      c.transform().SetEulerAngles(Vec3(0, e.random().Range(0.0f, 90.0f), 0));
      c.AddComponent<BoxCollider>();
      c.AddComponent<Rigidbody>();
      crates.push_back(&c);
    }
    e.RunFrames(240);
    std::vector<float> out;
    for (GameObject* c : crates) {
      const Vec3 p = c->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  const auto a = run();
  const auto b = run();
  EXPECT_EQ(a, b);
}

TEST_F(PhysicsTest, RaysAndSpheresFindWhatTheMaskAllows) {
  Ground();
  GameObject& trig = Box("zone", Vec3(0, 5, 0), Vec3(2, 2, 2), true);
  (void)trig;
  GameObject& wall = Box("wall", Vec3(0, 2, 0), Vec3(2, 1, 2));
  wall.layer = 3;
  StepOnce();
  // Looking down from y = 10, the zone's top is at 6, the wall's at 2.5 and the ground's at 0.
  // Triggers are skipped by default, so the first hit is the wall at 7.5 m.
  const Vec3 from(0, 10, 0), down(0, -1, 0);

  auto hit = physics.Raycast(from, down, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "wall");
  EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
  EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);

  QueryOptions withTriggers;
  withTriggers.queryTriggers = true;
  EXPECT_EQ(physics.Raycast(from, down, 100.0f, withTriggers)->collider->gameObject().name, "zone");

  QueryOptions noWalls;
  // Every layer but 3, so the ray passes through the wall to the ground.
  noWalls.layerMask = ~(1 << 3);
  hit = physics.Raycast(from, down, 100.0f, noWalls);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name, "ground");
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);

  // The wall is 7.5 m away; the zone is within 5 m but is a trigger.
  EXPECT_FALSE(physics.Raycast(from, down, 5.0f));         // too short
  EXPECT_FALSE(physics.Raycast(from, Vec3(0), 5.0f));      // no direction
  EXPECT_FALSE(physics.Raycast(Vec3(NAN), down, 100.0f));  // bad origin

  // A 0.5 m sphere swept down beside the wall's edge still clips it.
  auto sphereHit = physics.SphereCast(Vec3(1.3f, 10, 0), 0.5f, down, 100.0f);
  // The wall ends at x = 1 and the sphere's centre is at 1.3, so the gap of 0.3 m is less than its
  // radius.
  ASSERT_TRUE(sphereHit);
  EXPECT_EQ(sphereHit->collider->gameObject().name, "wall");
  EXPECT_FALSE(physics.Raycast(Vec3(1.3f, 10, 0), down, 100.0f, noWalls)->collider->gameObject().name == "wall");
  EXPECT_NEAR(physics.GroundBelow(Vec3(10, 3, 10))->distance, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, MeshGroundCarriesBodiesAndAnswersRays) {
  {
    Engine::ConstructionScope scope(engine);
    GameObject& g = engine.CreateObject("road");
    auto& m = g.AddComponent<MeshCollider>();
    m.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    // Both triangles are wound so that their normals point up, towards the falling walker.
    m.indices = {0, 2, 1, 0, 3, 2};
  }
  {
    Engine::ConstructionScope scope(engine);
    GameObject& p = engine.CreateObject("walker");
    p.transform().SetPosition(Vec3(0, 3, 0));
    auto& cap = p.AddComponent<CapsuleCollider>();
    cap.radius = 0.3f;
    cap.height = 1.8f;
    // Frozen rotation keeps the capsule upright. Its height includes the round ends, so the centre
    // comes to rest at 1.8 / 2 = 0.9 m.
    p.AddComponent<Rigidbody>().constraints = kFreezeRotation;
  }
  StepOnce(150);
  EXPECT_NEAR(engine.Find("walker")->transform().position().y, 0.9f, 0.06f);
  EXPECT_NEAR(physics.GroundBelow(Vec3(5, 1, 5))->distance, 1.0f, 1e-3f);
}

TEST_F(PhysicsTest, BrokenShapesAreLeftOutWithALogLine) {
  {
    Engine::ConstructionScope scope(engine);
    GameObject& o = engine.CreateObject("junk");
    auto& m = o.AddComponent<MeshCollider>();
    m.vertices = {{0, 0, 0}};
    m.indices = {0, 1, 2};
    o.AddComponent<BoxCollider>().size = Vec3(-1, 1, 1);
  }
  // Each broken collider is left out on its own, as soon as the scope closes and without a step.
  EXPECT_EQ(physics.colliderCount(), 0);
  EXPECT_TRUE(engine.log().Contains("Collider on 'junk': mesh index out of range; the collider is left out"));
  EXPECT_TRUE(engine.log().Contains("Collider on 'junk': box size must be positive; the collider is left out"));
  // Mended and refreshed, it joins the world.
  auto* box = engine.Find("junk")->GetComponent<BoxCollider>();
  box->size = Vec3(1);
  // Changing the field alone does not reach the world; Refresh reads the shape again, and the ray
  // below finds it without a step. The mesh is still broken, so the count is 1.
  box->Refresh();
  EXPECT_EQ(physics.colliderCount(), 1);
  EXPECT_EQ(physics.Raycast(Vec3(0, 5, 0), -kUp, 10.0f)->collider, box);
}

}  // namespace
}  // namespace ks::test

namespace ks::test {
namespace {

// A spawner puts a car far from where it was made and its wheels push on it before the next
// step: the push must act about where the body now stands, not where the world last saw it.
TEST_F(PhysicsTest, ForcesOnABodyJustPlacedByCodeActAboutItsNewPose) {
  GameObject& crate = Box("crate", Vec3(0, 10, 0), Vec3(1));
  Rigidbody& rb = Body(crate, false, 10.0f);
  rb.useGravity = false;
  StepOnce();
  crate.transform().SetPosition(Vec3(300.0f, 10.0f, -200.0f));
  // The centre of mass follows the transform at once, before a step has carried the new pose into
  // the world.
  EXPECT_EQ(rb.worldCenterOfMass(), Vec3(300.0f, 10.0f, -200.0f));
  // Pushed through its centre, the crate must not turn. Measured from the old pose, the lever arm
  // would be about 360 m and the torque about 36000 N·m.
  rb.AddForceAtPosition(Vec3(0.0f, 100.0f, 0.0f), crate.transform().position());
  EXPECT_NEAR(glm::length(rb.GetPointVelocity(Vec3(300.0f, 10.0f, -199.0f))), 0.0f, 1e-4f);
  StepOnce();
  EXPECT_LT(glm::length(rb.angularVelocity()), 1e-3f);
  // 100 N on 10 kg for one step gives 0.2 m/s, so the push is applied once and in full.
  EXPECT_NEAR(rb.velocity().y, 100.0f / 10.0f * Time::kFixedDeltaTime, 1e-3f);
}

}  // namespace
}  // namespace ks::test
