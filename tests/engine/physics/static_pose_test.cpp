#include <gtest/gtest.h>

#include "engine/physics/physics_fixture.h"

namespace ks {
namespace {

using test::PhysicsTest;

// Colliders without a body are kept where their object is: the world learns of a move at the
// next step, however it came about, and a collider left alone stays found where it is.
TEST_F(PhysicsTest, StaticCollidersFollowEveryKindOfMove) {
  GameObject& post = Box("post", Vec3(0, 1, 0), Vec3(1, 2, 1));
  GameObject& holder = engine.CreateObject("holder");
  GameObject& sign = Box("sign", Vec3(20, 1, 0), Vec3(1, 2, 1));
  sign.transform().SetParent(&holder.transform());
  StepOnce(5);
  const Vec3 down(0, -1, 0);
  auto hitAt = [&](float x) {
    auto hit = physics.Raycast(Vec3(x, 10, 0), down, 20.0f);
    return hit ? hit->collider->gameObject().name : std::string("-");
  };
  EXPECT_EQ(hitAt(0), "post");
  EXPECT_EQ(hitAt(20), "sign");

  post.transform().SetPosition(Vec3(5, 1, 0));     // its own transform
  holder.transform().SetPosition(Vec3(10, 0, 0));  // a parent above it
  StepOnce();
  EXPECT_EQ(hitAt(0), "-");
  EXPECT_EQ(hitAt(5), "post");
  EXPECT_EQ(hitAt(20), "-");
  EXPECT_EQ(hitAt(30), "sign");

  post.GetComponent<BoxCollider>()->center = Vec3(0, 0, 3);  // the shape's centre alone
  StepOnce();
  EXPECT_EQ(hitAt(5), "-");
  EXPECT_EQ(physics.Raycast(Vec3(5, 10, 3), down, 20.0f)->collider->gameObject().name, "post");

  StepOnce(100);  // standing still for a while changes nothing
  EXPECT_EQ(hitAt(30), "sign");
  EXPECT_EQ(physics.Raycast(Vec3(5, 10, 3), down, 20.0f)->collider->gameObject().name, "post");
}

TEST_F(PhysicsTest, ABodyFallsOntoAStaticThatWasMovedUnderIt) {
  GameObject& shelf = Box("shelf", Vec3(50, 0, 0), Vec3(4, 1, 4));
  GameObject& crate = Box("crate", Vec3(0, 3, 0), Vec3(1, 1, 1));
  test::Contacts& heard = crate.AddComponent<test::Contacts>();
  Body(crate, false);
  StepOnce();
  shelf.transform().SetPosition(Vec3(0, 0, 0));
  StepOnce(100);
  EXPECT_EQ(heard.collide["shelf"], 1);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace ks
