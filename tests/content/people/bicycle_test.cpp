/*
 * Builds a cyclist for two looks of different height and measures, in world space, whether rider
 * and bicycle fit together. Each look gets its own engine, which runs a few frames so that the
 * sitting pose is applied before bones and mesh vertices are read. The two helpers take those
 * readings from the object tree, and the engine's log must still be empty afterwards.
 */
#include "content/people/bicycle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks::test {
namespace {

// Searches depth first below the root, never testing the root itself; null means no match.
Transform* Find(Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform& c = root.GetChild(i);
    if (c.gameObject().name == name) return &c;
    if (Transform* t = Find(c, name)) return t;
  }
  return nullptr;
}

// Without any vertices this returns the largest float.
float Lowest(GameObject& o) {
  std::vector<MeshRenderer*> renderers;
  o.GetComponentsInChildren(renderers);
  float lo = std::numeric_limits<float>::max();
  for (MeshRenderer* r : renderers)
    for (const Vec3& p : r->mesh->positions) lo = std::min(lo, r->transform().TransformPoint(p).y);
  return lo;
}

TEST(BicycleTest, TheRiderSitsOnTheSaddleWithHandsForwardAndTheWheelsOnTheGround) {
  for (const PersonLook& look : {PersonLooks()[1], PersonLooks()[4]}) {  // a short rider and a tall one
    SCOPED_TRACE(look.height);
    Engine engine;
    GameObject& cyclist = BuildCyclist(engine, look, Vec4(0.8f, 0.2f, 0.2f, 1.0f), nullptr);
    engine.RunFrames(5);
    GameObject& bike = cyclist.transform().Find("Bicycle")->gameObject();
    GameObject& rider = cyclist.transform().Find("Person")->gameObject();
    EXPECT_NEAR(Lowest(bike), 0.0f, 0.01f) << "tyres on the ground";
    EXPECT_EQ(rider.GetComponent<Animator>()->currentState(), "sit");
    const float hips = Find(rider.transform(), "Hips")->position().y;
    EXPECT_GT(hips, 0.93f) << "above the saddle";
    EXPECT_LT(hips, 1.2f) << "and on it";
    EXPECT_GT(Lowest(rider), 0.2f) << "feet off the ground";
    const Vec3 shoulder = Find(rider.transform(), "RightUpperArm")->position();
    const Vec3 elbow = Find(rider.transform(), "RightLowerArm")->position();
    EXPECT_GT(elbow.z, shoulder.z + 0.1f) << "arms reach forward to the handlebar";
    EXPECT_TRUE(engine.log().entries().empty());
  }
}

}  // namespace
}  // namespace ks::test
