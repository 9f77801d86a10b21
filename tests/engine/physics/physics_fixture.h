#pragma once
// A small world for physics tests: an engine with physics, helpers that make bodies and volumes,
// and a component that counts the calls it receives.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"

namespace ks::test {

// Counts trigger and collision calls, by the other collider's object name.
class Contacts : public Component {
 public:
  void OnTriggerEnter(Collider& c) override { ++enter[c.gameObject().name]; }
  void OnTriggerStay(Collider& c) override { ++stay[c.gameObject().name]; }
  void OnTriggerExit(Collider& c) override { ++exit[c.gameObject().name]; }
  void OnCollisionEnter(const Collision& c) override {
    ++collide[c.collider->gameObject().name];
    last = c;
  }
  int Total() const {
    int n = 0;
    for (const auto* m : {&enter, &stay, &exit, &collide})
      for (const auto& [k, v] : *m) n += v;
    return n;
  }
  std::map<std::string, int> enter, stay, exit, collide;
  Collision last;
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : physics(InstallPhysics(engine)) {}

  // One frame that holds exactly one physics step.
  void StepOnce(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(Time::kFixedDeltaTime);
  }

  // Shape fields are read when a collider wakes, so they are set inside a construction scope.
  GameObject& Box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
    Engine::ConstructionScope scope(engine);
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(at);
    auto& b = o.AddComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return o;
  }
  Rigidbody& Body(GameObject& o, bool kinematic, float mass = 1.0f) {
    auto& rb = o.AddComponent<Rigidbody>();
    rb.mass = mass;
    rb.SetKinematic(kinematic);
    return rb;
  }
  GameObject& Ground() { return Box("ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200)); }

  Engine engine;
  Physics& physics;
};

}  // namespace ks::test
