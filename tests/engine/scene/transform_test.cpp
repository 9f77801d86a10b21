#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "support/expect_near.h"

namespace ks {
namespace {

using test::ExpectNear;

TEST(Transform, ChildFollowsParentPose) {
  Engine e;
  GameObject& car = e.CreateObject("car");
  GameObject& door = e.CreateObject("door", &car);
  car.transform().SetPosition({10, 0, 5});
  car.transform().SetEulerAngles({0, 90, 0});
  // The 90° yaw turns the car's forward onto +x, so 2 ahead and 1 up from (10, 0, 5) is (12, 1,
  // 5).
  door.transform().SetLocalPosition({0, 1, 2});  // two metres ahead of the car
  ExpectNear(door.transform().position(), {12, 1, 5});
  ExpectNear(door.transform().forward(), kRight);
  ExpectNear(car.transform().InverseTransformPoint({12, 1, 5}), {0, 1, 2});
  ExpectNear(car.transform().TransformDirection(kForward), kRight);
}

TEST(Transform, ReparentKeepsWorldPoseUnlessAskedNotTo) {
  Engine e;
  GameObject& a = e.CreateObject("a");
  GameObject& b = e.CreateObject("b");
  GameObject& item = e.CreateObject("item");
  a.transform().SetPosition({5, 0, 0});
  a.transform().SetLocalScale({2, 2, 2});
  item.transform().SetPosition({1, 2, 3});
  item.transform().SetParent(&a.transform());
  ExpectNear(item.transform().position(), {1, 2, 3});
  // World (1, 2, 3) less the parent's (5, 0, 0) is (-4, 2, 3), halved by the parent's scale of 2.
  ExpectNear(item.transform().localPosition(), {-2, 1, 1.5f});
  // Passing false keeps the local numbers instead of the world pose.
  item.transform().SetParent(&b.transform(), false);
  ExpectNear(item.transform().localPosition(), {-2, 1, 1.5f});
  EXPECT_EQ(b.transform().childCount(), 1);
  EXPECT_EQ(a.transform().childCount(), 0);
}

TEST(Transform, ChildrenKeepTheirOrder) {
  Engine e;
  GameObject& root = e.CreateObject("root");
  for (const char* n : {"a", "b", "c"}) e.CreateObject(n, &root);
  Transform& t = root.transform();
  EXPECT_EQ(t.GetChild(1).gameObject().name, "b");
  // The order goes from a, b, c to c, a, b.
  t.GetChild(2).SetSiblingIndex(0);
  EXPECT_EQ(t.GetChild(0).gameObject().name, "c");
  t.GetChild(0).SetAsLastSibling();
  EXPECT_EQ(t.GetChild(2).gameObject().name, "c");
  EXPECT_EQ(t.Find("b"), &t.GetChild(1));
  EXPECT_EQ(t.Find("zz"), nullptr);
  // A root placed under its own child would form a cycle, so the call must throw.
  EXPECT_THROW(root.transform().SetParent(&t.GetChild(0)), std::logic_error);
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
  Engine e;
  Transform& cam = e.CreateObject("cam").transform();
  cam.SetPosition({0, 10, 0});
  cam.LookAt(Vec3{10, 10, 10});
  // The target is 10 along x and 10 along z at equal height, hence a yaw of 45°.
  ExpectNear(cam.forward(), glm::normalize(Vec3(1, 0, 1)));
  EXPECT_NEAR(cam.eulerAngles().y, 45.0f, 1e-3f);
}

TEST(Transform, HidingAParentHidesTheTreeButKeepsActiveSelf) {
  Engine e;
  GameObject& p = e.CreateObject("p");
  GameObject& c = e.CreateObject("c", &p);
  p.SetActive(false);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  c.transform().SetParent(nullptr);  // out from under the hidden parent
  EXPECT_TRUE(c.activeInHierarchy());
}

}  // namespace
}  // namespace ks
