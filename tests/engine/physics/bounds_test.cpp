#include <gtest/gtest.h>

#include <string>

#include "physics_fixture.h"

namespace ks::test {
namespace {

// A step works out the bounds only of what moved: the ground, a post and a parked van are left
// as they are while a crate (a dynamic body, handed its bounds every step) sits on the ground.
class StillWorldTest : public PhysicsTest {
 protected:
  StillWorldTest() {
    Ground();
    post = &Box("post", Vec3(0, 1, 0), Vec3(1, 2, 1));
    van = &Box("van", Vec3(10, 1, 0), Vec3(2, 2, 4));
    vanBody = &Body(*van, true);
    GameObject& crate = Box("crate", Vec3(-10, 0.5f, 0), Vec3(1, 1, 1));
    Body(crate, false);
    StepOnce(10);
  }
  int BoundsUpdated() const { return physics.lastStepStats().boundsUpdated; }
  std::string HitAt(float x, float z = 0.0f) {
    auto hit = physics.Raycast(Vec3(x, 10, z), Vec3(0, -1, 0), 9.5f);
    return hit ? hit->collider->gameObject().name : std::string("-");
  }

 public:
  GameObject* post = nullptr;
  GameObject* van = nullptr;
  Rigidbody* vanBody = nullptr;
};

TEST_F(StillWorldTest, WhatStandsStillIsNotWorkedOutAgain) {
  EXPECT_EQ(BoundsUpdated(), 1);  // the crate alone
  StepOnce(50);
  EXPECT_EQ(BoundsUpdated(), 1);
  EXPECT_EQ(HitAt(0), "post");
  EXPECT_EQ(HitAt(10), "van");
}

struct MoveCase {
  const char* what;
  void (*move)(StillWorldTest&);
  int bounds;        // worked out in the next step
  Vec3 at;           // where a ray looks afterwards
  const char* seen;  // and what it finds there
  friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }
};

class MovedByCode : public StillWorldTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedByCode, IsWorkedOutInTheNextStepAndFoundThere) {
  const MoveCase& c = GetParam();
  c.move(*this);
  StepOnce();
  EXPECT_EQ(BoundsUpdated(), c.bounds);
  EXPECT_EQ(HitAt(c.at.x, c.at.z), c.seen);
  StepOnce();
  EXPECT_EQ(BoundsUpdated(), 1);  // left alone again where it now stands
  EXPECT_EQ(HitAt(c.at.x, c.at.z), c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, MovedByCode,
    ::testing::Values(
        MoveCase{"StaticByTransform", [](StillWorldTest& t) { t.post->transform().SetPosition(Vec3(20, 1, 20)); }, 2,
                 Vec3(20, 0, 20), "post"},
        MoveCase{"KinematicByTransform", [](StillWorldTest& t) { t.van->transform().SetPosition(Vec3(40, 1, 20)); }, 2,
                 Vec3(40, 0, 20), "van"},
        MoveCase{"KinematicByMovePosition", [](StillWorldTest& t) { t.vanBody->MovePosition(Vec3(40, 1, 20)); }, 2,
                 Vec3(40, 0, 20), "van"},
        // Placed where it already is: nothing to work out.
        MoveCase{"KinematicMovedOntoItself", [](StillWorldTest& t) { t.vanBody->MovePosition(Vec3(10, 1, 0)); }, 1,
                 Vec3(10, 0, 0), "van"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(StillWorldTest, ObjectsAtRestStillMeetWhatComesToThem) {
  // A box dropped onto the van after it has stood still for a long time lands on it.
  StepOnce(100);
  GameObject& box = Box("box", Vec3(10, 4, 0), Vec3(1, 1, 1));
  Contacts& heard = box.AddComponent<Contacts>();
  Body(box, false);
  StepOnce(100);
  EXPECT_EQ(heard.collide["van"], 1);
  EXPECT_NEAR(box.transform().position().y, 2.5f, 0.05f);

  // A volume standing still around the post hears it on every step.
  GameObject& zone = Box("zone", Vec3(0, 1, 0), Vec3(3, 3, 3), true);
  Body(zone, true);
  Contacts& zoneHeard = zone.AddComponent<Contacts>();
  StepOnce(30);
  EXPECT_EQ(zoneHeard.enter["post"], 1);
  EXPECT_EQ(zoneHeard.stay["post"], 30);
  EXPECT_EQ(BoundsUpdated(), 2);  // the two dynamic bodies; the volume is left alone with the rest
}

TEST_F(StillWorldTest, ObjectsAtRestLeaveAndReturnCleanly) {
  StepOnce(20);
  post->SetActive(false);
  van->SetActive(false);
  StepOnce(3);
  EXPECT_EQ(HitAt(0), "-");
  EXPECT_EQ(HitAt(10), "-");
  van->SetActive(true);
  post->SetActive(true);
  van->layer = 3;  // every object is entered again for the new layer
  StepOnce(3);
  EXPECT_EQ(HitAt(0), "post");
  EXPECT_EQ(HitAt(10), "van");
  EXPECT_EQ(BoundsUpdated(), 1);
}

}  // namespace
}  // namespace ks::test
