/*
 * Checks which vehicles kill a pedestrian, at what speed, and what becomes of the body. The
 * fixture stands one walker on a straight pavement, and the tests push a kinematic box into them
 * along z or steer it after them. Outcomes are read from the loose hips body, the removed
 * PedestrianMovement, the recorded screams and Ref handles that turn false once an object is
 * destroyed. An ordinary walker keeps its ragdoll for ten seconds, while a passenger is destroyed
 * at once and leaves only the model behind for a shorter time.
 */
#include <glm/geometric.hpp>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/capsule_collider.h"
#include "packages/pedestrians/character_motor.h"
#include "packages/pedestrians/limb_spring.h"
#include "packages/pedestrians/passenger_requirement.h"
#include "pedestrian_fixture.h"

namespace ks::test {
namespace {

class PedestrianHitRuleTest : public PedestrianTest {
 protected:
  void SetUp() override {
    PedestrianTest::SetUp();
    spot = {laneX, city.kerb, city.BlockStart(1) + 14.0f};
    walker = &Walker(spot);
    auto* mind = walker->GetComponent<PedestrianMovement>();
    // A pause far longer than the test keeps the walker on `spot`, where the box will pass.
    mind->minPause = mind->maxPause = 1000.0f;
    Run(0.2f);
  }
  // A kinematic box, 2 m wide, moved along +z into the walker at `kmh` by its body.
  GameObject& Vehicle(const char* name, const char* tag, float startBehind = 4.0f) {
    Engine::ConstructionScope scope(engine);
    GameObject& car = engine.CreateObject(name);
    car.tag = tag;
    // The box is 3 m long about its origin, so its front starts 1.5 m nearer to the walker than
    // `startBehind` says: 2.5 m away for the default of 4.
    car.transform().SetPosition(spot + Vec3(0.0f, 0.0f, -startBehind));
    car.AddComponent<Rigidbody>().SetKinematic(true);
    auto& box = car.AddComponent<BoxCollider>();
    box.size = Vec3(1.8f, 1.4f, 3.0f);
    box.center = Vec3(0.0f, 0.8f, 0.0f);
    return car;
  }
  void Drive(GameObject& car, float kmh, float seconds) {
    // Converts km/h to metres per frame at 60 Hz: 6 km/h is 1.67 m/s, or about 0.028 m a frame.
    const float step = kmh / 3.6f / 60.0f;
    for (int f = 0; f < static_cast<int>(seconds * 60.0f); ++f) {
      car.transform().Translate(Vec3(0.0f, 0.0f, step), true);
      engine.Step(1.0 / 60.0);
    }
  }
  bool Ragdolled() const {
    // A kill can detach the model from the walker, so a missing "Person" is allowed for and reads
    // as not ragdolled. The walker itself must still exist when this is called.
    Transform* hips = walker->transform().Find("Person") ? walker->transform().Find("Person")->Find("Hips") : nullptr;
    return hips && hips->gameObject().GetComponent<Rigidbody>() != nullptr;
  }

  Vec3 spot{0.0f};
  GameObject* walker = nullptr;
};

TEST_F(PedestrianHitRuleTest, WhoKillsAtWhatSpeed) {
  struct Case {
    const char* name;
    const char* tag;
    float playerKmh;  // what the vehicle controller reports
    bool kills;
  };
  const Case cases[] = {
      {"vehicle_collider", "Untagged", 1.0f, true},  // a traffic car's collider, by name
      {"bumper", "vehicle_collider", 1.0f, true},    // or by tag
      {"ai car", "Vehicle", 1.0f, true},             // traffic at any speed
      {"taxi", "Player", 4.0f, false},               // the taxi brushing past
      {"taxi", "Player", 5.0f, false},               // 5 km/h is not above 5
      {"taxi", "Player", 6.0f, true},
      {"crate", "Untagged", 30.0f, false},  // anything else
      {"bike", "Bcycle", 30.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.tag + " at " + std::to_string(c.playerKmh) + " km/h");
    // Overrides the speed the hit rule sees for the player. The box moves at 6 km/h in all the
    // rows, so the outcomes differ only through name, tag and this number.
    world->playerSpeedKmh = [kmh = c.playerKmh] { return kmh; };
    const int screamsBefore = Screams();
    GameObject& car = Vehicle(c.name, c.tag);
    // 2.5 s at 6 km/h is about 4.2 m, enough to carry the box from 4 m behind to just past the
    // walker's spot.
    Drive(car, 6.0f, 2.5f);  // reaches the walker either way; the reported speed decides
    EXPECT_EQ(Ragdolled(), c.kills);
    EXPECT_EQ(walker->GetComponent<PedestrianMovement>() == nullptr, c.kills);
    // The recorder keeps the screams of earlier rows, so only the difference belongs to this one.
    EXPECT_EQ(Screams() - screamsBefore, c.kills ? 1 : 0);
    // Next case: a fresh walker where this one stood, the car gone.
    engine.Destroy(car);
    engine.Destroy(*walker);
    Run(0.1f);
    walker = &Walker(spot);
    // The new walker has a new PedestrianMovement, so the long pause from SetUp has to be set
    // again.
    walker->GetComponent<PedestrianMovement>()->minPause = 1000.0f;
    walker->GetComponent<PedestrianMovement>()->maxPause = 1000.0f;
    Run(0.2f);
  }
}

TEST_F(PedestrianHitRuleTest, WithoutASpeedSeamTheTaxiBodysOwnSpeedCounts) {
  GameObject& car = Vehicle("taxi", "Player");
  // No playerSpeedKmh is set here, so the speed has to come from the body. 4 s at 4 km/h is about
  // 4.4 m, so the box does reach the walker and the survival is not a miss.
  Drive(car, 4.0f, 4.0f);
  EXPECT_FALSE(Ragdolled()) << "4 km/h";
  car.transform().SetPosition(spot + Vec3(0.0f, 0.0f, -4.0f));
  // Half a second at rest keeps the jump back to the start apart from the second run.
  Run(0.5f);
  Drive(car, 12.0f, 1.5f);
  EXPECT_TRUE(Ragdolled()) << "12 km/h";
}

TEST_F(PedestrianHitRuleTest, AnAiCarDrivingIntoAWalkingPersonKnocksThemDownAndTheyAreGoneTenSecondsLater) {
  auto* mind = walker->GetComponent<PedestrianMovement>();
  // Undoes the long pause from SetUp so that the walker is on the move when the car comes.
  mind->minPause = mind->maxPause = 0.1f;
  mind->minWanderDistance = 5.0f;
  mind->wanderRadius = 8.0f;
  GameObject& car = Vehicle("ai car", "Vehicle", 12.0f);
  Ref<GameObject> alive(walker);
  // The car drives on by MovePosition, the way the traffic package moves its cars.
  auto* carBody = car.GetComponent<Rigidbody>();
  double hitAt = -1.0;
  for (int f = 0; f < 6 * 60 && hitAt < 0.0; ++f) {
    const Vec3 w = walker->transform().position();
    Vec3 to = w - car.transform().position();
    to.y = 0.0f;
    // Steers at the walker's current place on the flat, 8 m/s or about 0.13 m a frame. The 0.1 m
    // guard avoids normalizing a vector of almost no length.
    if (glm::length(to) > 0.1f) carBody->MovePosition(car.transform().position() + glm::normalize(to) * (8.0f / 60.0f));
    engine.Step(1.0 / 60.0);
    // The loss of PedestrianMovement marks the frame of the hit, and the removal times below are
    // counted from it.
    if (!walker->GetComponent<PedestrianMovement>()) hitAt = engine.time().time;
  }
  ASSERT_GE(hitAt, 0.0) << "the car never knocked them down";
  EXPECT_TRUE(Ragdolled());
  EXPECT_EQ(Screams(), 1);
  // Everything that moved or posed them is off; the standing capsule no longer blocks.
  EXPECT_FALSE(walker->GetComponent<NavMeshAgent>()->enabled());
  EXPECT_FALSE(walker->GetComponent<CharacterMotor>()->enabled());
  EXPECT_FALSE(walker->GetComponentInChildren<Animator>()->enabled());
  // The root's own body stays kinematic, so the root does not fall along with the limbs.
  EXPECT_TRUE(walker->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_TRUE(walker->GetComponent<CapsuleCollider>()->isTrigger);
  // Every limb is a loose body of its own that falls; hips and head come to rest on the ground.
  for (const char* limb : {"Hips", "Spine", "Head", "LeftUpperArm", "LeftLowerArm", "RightUpperArm", "RightLowerArm",
                           "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"}) {
    Transform* t = walker->transform().Find("Person")->Find(limb);
    ASSERT_NE(t, nullptr) << limb << " is a direct child of the model now";
    auto* body = t->gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr) << limb;
    EXPECT_FALSE(body->isKinematic()) << limb;
    EXPECT_NE(t->gameObject().GetComponent<BoxCollider>(), nullptr) << limb;
  }
  // Takes the car 50 m away so that it does not prop up or push the limbs while they settle.
  carBody->MovePosition(car.transform().position() + Vec3(0.0f, 0.0f, 50.0f));
  Run(3.0f);
  Transform* person = walker->transform().Find("Person");
  for (const char* part : {"Hips", "Head"}) {
    const float y = person->Find(part)->position().y;
    EXPECT_LT(y, 0.5f) << part << " lying on the ground";
    EXPECT_GT(y, 0.0f) << part << " and not through it";
  }
  // Held together loosely at the joints, not scattered or flung off.
  std::vector<LimbSpring*> joints;
  person->gameObject().GetComponentsInChildren(joints);
  // Eleven limbs joined into one tree need ten joints, one for each limb but the root of the tree.
  EXPECT_EQ(joints.size(), 10u);
  for (const LimbSpring* j : joints) {
    EXPECT_LT(j->gap(), 0.2f) << j->gameObject().name;
    EXPECT_LT(glm::distance(j->transform().position(), person->Find("Hips")->position()), 1.2f) << j->gameObject().name;
  }
  // Nothing else about them reacts to further hits.
  while (engine.time().time < hitAt + 9.7) engine.Step(1.0 / 60.0);
  // The checks at 9.7 s and 10.2 s after the hit bracket the ten-second removal.
  EXPECT_TRUE(alive);
  while (engine.time().time < hitAt + 10.2) engine.Step(1.0 / 60.0);
  EXPECT_FALSE(alive);
  EXPECT_EQ(Screams(), 1);
}

TEST_F(PedestrianHitRuleTest, AKilledPassengerEndsTheTripAndLeavesARagdollForAMoment) {
  walker->AddComponent<PassengerRequirement>();
  int killed = 0;
  GameObject* reported = nullptr;
  Subscription sub = world->onCustomerKilled.Subscribe([&](GameObject& o) {
    ++killed;
    reported = &o;
  });
  Ref<GameObject> alive(walker);
  // Watches the model separately from the walker, because the kill parts them and they go at
  // different times.
  Ref<GameObject> ragdoll(&walker->transform().Find("Person")->gameObject());
  GameObject& car = Vehicle("ai car", "Vehicle");
  // Keeps the address for the comparison below. The object is gone by then, so neither pointer may
  // be followed.
  GameObject* expected = walker;
  Drive(car, 8.0f, 2.0f);
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(reported, expected);
  EXPECT_TRUE(engine.log().Contains("Client has Requirement"));
  EXPECT_FALSE(alive) << "the passenger object goes at once";
  ASSERT_TRUE(ragdoll) << "its ragdoll stays a while";
  // With no parent, the model is not taken along when the passenger object is destroyed.
  EXPECT_EQ(ragdoll->parent(), nullptr);
  EXPECT_NE(ragdoll->transform().Find("Hips")->gameObject().GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(Screams(), 1);
  // At most 5.2 s have passed since the car set off, so this ragdoll goes much sooner than an
  // ordinary walker's.
  Run(3.2f);
  EXPECT_FALSE(ragdoll);
  EXPECT_EQ(killed, 1);
}

}  // namespace
}  // namespace ks::test
