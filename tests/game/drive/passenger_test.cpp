/*
 * Plays a passenger's trip frame by frame and checks the state it leaves on the passenger, the
 * taxi and the drive controller. The tests build passengers with Passenger(), call Board() to
 * accept one and ArriveAtDoor() to bring it to the door, and then let frames or seconds pass while
 * the passenger's own flags (move, rotate, moveToSit) hand over from one stage to the next. That
 * order matters, because the door and seat stages start from what boarding has set. Other tests
 * cover the client panel, passengers that come and go with a zone, and a passenger hit by traffic.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "drive_fixture.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/drive/car_points.h"
#include "game/drive/client_panel.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_data.h"
#include "game/drive/destroy_object.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/final_point.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/timer_script.h"
#include "packages/pedestrians/pedestrian_movement.h"

namespace ks::drive_test {
namespace {

using PassengerTest = DriveFixture;

TEST_F(PassengerTest, WaitingPassengerWavesAndTurnsOnlyItsBodyToTheTaxi) {
  GameObject& p = Passenger(Vec3(-10.0f, 0.0f, 0.0f));
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  Frames(2);
  auto* data = p.GetComponent<CustomerData>();
  EXPECT_EQ(p.GetComponentInChildren<Animator>()->currentState(), "Wave");
  EXPECT_EQ(data->PlayerTransform.get(), taxi);
  // From (-10, 0, 0) to the taxi at (0, 0, 10) the offset is (10, 0, 10), so the body must face
  // halfway between +x and +z. The Character child carries this turn; the root has to keep its
  // heading, which the last check proves.
  const Vec3 facing = data->Character->transform().forward();
  EXPECT_NEAR(glm::dot(facing, glm::normalize(Vec3(10.0f, 0.0f, 10.0f))), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(p.transform().forward(), kForward), 1.0f, 1e-6f) << "the root does not turn";
}

// With several flags set, only the first branch in the order SeePlayer, move, rotate,
// moveToSit, moveToExitPoint runs.
TEST_F(PassengerTest, OnlyTheFirstSetBranchRuns) {
  // The first four flags go into the passenger, and the last three say what must be seen after a
  // few frames: the body turning, the root turning, the root moving.
  struct Case {
    const char* name;
    bool seePlayer, rotate, moveToSit, moveToExit;
    bool characterTurns, rootTurns, moves;
  };
  // Each row sets two neighbouring flags, so a wrong order shows up as the lower branch's effect.
  // In the second row, for instance, moveToSit would move the root, but rotate wins and it turns
  // on the spot.
  const Case cases[] = {
      {"SeePlayer over rotate", true, true, false, false, true, false, false},
      {"rotate over moveToSit", false, true, true, false, false, true, false},
      {"moveToSit over moveToExitPoint", false, false, true, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& p = Passenger(Vec3(-10.0f, 0.0f, -10.0f), {}, false);
    auto* data = p.GetComponent<CustomerData>();
    Frames(1);
    // The goal lies 5 m away along +z and is turned 90 degrees, so turning to it and moving to it
    // can both be measured. The exit lies 10 m away along -x at the same z, which lets the sign of
    // z tell the two walks apart.
    GameObject& goal = engine.CreateObject("goal");
    goal.transform().SetPosition(Vec3(-10.0f, 0.0f, -5.0f));
    goal.transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
    GameObject& exitGoal = engine.CreateObject("exit");
    exitGoal.transform().SetPosition(Vec3(-20.0f, 0.0f, -10.0f));
    data->target = &goal;
    data->SitingPos = &goal;
    data->ExitPosition = &exitGoal;
    // Starts the body from the identity rotation, whose w is 1, so that a lower w afterwards means
    // it has turned during this case.
    data->Character->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    data->SeePlayer = c.seePlayer;
    data->rotate = c.rotate;
    data->moveToSit = c.moveToSit;
    data->moveToExitPoint = c.moveToExit;
    // The taxi is straight along +x from the passenger, a quarter turn from the body's starting
    // heading, so looking at it gives a clear rotation.
    taxi->transform().SetPosition(Vec3(30.0f, 0.0f, -10.0f));
    const Vec3 start = p.transform().position();
    Frames(3);
    // For a rotation, w is the cosine of half the angle, so 0.9999 stands for about 1.6 degrees.
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_EQ(std::abs(data->Character->transform().localRotation().w) < 0.9999f, c.characterTurns);
    EXPECT_EQ(std::abs(p.transform().rotation().w) < 0.9999f, c.rootTurns);
    const Vec3 moved = p.transform().position() - start;
    EXPECT_EQ(glm::length(moved) > 1e-4f, c.moves);
    if (c.moves) {
      EXPECT_GT(moved.z, 0.0f) << "towards the seat, not the exit";
    }
    engine.Destroy(p);
  }
}

TEST_F(PassengerTest, ReachingTheDoorVolumeStopsTheWalkAtOnce) {
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  taxi->transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));  // the door faces away from the passenger
  Frames(1);
  Board(p);
  auto* data = p.GetComponent<CustomerData>();
  // Proves that boarding started the walk; without this, the check that move is false after the
  // arrival could pass for a passenger that never set off.
  ASSERT_TRUE(data->move);
  ArriveAtDoor(p);
  EXPECT_FALSE(data->move);
  // From here the passenger is moved by its own script: the navigation agent and the collider are
  // off, and the body is kinematic without gravity, so neither path finding nor physics pulls it
  // away from the door.
  EXPECT_FALSE(p.GetComponent<NavMeshAgent>()->enabled());
  EXPECT_FALSE(p.GetComponent<Collider>()->enabled());
  EXPECT_TRUE(p.GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(p.GetComponent<Rigidbody>()->useGravity);
  EXPECT_EQ(data->Door.get(), door);
  EXPECT_FALSE(doorPos->activeSelf());
  EXPECT_TRUE(data->rotate);
  EXPECT_EQ(p.GetComponentInChildren<Animator>()->currentState(), "idle1");
  // 90 degrees at 200 degrees a second: the door opens after 0.45 s of turning.
  Frames(21);
  // The checks at 21 and 24 frames bracket the end of the turn, so one that is clearly too fast or
  // too slow fails.
  EXPECT_TRUE(data->rotate);
  EXPECT_FALSE(DoorBool("open"));
  Frames(3);
  EXPECT_FALSE(data->rotate);
  EXPECT_EQ(p.GetComponentInChildren<Animator>()->currentState(), "OpenDoor");
  EXPECT_TRUE(DoorBool("open"));
}

TEST_F(PassengerTest, DoorSequenceOnBoarding) {
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  GameObject& zone = Zone(Vec3(0.0f, 0.0f, -60.0f), Vec3(0.0f, 0.0f, 100.0f));
  // The destination is set before boarding, so it is already in place when the passenger sits down
  // and the trip starts.
  spawner->CustomerFinalPosition = zone.GetComponent<FinalPoint>()->FinalPosition;
  Board(p);
  auto* data = p.GetComponent<CustomerData>();
  ArriveAtDoor(p);  // already facing the door's heading: the door opens in this frame
  ASSERT_TRUE(DoorBool("open"));
  EXPECT_EQ(door->GetComponent<Animator>()->currentState(), "opening");
  // The waits add up from the moment the door opens. Each change is checked shortly before and
  // after it is due: moveToSit between 0.96 and 1.02 s, the switch from open to close between 1.56
  // and 1.68 s, and the end of close between 4.56 and 4.70 s.
  Seconds(0.96f);
  EXPECT_FALSE(data->moveToSit);
  Seconds(0.06f);
  EXPECT_TRUE(data->moveToSit);
  Seconds(0.54f);  // 1.56 s
  EXPECT_TRUE(DoorBool("open"));
  EXPECT_FALSE(DoorBool("close"));
  Seconds(0.12f);  // 1.68 s (each wait resumes on the first frame due)
  EXPECT_FALSE(DoorBool("open"));
  EXPECT_TRUE(DoorBool("close"));
  Seconds(2.88f);  // 4.56 s
  EXPECT_TRUE(DoorBool("close"));
  Seconds(0.14f);
  EXPECT_FALSE(DoorBool("close"));
}

TEST_F(PassengerTest, SeatedPassengerRidesOnTheSeatAndTheTripStartsInOrder) {
  PassengerTraits traits;
  traits.name = "Mira";
  traits.overspeed = true;
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f), traits);
  GameObject& zone = Zone(Vec3(0.0f, 0.0f, -60.0f), Vec3(0.0f, 0.0f, 100.0f));
  spawner->CustomerFinalPosition = zone.GetComponent<FinalPoint>()->FinalPosition;
  Board(p);
  auto* data = p.GetComponent<CustomerData>();
  ArriveAtDoor(p);
  // The passenger's script switches itself off once seated, which serves as the signal here. The
  // limit of 500 frames turns a passenger that never sits into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 500 && data->enabled(); ++i) Frames(1);
  ASSERT_FALSE(data->enabled());
  EXPECT_EQ(p.transform().parent(), &seat->transform());
  EXPECT_LT(glm::length(p.transform().position() - seat->transform().position()), CustomerData::kSeatedWithin);
  EXPECT_FALSE(data->moveToSit);
  EXPECT_FALSE(navPlane->activeSelf());
  EXPECT_EQ(SpawnHandler::TargetTrans.get().get(), spawner->CustomerFinalPosition.get());
  EXPECT_EQ(GamePlayScript::TotalDistanceFromFinalPoint, 100);
  EXPECT_NE(engine.Find("Final Position"), nullptr);
  EXPECT_TRUE(drive->ClientPanel->activeSelf());
  EXPECT_EQ(panel->clientName->text, "Mira");
  const std::vector<std::string> events = Events();
  const std::vector<std::string> expected{"accepted", "seated", "destination"};
  // Compares the first three events and ignores later ones. The min keeps the range inside the
  // list when fewer were recorded, so a short list fails the comparison rather than being read
  // past its end.
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + std::min<size_t>(3, events.size())), expected);
  // The ride time (240 … 499 s) replaces the career destination's 45 … 80 s: the seat asks for
  // the destination first and the ride time after.
  EXPECT_GE(timer->timeVal, 239.0f);
  // A career time left in place would be 80 s at most, far below this range. The lower bound is a
  // second under 240 to allow for the clock already running.
  EXPECT_LE(timer->timeVal, 499.0f);
  // The passenger rides along.
  drive->OK_ButtonPressedClientPanel();
  // With the taxi moving for a second, a passenger that was merely placed at the seat and not
  // carried by it would fall behind.
  velocity = Vec3(0.0f, 0.0f, 5.0f);
  Seconds(1.0f);
  EXPECT_LT(glm::length(p.transform().position() - seat->transform().position()), CustomerData::kSeatedWithin);
}

TEST_F(PassengerTest, PanelBadges) {
  // Holds the passenger's two traits, then the badges' visibility before the panel opens and after
  // it. In the first row overspeed is set while the red light badge shows, so the two badges must
  // swap.
  struct Case {
    bool overspeed, redlight;
    bool redBefore, speedBefore;
    bool redAfter, speedAfter;
  };
  const Case cases[] = {
      {true, false, true, false, false, true},  {false, true, false, true, true, false},
      {true, true, true, false, false, true},    // overspeed wins
      {false, false, true, false, true, false},  // neither: left as they were
      {false, false, false, true, false, true},
  };
  GameObject& holder = engine.CreateObject("requirement");
  auto& requirement = holder.AddComponent<ClientRequirement>();
  requirement.clientName = "Ada";
  requirement.clientType = "Business";
  // The panel takes its client from this static reference, so changing the one requirement object
  // between cases is enough.
  GamePlayScript::clientRequirement = Ref<ClientRequirement>(&requirement);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.overspeed) + std::to_string(c.redlight) + std::to_string(c.redBefore) +
                 std::to_string(c.speedBefore));
    requirement.overspeed = c.overspeed;
    requirement.redlightPanelty = c.redlight;
    panel->redlight->SetActive(c.redBefore);
    panel->Overspeed->SetActive(c.speedBefore);
    // Emptied so that finding "Ada" again proves the panel was filled in this case and not in an
    // earlier one.
    panel->clientName->text.clear();
    panel->gameObject().SetActive(true);
    EXPECT_EQ(panel->redlight->activeSelf(), c.redAfter);
    EXPECT_EQ(panel->Overspeed->activeSelf(), c.speedAfter);
    EXPECT_EQ(panel->clientName->text, "Ada");
    EXPECT_EQ(panel->clientType->text, "Business");
    // Filling happens when the panel becomes active, so it has to be hidden again or the next
    // SetActive(true) would change nothing.
    panel->gameObject().SetActive(false);
  }
}

TEST_F(PassengerTest, ZonePassengerVanishesWhenTheTaxiLeavesAndComesBackAsANewDraw) {
  GameObject& zone = Zone(Vec3(12.0f, 0.0f, 30.0f), Vec3(12.0f, 0.0f, 300.0f));
  auto* point = zone.GetComponent<FinalPoint>();
  std::set<std::string> drawn;
  for (int pass = 0; pass < 8; ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    // Passes leave the zone alternately to z = 60 and z = 0 and come back to z = 30, level with
    // the zone, so it is left in both directions.
    DriveTowards(Vec3(0.0f, 0.0f, pass % 2 ? 0.0f : 60.0f), 15.0f, 0.3f);
    Frames(2);
    EXPECT_FALSE(point->CurrentCustomer) << "gone once the taxi left the zone";
    DriveTowards(Vec3(0.0f, 0.0f, 30.0f), 15.0f, 0.3f);
    Frames(2);
    ASSERT_TRUE(point->CurrentCustomer) << "a passenger appears in the zone";
    GameObject& spawned = *point->CurrentCustomer;
    EXPECT_LT(glm::length(spawned.transform().position() - zone.transform().position()), 1e-3f);
    EXPECT_EQ(drive->customersList.back().get(), &spawned);
    drawn.insert(spawned.name);
  }
  // A passenger drawn once and reused would give one name over the eight visits; three different
  // names need repeated draws.
  EXPECT_GE(drawn.size(), 3u) << "each visit draws its template anew";
  for (const std::string& name : drawn) EXPECT_EQ(name.rfind("Passenger ", 0), 0u) << name;
}

TEST_F(PassengerTest, AcceptingOnePassengerReleasesTheOthers) {
  GameObject& chosen = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  GameObject& other = Passenger(Vec3(-4.0f, 0.0f, 25.0f));
  // Held as a Ref because releasing the passenger destroys the sign: the Ref then tests false,
  // where a plain pointer would dangle.
  Ref<GameObject> sign(&other.transform().Find("CheckPoint")->gameObject());
  Board(chosen);
  Frames(1);
  EXPECT_NE(chosen.GetComponent<CustomerData>(), nullptr);
  // Released means turned back into a pedestrian: the customer component is gone, the tag is
  // "People" and the walking script runs again.
  EXPECT_EQ(other.GetComponent<CustomerData>(), nullptr);
  EXPECT_EQ(other.tag, "People");
  EXPECT_FALSE(sign);
  EXPECT_TRUE(other.transform().Find("CheckingBox")->gameObject().activeSelf());
  EXPECT_TRUE(other.GetComponentInChildren<Animator>()->GetBool("walk"));
  EXPECT_TRUE(other.GetComponent<PedestrianMovement>()->enabled());
  EXPECT_TRUE(drive->customersList.empty());
}

TEST_F(PassengerTest, RunOverPassengerResetsTheTripAndItsRagdollVanishes) {
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  // The figure outlives the passenger it belongs to, so it is looked up and held before the hit;
  // afterwards the parent can no longer be searched.
  Ref<GameObject> ragdoll(&p.transform().Find("Person")->gameObject());
  Board(p);
  ASSERT_TRUE(points->mapPath->enabled());
  Ref<GameObject> alive(&p);
  GameObject* car = nullptr;
  {
    // Components wake when the scope closes, so the collider starts with the size and centre given
    // here.
    Engine::ConstructionScope scope(engine);
    car = &engine.CreateObject("traffic car");
    car->tag = "Vehicle";
    car->transform().SetPosition(Vec3(-4.0f, 0.0f, -5.0f));
    car->AddComponent<Rigidbody>().SetKinematic(true);
    auto& box = car->AddComponent<BoxCollider>();
    box.size = Vec3(1.8f, 1.4f, 3.0f);
    box.center = Vec3(0.0f, 0.8f, 0.0f);
  }
  // The car's front starts at z = -3.5 and advances 0.1 m a frame. The limit of 100 frames carries
  // it 10 m, well past the passenger's starting point, before the test gives up.
  for (int i = 0; i < 100 && alive; ++i) {
    car->transform().Translate(Vec3(0.0f, 0.0f, 0.1f), true);
    Frames(1);
  }
  ASSERT_FALSE(alive) << "the passenger is killed";
  EXPECT_TRUE(engine.log().Contains("Client has Requirement"));
  EXPECT_TRUE(engine.log().Contains("Player Die Before Sit"));
  // The reset has to undo what boarding set up, or the drive would go on guiding the taxi for a
  // passenger who no longer exists.
  EXPECT_FALSE(PlayerTriggerHandler::pickCustomer);
  EXPECT_FALSE(handler->isAddFair);
  EXPECT_FALSE(points->mapPath->enabled());
  EXPECT_FALSE(navPlane->activeSelf());
  EXPECT_FALSE(doorPos->activeSelf());
  EXPECT_FALSE(body->isKinematic());
  ASSERT_TRUE(ragdoll);
  EXPECT_TRUE(ragdoll->GetComponent<DestroyObject>()->enabled());
  EXPECT_FALSE(pointsVolume->activeSelf());
  // Time counts from the hit: at 1.9 s spawning is still off, at 2.1 s it is back while the
  // ragdoll remains, and at 3.1 s the ragdoll is gone.
  Seconds(1.9f);
  EXPECT_FALSE(pointsVolume->activeSelf());
  Seconds(0.2f);
  EXPECT_TRUE(pointsVolume->activeSelf()) << "spawning resumes 2 s after the reset";
  EXPECT_TRUE(ragdoll);
  Seconds(1.0f);
  EXPECT_FALSE(ragdoll) << "the ragdoll goes 3 s after the hit";
}

}  // namespace
}  // namespace ks::drive_test
