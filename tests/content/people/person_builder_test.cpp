/*
 * Builds people from fixed and random looks and checks the finished object tree: the bones and
 * their parents, the overall size, the simpler far meshes, and how the animator moves the limbs.
 * The table of bones is the shared reference, used both to look for each bone and to count the
 * renderers. Positions are read in world space through the two helpers below. Tests that build
 * several people in one engine destroy each one and step a frame before building the next.
 */
#include "content/people/person_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/render/draw_reach.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks::test {
namespace {

// Every bone the "Person" controller poses, with the bone it hangs from.
const std::map<std::string, std::string> kBones = {{"Hips", "Person"},
                                                   {"Spine", "Hips"},
                                                   {"Head", "Spine"},
                                                   {"LeftUpperArm", "Spine"},
                                                   {"LeftLowerArm", "LeftUpperArm"},
                                                   {"RightUpperArm", "Spine"},
                                                   {"RightLowerArm", "RightUpperArm"},
                                                   {"LeftUpperLeg", "Hips"},
                                                   {"LeftLowerLeg", "LeftUpperLeg"},
                                                   {"RightUpperLeg", "Hips"},
                                                   {"RightLowerLeg", "RightUpperLeg"}};

// Returns the first match at any depth, going down each branch before the next, or null. The
// root's own name is not tested.
Transform* Find(Transform& root, const std::string& name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform& c = root.GetChild(i);
    if (c.gameObject().name == name) return &c;
    if (Transform* t = Find(c, name)) return t;
  }
  return nullptr;
}

// Lowest and highest world y of every mesh vertex under `root`.
std::pair<float, float> Extent(GameObject& root) {
  std::vector<MeshRenderer*> renderers;
  root.GetComponentsInChildren(renderers);
  // Both limits start at the wrong extreme, so the first vertex replaces them both. Without
  // vertices the low limit stays above the high one.
  float lo = std::numeric_limits<float>::max(), hi = -lo;
  for (MeshRenderer* r : renderers)
    for (const Vec3& p : r->mesh->positions) {
      const float y = r->transform().TransformPoint(p).y;
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
  return {lo, hi};
}

TEST(PersonBuilderTest, EveryLookHasTheRigTheControllerPosesAndStandsOnItsFeetAtItsHeight) {
  Engine engine;
  ASSERT_GE(PersonLooks().size(), 9u) << "the passenger templates need nine looks";
  for (const PersonLook& look : PersonLooks()) {
    SCOPED_TRACE(std::to_string(look.height) + (look.female ? " woman" : " man"));
    GameObject& person = BuildPerson(engine, look, nullptr);
    EXPECT_EQ(person.name, "Person");
    for (const auto& [bone, parent] : kBones) {
      Transform* t = Find(person.transform(), bone);
      ASSERT_NE(t, nullptr) << bone;
      // The search accepts a bone at any depth, so this check is what pins it to the right place
      // in the skeleton.
      EXPECT_EQ(t->parent()->gameObject().name, parent) << bone;
      // Clips set rotations outright, so the bones are built unrotated: standing (idle1), every
      // limb hangs within a few degrees of straight.
      EXPECT_LT(Angle(t->localRotation() * -kUp, -kUp), 10.0f) << bone;
      EXPECT_NE(t->gameObject().GetComponent<MeshRenderer>(), nullptr) << bone << " has a mesh";
    }
    // Left is -X.
    EXPECT_LT(Find(person.transform(), "LeftUpperArm")->position().x, 0.0f);
    EXPECT_GT(Find(person.transform(), "RightUpperLeg")->position().x, 0.0f);
    const auto [lo, hi] = Extent(person);
    EXPECT_NEAR(lo, 0.0f, 0.02f) << "soles on the ground";
    EXPECT_NEAR(hi, look.height, 0.08f);
    const Animator* animator = person.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller().name, "Person");
    EXPECT_TRUE(engine.log().entries().empty()) << engine.log().entries().front().text;
    engine.Destroy(person);
    engine.Step(1.0 / 60.0);
  }
}

TEST(PersonBuilderTest, EveryBoneHasAPlainerFarMeshOfTheSameShapeAndColours) {
  Engine engine;
  for (const PersonLook& look : {PersonLooks()[0], PersonLooks()[1], PersonLooks()[3]}) {
    GameObject& person = BuildPerson(engine, look, nullptr);
    std::vector<MeshRenderer*> renderers;
    person.GetComponentsInChildren(renderers);
    // One renderer for each of the eleven bones, so no mesh hangs on an extra object and the
    // triangle totals below cover the whole person.
    ASSERT_EQ(renderers.size(), kBones.size());
    size_t nearTriangles = 0, farTriangles = 0;
    for (const MeshRenderer* r : renderers) {
      const std::string& bone = r->gameObject().name;
      ASSERT_NE(r->lodMesh, nullptr) << bone;
      EXPECT_EQ(r->detail, DrawDetail::Figure) << bone;
      nearTriangles += r->mesh->indices.size() / 3;
      farTriangles += r->lodMesh->indices.size() / 3;
      // Fewer sides cut corners off the turned parts: never out of the near mesh's box, and
      // still most of it.
      const Bounds n = r->mesh->bounds(), f = r->lodMesh->bounds();
      // Checked on each axis by itself. If the near mesh extends 0.10 from its centre, the far one
      // must extend more than 0.07 and may not stick out on either side beyond the small
      // tolerance.
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(f.min()[axis], n.min()[axis] - 1e-4f) << bone << " axis " << axis;
        EXPECT_LE(f.max()[axis], n.max()[axis] + 1e-4f) << bone << " axis " << axis;
        EXPECT_GT(f.extents[axis], n.extents[axis] * 0.7f) << bone << " axis " << axis;
      }
      // The colours are stored as vectors of three floats because those have an ordering that a
      // set can use. Alpha is left out of the comparison.
      const std::set<std::vector<float>> nearColours = [&] {
        std::set<std::vector<float>> c;
        for (const Vec4& v : r->mesh->colors) c.insert({v.r, v.g, v.b});
        return c;
      }();
      for (const Vec4& v : r->lodMesh->colors)
        EXPECT_TRUE(nearColours.count({v.r, v.g, v.b})) << bone << ": a far colour the near mesh does not have";
    }
    // Multiplying both sides keeps this in whole numbers. With 1000 near triangles, 599 far ones
    // pass (5990 against 6000) and 600 fail. The totals are for the whole person, so a single bone
    // may save less.
    EXPECT_LT(farTriangles * 10, nearTriangles * 6) << "the far person is at most 60% of the triangles";
    engine.Destroy(person);
    engine.Step(1.0 / 60.0);
  }
}

TEST(PersonBuilderTest, LooksAreAllDifferentAndRandomOnesStayInThePalette) {
  const auto& looks = PersonLooks();
  // Joins a few traits into one string for comparison. Height is not among them, so two looks that
  // differ only in height count as the same.
  auto key = [](const PersonLook& l) {
    return std::to_string(l.female) + std::to_string(int(l.hair)) + std::to_string(l.skirt) +
           std::to_string(l.shirt.r) + std::to_string(l.shirt.g) + std::to_string(l.legs.b) + std::to_string(l.skin.r);
  };
  std::set<std::string> seen;
  int women = 0;
  for (const auto& l : looks) {
    seen.insert(key(l));
    women += l.female ? 1 : 0;
  }
  EXPECT_EQ(seen.size(), looks.size());
  // With nine looks, this and the next check allow three to six women, so both sexes have at least
  // three looks.
  EXPECT_GT(women, 2);
  EXPECT_LT(women, static_cast<int>(looks.size()) - 2);

  // Both generators start from the same seed and are drawn from once per pass, so they stay in
  // step only while a look depends on nothing but the generator it is given.
  Random a(7), b(7);
  std::set<std::string> randomKeys;
  for (int i = 0; i < 200; ++i) {
    const PersonLook l = RandomLook(a);
    EXPECT_EQ(key(l), key(RandomLook(b))) << "the same seed dresses the same crowd";
    EXPECT_GE(l.height, 1.55f);
    EXPECT_LE(l.height, 1.92f);
    // A skirt implies a woman; a woman without one is fine.
    EXPECT_TRUE(l.female || !l.skirt);
    randomKeys.insert(key(l));
  }
  EXPECT_GT(randomKeys.size(), 100u) << "a crowd, not a troupe of twins";
}

TEST(PersonBuilderTest, WalkingSwingsTheLegsBothWaysAndWavingRaisesTheArm) {
  Engine engine;
  GameObject& person = BuildPerson(engine, PersonLooks()[0], nullptr);
  Animator* animator = person.GetComponent<Animator>();
  Transform* leg = Find(person.transform(), "LeftUpperLeg");
  // A lower leg's origin is where it joins the upper leg, so the position followed here is the
  // knee's, not the sole's.
  Transform* foot = Find(person.transform(), "LeftLowerLeg");
  engine.RunFrames(10);
  EXPECT_EQ(animator->currentState(), "idle1");
  // Taken while standing idle, before the walk starts, as the zero point for both swings.
  const float restZ = foot->position().z;
  animator->SetBool("walk", true);
  float forward = -1e9f, back = 1e9f;
  // Ninety steps are one and a half seconds, and the extremes are gathered over all of them
  // because a single frame could catch the leg anywhere in its stride.
  for (int f = 0; f < 90; ++f) {
    engine.Step(1.0 / 60.0);
    forward = std::max(forward, foot->position().z);
    back = std::min(back, foot->position().z);
  }
  EXPECT_EQ(animator->currentState(), "walk");
  EXPECT_GT(forward - restZ, 0.1f) << "the knee swings ahead (+Z)";
  EXPECT_LT(back - restZ, -0.1f) << "and behind";
  // Read after the last walking frame, this shows that the upper leg itself is turned and not just
  // carried along.
  EXPECT_NE(leg->localRotation(), Quat(1, 0, 0, 0));
  animator->SetBool("walk", false);
  animator->Play("Wave");
  engine.RunFrames(30);
  EXPECT_GT(Find(person.transform(), "RightLowerArm")->position().y, Find(person.transform(), "Head")->position().y)
      << "waving lifts the elbow over the neck";
}

}  // namespace
}  // namespace ks::test
