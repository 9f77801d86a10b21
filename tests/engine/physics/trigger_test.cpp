#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace ks::test {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A static trigger volume "zone" at the origin and a kinematic "car" box well outside it.
  TriggerTest() {
    GameObject& z = Box("zone", Vec3(0), Vec3(4, 2, 4), true);
    zone = &z.AddComponent<Contacts>();
    zoneObject = &z;
    GameObject& c = Box("car", Vec3(20, 0, 0), Vec3(2, 1, 4));
    carBody = &Body(c, true);
    car = &c.AddComponent<Contacts>();
    carObject = &c;
    StepOnce();
  }
  void MoveCarTo(Vec3 p) { carObject->transform().SetPosition(p); }

  Contacts* zone = nullptr;
  Contacts* car = nullptr;
  GameObject* zoneObject = nullptr;
  GameObject* carObject = nullptr;
  Rigidbody* carBody = nullptr;
};

TEST_F(TriggerTest, EnterOnceStayEveryStepExitOnParting) {
  EXPECT_EQ(zone->Total(), 0);
  MoveCarTo(Vec3(0));
  StepOnce(20);
  // Stay comes on every overlapping step, the step of the Enter included: 20 steps, 20 stays.
  EXPECT_EQ(zone->enter["car"], 1);
  EXPECT_EQ(zone->stay["car"], 20);
  EXPECT_EQ(zone->exit["car"], 0);
  EXPECT_EQ(car->enter["zone"], 1);
  EXPECT_EQ(car->stay["zone"], 20);

  MoveCarTo(Vec3(20, 0, 0));
  StepOnce(5);
  EXPECT_EQ(zone->exit["car"], 1);
  EXPECT_EQ(car->exit["zone"], 1);
  EXPECT_EQ(zone->stay["car"], 20);
  EXPECT_EQ(zone->enter["car"], 1);
}

TEST_F(TriggerTest, StayCountsStepsNotFrames) {
  MoveCarTo(Vec3(0));
  // Frames of 1/60 s: 60 frames are 50 physics steps.
  for (int i = 0; i < 60; ++i) engine.Step(1.0 / 60.0);
  EXPECT_EQ(zone->stay["car"], 50);
}

struct LeaveCase {
  const char* what;
  void (*leave)(Engine&, GameObject& car, GameObject& zone);
  int stays = 3;  // a destroy waits for the end of the frame, so one more step overlaps
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }
};

class TriggerLeave : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TriggerLeave, ExitOnceWhenOneSideLeavesTheWorld) {
  MoveCarTo(Vec3(0));
  StepOnce(3);
  GetParam().leave(engine, *carObject, *zoneObject);
  StepOnce(3);
  EXPECT_EQ(zone->exit["car"], 1) << GetParam().what;
  EXPECT_EQ(zone->stay["car"], GetParam().stays) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TriggerLeave,
    ::testing::Values(
        LeaveCase{"car collider disabled",
                  [](Engine&, GameObject& c, GameObject&) { c.GetComponent<BoxCollider>()->SetEnabled(false); }},
        LeaveCase{"car body disabled (its collider is static then)",
                  [](Engine&, GameObject& c, GameObject&) { c.GetComponent<Rigidbody>()->SetEnabled(false); }},
        LeaveCase{"car hidden", [](Engine&, GameObject& c, GameObject&) { c.SetActive(false); }},
        LeaveCase{"car destroyed", [](Engine& e, GameObject& c, GameObject&) { e.Destroy(c); }, 4},
        LeaveCase{"zone collider disabled",
                  [](Engine&, GameObject&, GameObject& z) { z.GetComponent<BoxCollider>()->SetEnabled(false); }}));

TEST_F(TriggerTest, ExitOnDisableComesAtOnceAndToTheOtherSide) {
  MoveCarTo(Vec3(0));
  StepOnce();
  carObject->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(zone->exit["car"], 1);
  // The car's own components are still enabled: they hear of it too.
  EXPECT_EQ(car->exit["zone"], 1);
}

TEST_F(TriggerTest, RefreshedShapeKeepsItsOverlaps) {
  MoveCarTo(Vec3(0));
  StepOnce(2);
  auto* box = zoneObject->GetComponent<BoxCollider>();
  box->size = Vec3(6, 2, 6);
  box->Refresh();
  StepOnce(2);
  EXPECT_EQ(zone->enter["car"], 1);
  EXPECT_EQ(zone->exit["car"], 0);
  EXPECT_EQ(zone->stay["car"], 4);
  MoveCarTo(Vec3(3.5f, 0, 0));  // outside the old zone, inside the grown one
  StepOnce();
  EXPECT_EQ(zone->stay["car"], 5);
}

TEST_F(TriggerTest, ChangingALayerAtRunTimeFiltersAtOnce) {
  physics.IgnoreLayerCollision(0, 9);
  MoveCarTo(Vec3(0));
  StepOnce(2);
  carObject->layer = 9;
  StepOnce(2);
  EXPECT_EQ(zone->exit["car"], 1);
  EXPECT_EQ(zone->stay["car"], 2);
}

TEST_F(TriggerTest, ABodyAsleepInsideAVolumeKeepsOverlapping) {
  GameObject& crate = Box("crate", Vec3(0, 0, 1), Vec3(0.5f));
  Body(crate, false);
  Box("floor", Vec3(0, -1.5f, 0), Vec3(20, 1, 20));
  StepOnce(400);  // long enough to settle and fall asleep
  EXPECT_EQ(zone->enter["crate"], 1);
  EXPECT_EQ(zone->exit["crate"], 0);
  EXPECT_EQ(zone->stay["crate"], 400);
}

TEST_F(TriggerTest, StaticColliderAgainstStaticTriggerStaysSilent) {
  Box("wall", Vec3(0), Vec3(1), false).AddComponent<Contacts>();
  StepOnce(3);
  EXPECT_EQ(zone->Total(), 0);
}

TEST_F(TriggerTest, IgnoredLayerPairNeverTriggers) {
  carObject->layer = 8;
  physics.IgnoreLayerCollision(0, 8);
  MoveCarTo(Vec3(0));
  StepOnce(3);
  EXPECT_EQ(zone->Total(), 0);
  physics.IgnoreLayerCollision(0, 8, false);
  StepOnce(2);
  EXPECT_EQ(zone->enter["car"], 1);
}

TEST_F(TriggerTest, TimeScaleZeroFreezesEverything) {
  MoveCarTo(Vec3(0));
  StepOnce(2);
  engine.time().timeScale = 0.0f;
  GameObject& ball = engine.CreateObject("ball");
  ball.transform().SetPosition(Vec3(50, 10, 0));
  ball.AddComponent<SphereCollider>();
  Body(ball, false);
  engine.RunFrames(120);
  EXPECT_EQ(zone->stay["car"], 2);
  EXPECT_EQ(ball.transform().position(), Vec3(50, 10, 0));
}

// A handler that hides what it touches.
class HideOnEnter : public Component {
 public:
  void OnTriggerEnter(Collider& c) override {
    ++calls;
    c.gameObject().SetActive(false);
  }
  int calls = 0;
};

TEST_F(TriggerTest, HandlersMayHideTheOtherSide) {
  auto& hider = zoneObject->AddComponent<HideOnEnter>();
  engine.Step(Time::kFixedDeltaTime);  // wakes the handler
  MoveCarTo(Vec3(0));
  StepOnce(3);
  EXPECT_EQ(hider.calls, 1);
  EXPECT_EQ(zone->enter["car"] + zone->exit["car"], 2);  // the zone's counter sees both, in order
  EXPECT_EQ(zone->stay["car"], 0);                       // no stay after the pair ended
  EXPECT_FALSE(carObject->activeSelf());
}

// The taxi: a kinematic body with a solid box, a solid child box (its bumper), and a child with a
// kinematic body of its own carrying a trigger (its door volume).
class TaxiTest : public PhysicsTest {
 protected:
  TaxiTest() {
    Engine::ConstructionScope scope(engine);
    taxiObject = &Box("taxi", Vec3(0, 0, -30), Vec3(2, 1, 4));
    Body(*taxiObject, true);
    taxi = &taxiObject->AddComponent<Contacts>();
    GameObject& bumper = engine.CreateObject("bumper", taxiObject);
    bumper.transform().SetLocalPosition(Vec3(0, 0, 2.5f));
    bumper.AddComponent<BoxCollider>().size = Vec3(2, 0.5f, 0.5f);
    bumperHits = &bumper.AddComponent<Contacts>();
    GameObject& d = engine.CreateObject("door", taxiObject);
    d.transform().SetLocalPosition(Vec3(-2, 0, 0));
    auto& dc = d.AddComponent<BoxCollider>();
    dc.isTrigger = true;
    Body(d, true);
    door = &d.AddComponent<Contacts>();
  }
  GameObject* taxiObject = nullptr;
  Contacts* taxi = nullptr;
  Contacts* door = nullptr;
  Contacts* bumperHits = nullptr;
};

TEST_F(TaxiTest, ChildBodyVolumeReportsToItselfOnly) {
  GameObject& walker = Box("walker", Vec3(-2, 0, 0), Vec3(0.5f, 1.8f, 0.5f));  // static, by the door
  walker.AddComponent<Contacts>();
  taxiObject->transform().SetPosition(Vec3(0));
  StepOnce(10);
  EXPECT_EQ(door->enter["walker"], 1);
  EXPECT_EQ(door->stay["walker"], 10);
  EXPECT_EQ(taxi->Total(), 0);  // neither the door's overlaps nor the taxi's own volumes
  EXPECT_EQ(door->Total(), 11);
}

TEST_F(TaxiTest, ItsVolumeMeetsStaticVolumes) {
  // The taxi's own volume reaching a zone volume: trigger against trigger, one side a body.
  GameObject& zone = Box("zone", Vec3(-3.2f, 0, 0), Vec3(1.5f, 3, 3), true);
  auto& zoneHits = zone.AddComponent<Contacts>();
  taxiObject->transform().SetPosition(Vec3(0));
  StepOnce(3);
  EXPECT_EQ(door->enter["zone"], 1);
  EXPECT_EQ(zoneHits.enter["door"], 1);
  EXPECT_EQ(zoneHits.stay["door"], 3);
  EXPECT_EQ(taxi->Total(), 0);
}

TEST_F(TaxiTest, SolidChildColliderReportsToItsObjectAndTheBody) {
  GameObject& zone = Box("zone", Vec3(0, 0, 3), Vec3(2, 2, 1), true);
  auto& zoneHits = zone.AddComponent<Contacts>();
  taxiObject->transform().SetPosition(Vec3(0));
  StepOnce(4);
  EXPECT_EQ(bumperHits->stay["zone"], 4);
  EXPECT_EQ(taxi->stay["zone"], 4);
  EXPECT_EQ(zoneHits.stay["bumper"], 4);
  EXPECT_EQ(taxiObject->GetComponentInChildren<BoxCollider>()->attachedRigidbody(),
            taxiObject->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, KinematicBodiesReportCollisionsWithEachOther) {
  GameObject& a = Box("bus", Vec3(-3, 0, 0), Vec3(2, 2, 2));
  Body(a, true);
  auto& aHits = a.AddComponent<Contacts>();
  GameObject& b = Box("walker", Vec3(3, 0, 0), Vec3(0.5f, 2, 0.5f));
  Body(b, true);
  auto& bHits = b.AddComponent<Contacts>();
  StepOnce();
  // The bus drives at 10 m/s into the standing walker.
  for (int i = 0; i < 30; ++i) {
    a.GetComponent<Rigidbody>()->MovePosition(a.transform().position() + Vec3(0.2f, 0, 0));
    StepOnce();
  }
  EXPECT_EQ(aHits.collide["walker"], 1);
  EXPECT_EQ(bHits.collide["bus"], 1);
  EXPECT_NEAR(bHits.last.relativeSpeed, 10.0f, 0.5f);
  EXPECT_EQ(bHits.last.gameObject, &a);
  EXPECT_NEAR(a.transform().position().x, 3.0f, 1e-4f);  // kinematic: exactly where it was driven
}

TEST_F(PhysicsTest, KinematicAgainstStaticIsSilent) {
  Ground();
  GameObject& car = Box("car", Vec3(0, 0.4f, 0), Vec3(2, 1, 4));
  Body(car, true);
  auto& hits = car.AddComponent<Contacts>();
  StepOnce(5);
  EXPECT_EQ(hits.Total(), 0);
}

}  // namespace
}  // namespace ks::test
