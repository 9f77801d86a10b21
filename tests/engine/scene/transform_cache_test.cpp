/*
 * Checks that cached world poses match what the local values say after changes above them. The
 * expected pose is recomputed through the chain of parents for each comparison, without the cache.
 * A chain whose caches are filled is put through one change per table case, then read again in
 * full. Two further tests cover a parent read only by position, and a version number that must
 * stay put while nothing changes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "support/expect_near.h"

namespace ks {
namespace {

using test::ExpectNear;

// The world matrix worked out from the local values alone, ignoring whatever is cached.
Mat4 FromLocals(const Transform& t) {
  // Scale applies first, then rotation, then translation, with the parent's matrix on the left.
  // The comparisons are exact, so the cached path must multiply in this order too: another
  // grouping could differ in the last bits.
  const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                     glm::scale(Mat4(1.0f), t.localScale());
  return t.parent() ? FromLocals(*t.parent()) * local : local;
}
Quat RotationFromLocals(const Transform& t) {
  return t.parent() ? RotationFromLocals(*t.parent()) * t.localRotation() : t.localRotation();
}
// Multiplies axis by axis and ignores rotation, so it cannot express the shear that a rotated
// child of an unevenly scaled parent gets.
Vec3 ScaleFromLocals(const Transform& t) {
  return t.parent() ? ScaleFromLocals(*t.parent()) * t.localScale() : t.localScale();
}

void ExpectFresh(const Transform& t) {
  const Mat4 expected = FromLocals(t);
  EXPECT_EQ(t.localToWorldMatrix(), expected);
  const Vec3 lp = t.localPosition();
  EXPECT_EQ(t.position(), t.parent() ? Vec3(FromLocals(*t.parent()) * Vec4(lp, 1.0f)) : lp);
  const Quat q = t.rotation(), r = RotationFromLocals(t);
  EXPECT_EQ(q, r);
  EXPECT_EQ(t.lossyScale(), ScaleFromLocals(t));
  // The round trip goes through an inverse and rounds, hence a tolerance where the other
  // comparisons are exact. No scale may be zero, or there would be no inverse.
  ExpectNear(t.InverseTransformPoint(t.TransformPoint(Vec3(1, 2, 3))), Vec3(1, 2, 3), 1e-3f);
  EXPECT_EQ(t.worldToLocalMatrix(), glm::inverse(expected));
}

// A chain of four under a root, plus a bystander root, every pose read once so all is cached.
struct Chain {
  // Members are initialised in order, so the engine comes first and each parent before its child.
  Engine e;
  GameObject& root = e.CreateObject("root");
  GameObject& arm = e.CreateObject("arm", &root);
  GameObject& hand = e.CreateObject("hand", &arm);
  GameObject& finger = e.CreateObject("finger", &hand);
  GameObject& other = e.CreateObject("other");
  Chain() {
    root.transform().SetPosition({3, 0, -2});
    root.transform().SetEulerAngles({0, 30, 0});
    arm.transform().SetLocalPosition({0, 1, 0});
    arm.transform().SetLocalScale({2, 2, 2});
    hand.transform().SetLocalPosition({0.5f, 0, 0});
    hand.transform().SetLocalEulerAngles({10, 0, 45});
    finger.transform().SetLocalPosition({0, 0, 0.2f});
    other.transform().SetPosition({-5, 1, 7});
    // Fills the caches. Were they empty, a change that failed to mark them stale would go unseen,
    // as the pose would be worked out fresh anyway.
    for (GameObject* o : {&root, &arm, &hand, &finger, &other}) ExpectFresh(o->transform());
  }
};

struct Change {
  // Doubles as the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string what;
  std::function<void(Chain&)> apply;
  friend void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }
};

class TransformCache : public ::testing::TestWithParam<Change> {};

TEST_P(TransformCache, EveryChangeAboveReachesTheCachedPoseBelow) {
  Chain c;
  // Taken once the caches are filled; the second reading comes before any pose is read again, so
  // the change alone must alter the version.
  const uint32_t before = c.finger.transform().worldVersion();
  GetParam().apply(c);
  EXPECT_NE(c.finger.transform().worldVersion(), before) << GetParam().what;
  for (GameObject* o : {&c.root, &c.arm, &c.hand, &c.finger, &c.other}) ExpectFresh(o->transform());
}

// Each case changes something at or above the hand, so the finger must hear of it. SetParent keeps
// the world pose unless its last argument is false; when it is kept the finger hardly moves, yet
// its version must change.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCache,
    ::testing::Values(Change{"RootLocalPosition",
                             [](Chain& c) {
                               c.root.transform().SetLocalPosition({1, 2, 3});
                             }},
                      Change{"RootLocalRotation",
                             [](Chain& c) {
                               c.root.transform().SetLocalEulerAngles({0, -60, 5});
                             }},
                      Change{"ArmLocalScale",
                             [](Chain& c) {
                               c.arm.transform().SetLocalScale({1, 3, 1});
                             }},
                      Change{"ArmWorldPosition",
                             [](Chain& c) {
                               c.arm.transform().SetPosition({0, 4, 0});
                             }},
                      Change{"HandWorldRotation",
                             [](Chain& c) {
                               c.hand.transform().SetEulerAngles({0, 0, 90});
                             }},
                      Change{"HandPositionAndRotation",
                             [](Chain& c) {
                               c.hand.transform().SetLocalPositionAndRotation({1, 1, 1}, Euler({0, 20, 0}));
                             }},
                      Change{"RootTranslate",
                             [](Chain& c) {
                               c.root.transform().Translate({0, 0, 5});
                             }},
                      Change{"ArmRotateLocal",
                             [](Chain& c) {
                               c.arm.transform().Rotate({15, 0, 0});
                             }},
                      Change{"ArmRotateWorld",
                             [](Chain& c) {
                               c.arm.transform().Rotate({0, 15, 0}, true);
                             }},
                      Change{"RootLookAt", [](Chain& c) { c.root.transform().LookAt(Vec3(10, 0, 10)); }},
                      Change{"HandMovedUnderOtherKeepingLocals",
                             [](Chain& c) { c.hand.transform().SetParent(&c.other.transform(), false); }},
                      Change{"ArmMovedUnderOtherKeepingWorld",
                             [](Chain& c) { c.arm.transform().SetParent(&c.other.transform()); }},
                      Change{"ArmToTheSceneRoot", [](Chain& c) { c.arm.transform().SetParent(nullptr, false); }}),
    [](const auto& info) { return info.param.what; });

TEST(TransformCacheEdges, AnObjectReadOnlyByPositionStillHearsOfItsParentsMoves) {
  // The middle object is only asked for its position, which leaves its own cache untouched;
  // a change above must still reach what hangs below it.
  Engine e;
  GameObject& root = e.CreateObject("root");
  GameObject& mid = e.CreateObject("mid", &root);
  GameObject& leaf = e.CreateObject("leaf", &mid);
  mid.transform().SetLocalPosition({0, 0, 1});
  leaf.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(leaf.transform().position(), {0, 0, 2});
  root.transform().SetPosition({5, 0, 0});
  // Reads only mid, so leaf is still out of date when the next change arrives.
  ExpectNear(mid.transform().position(), {5, 0, 1});
  // A quarter turn about Y takes +z to +x: leaf's offset (0, 0, 2) becomes (2, 0, 0), and with the
  // root at x = 5 it lies at x = 7.
  root.transform().SetEulerAngles({0, 90, 0});
  ExpectNear(leaf.transform().position(), {7, 0, 0});
  ExpectFresh(leaf.transform());
  mid.transform().SetLocalScale({3, 3, 3});
  // mid now sits 1 along x and its scale stretches leaf's offset of 1 to 3, so leaf ends at 1 + 3
  // = 4.
  root.transform().SetPosition({0, 0, 0});
  ExpectNear(leaf.transform().position(), {4, 0, 0});
  ExpectFresh(leaf.transform());
}

TEST(TransformCacheEdges, VersionStandsWhileNothingChanges) {
  Engine e;
  GameObject& root = e.CreateObject("root");
  GameObject& child = e.CreateObject("child", &root);
  root.transform().SetPosition({1, 2, 3});
  (void)child.transform().position();
  const uint32_t v = child.transform().worldVersion();
  root.transform().SetPosition({1, 2, 3});  // the same place to the bit
  child.transform().SetLocalRotation(child.transform().localRotation());
  (void)child.transform().rotation();
  EXPECT_EQ(child.transform().worldVersion(), v);
  GameObject& sibling = e.CreateObject("sibling", &root);
  sibling.transform().SetLocalPosition({4, 0, 0});  // a sibling's move is not this one's
  EXPECT_EQ(child.transform().worldVersion(), v);
  // The child need not move for this: its world matrix takes in the parent's scale, so its version
  // must change.
  root.transform().SetLocalScale({2, 1, 1});
  EXPECT_NE(child.transform().worldVersion(), v);
}

}  // namespace
}  // namespace ks
