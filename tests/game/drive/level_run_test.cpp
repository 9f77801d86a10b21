#include "game/drive/level_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "drive_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/drive/customer_data.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_checkpoint.h"
#include "game/drive/level_collision_judge.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/timer_script.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"

namespace ks::drive_test {
namespace {

// A level root as a city publishes it: inactive, child 0 the start pose, then passengers'
// poses ("Customer") and destination or checkpoint poses ("ReachPoint").
struct Layout {
  // In a mission the two lists pair up by index: customers[i] rides to reaches[i]. A driving test
  // leaves customers empty and uses reaches as its checkpoints, in order.
  Vec3 start{0.0f};
  std::vector<Vec3> customers, reaches;
};

class LevelRunTest : public DriveFixture {
 protected:
  // The start pose is created before the others because its place as child 0 identifies it, while
  // passengers and destinations are told apart by tag.
  GameObject& LevelRoot(const std::string& name, const Layout& layout) {
    Engine::ConstructionScope scope(engine);
    GameObject& root = engine.CreateObject(name);
    root.SetActive(false);
    engine.CreateObject("Start", &root).transform().SetPosition(layout.start);
    for (const Vec3& at : layout.customers) {
      GameObject& pose = engine.CreateObject("Customer", &root);
      pose.tag = "Customer";
      pose.transform().SetPosition(at);
    }
    for (const Vec3& at : layout.reaches) {
      GameObject& pose = engine.CreateObject("ReachPoint", &root);
      pose.tag = "ReachPoint";
      pose.transform().SetPosition(at);
    }
    return root;
  }

  // The drive starts with `mode` chosen (4 mission, 2 driving test) and `level` selected.
  LevelRun& Run(int mode, int level, const Layout& layout, bool hud = true) {
    GameConstants::currentMode = mode;
    auto& roots = mode == LevelRun::kMissionMode ? spawner->missions : spawner->drivingTest;
    roots.resize(std::max<size_t>(roots.size(), level + 1));
    roots[level] = &LevelRoot("Level " + std::to_string(level), layout);
    drive->SelectedMission = level;
    drive->SelectedDrivingTest = level;
    {
      Engine::ConstructionScope scope(engine);
      run = &drive->gameObject().AddComponent<LevelRun>();
    }
    if (hud) {
      Engine::ConstructionScope scope(engine);
      drive->completeTourText = &engine.CreateObject("CompleteTour").AddComponent<Text>();
      run->deliveredNotice = &engine.CreateObject("DeliveredNotice");
      run->deliveredNotice->SetActive(false);
      run->deliveredText = &engine.CreateObject("DeliveredText", run->deliveredNotice.get()).AddComponent<Text>();
    }
    Frames(1);
    drive->OK_ButtonPressed();  // the objective read
    return *run;
  }

  GameObject& MissionPassenger(int i) { return *run->missionPassengers().at(i); }

  // Takes mission passenger i on and rides it to its destination, until the drive controller
  // has completed the trip.
  void Deliver(int i) {
    // Completions are compared with the count before the ride, so the helper works for a second
    // passenger too. The loop allows 400 frames, or 8 s, for the drop-off. A failed ASSERT here
    // leaves this helper but does not end the calling test.
    const size_t before = Completions();
    BoardAndSeat(MissionPassenger(i));
    DriveTowards(run->missionDestinations().at(i)->transform().position(), 10.0f, 1.0f);
    for (int n = 0; n < 400 && Completions() == before; ++n) Frames(1);
    ASSERT_EQ(Completions(), before + 1) << "passenger " << i << " is dropped off";
  }

  // Trips the drive controller completed (each drop-off; the report names only a level's end).
  size_t Completions() const { return static_cast<size_t>(prefs.GetInt(keys::CustomerDrop)); }

  size_t Count(const std::string& event) const {
    const std::vector<std::string> events = Events();
    return std::count(events.begin(), events.end(), event);
  }

  // The report's lines of one event, parsed.
  std::vector<nlohmann::json> Lines(const std::string& event) const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : lines)
      if (auto j = nlohmann::json::parse(line); j.value("event", "") == event) out.push_back(j);
    return out;
  }

  // Returns the cause of the first failure reported, or an empty string when there is none, which
  // the collision cases that must not fail rely on.
  std::string FailCause() const {
    for (const std::string& line : lines)
      if (auto j = nlohmann::json::parse(line); j.value("event", "") == "levelFailed") return j.value("cause", "");
    return "";
  }

  GameObject& Wall(Vec3 at, GameObject* parent = nullptr) {
    Engine::ConstructionScope scope(engine);
    GameObject& wall = engine.CreateObject("Wall", parent);
    wall.transform().SetPosition(at);
    auto& box = wall.AddComponent<BoxCollider>();
    box.size = Vec3(10.0f, 3.0f, 1.0f);
    // Raising the centre by half the height puts the bottom of the box at the object's own
    // position, so a wall placed at y = 0 stands on the ground.
    box.center = Vec3(0.0f, 1.5f, 0.0f);
    return wall;
  }

  // Holds the taxi still inside checkpoint `index` for `seconds`.
  void StopIn(int index, float seconds) {
    // The taxi is placed directly in the checkpoint, so it does not pass through others on the way
    // and no approach speed affects the hold.
    taxi->transform().SetPosition(run->checkpoints().at(index)->transform().position());
    Stop();
    Seconds(seconds);
  }

  LevelRun* run = nullptr;
};

// Two passengers on the west side of town, each riding east along its own street.
const Layout kMission{Vec3(0.0f, 0.0f, -20.0f),
                      {Vec3(-30.0f, 0.0f, 0.0f), Vec3(-30.0f, 0.0f, 80.0f)},
                      {Vec3(200.0f, 0.0f, 0.0f), Vec3(200.0f, 0.0f, 80.0f)}};

// Three checkpoints up one street.
const Layout kTest{Vec3(0.0f), {}, {Vec3(0.0f, 0.0f, 30.0f), Vec3(0.0f, 0.0f, 60.0f), Vec3(0.0f, 0.0f, 90.0f)}};

TEST_F(LevelRunTest, MissionLaysOutItsOwnPassengersAndClockWithTheCitysSpawningOff) {
  Run(LevelRun::kMissionMode, 1, kMission);
  EXPECT_EQ(run->mission(), 1);
  EXPECT_FALSE(timer->stop) << "the level timer is the mission's clock";
  EXPECT_NEAR(timer->timeVal, 160.0f, 0.05f);
  EXPECT_TRUE(timer->timeText->gameObject().parent()->activeSelf());
  ASSERT_EQ(run->missionPassengers().size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(MissionPassenger(i).transform().position(), kMission.customers[i]);
    EXPECT_EQ(run->missionDestinations()[i]->transform().position(), kMission.reaches[i]);
    EXPECT_EQ(run->missionDestinations()[i]->transform().childCount(), 2) << "child 1 is the aim point";
  }
  EXPECT_TRUE(drive->customersList.empty());
  EXPECT_FALSE(pointsVolume->activeSelf());
  Seconds(2.5f);
  EXPECT_FALSE(drive->PickPoints->activeSelf());
  EXPECT_EQ(timer->timeText->text, "2 : 37");
}

TEST_F(LevelRunTest, MissionDropOffsCountUntilTheLastCompletesAndUnlocksTheNext) {
  Run(LevelRun::kMissionMode, 1, kMission);
  Board(MissionPassenger(0));
  Frames(1);
  EXPECT_EQ(spawner->CustomerFinalPosition.get(), run->missionDestinations()[0].get())
      << "the accepted passenger's destination is set before it sits down";
  EXPECT_NE(MissionPassenger(1).GetComponent<CustomerData>(), nullptr) << "the other passenger keeps waiting";
  EXPECT_TRUE(MissionPassenger(1).CompareTag("Customer"));

  // Finish the first ride.
  ArriveAtDoor(MissionPassenger(0));
  for (int n = 0; n < 500 && MissionPassenger(0).GetComponent<CustomerData>()->enabled(); ++n) Frames(1);
  drive->OK_ButtonPressedClientPanel();
  EXPECT_LT(timer->timeVal, 160.0f) << "seating does not restart the level's clock (nor a career ride's start)";
  EXPECT_FALSE(timer->stop);
  EXPECT_FLOAT_EQ(run->missionTimeLeft(), timer->timeVal);
  const int coins = Coins();
  DriveTowards(run->missionDestinations()[0]->transform().position(), 10.0f, 1.0f);
  for (int n = 0; n < 400 && Completions() == 0; ++n) Frames(1);
  ASSERT_EQ(Completions(), 1u);
  EXPECT_GT(Coins(), coins) << "the drop-off pays as usual";
  EXPECT_FALSE(drive->levelcompleteScreen->activeSelf());
  EXPECT_TRUE(run->deliveredNotice->activeSelf());
  EXPECT_EQ(run->deliveredText->text, "Delivered 1 of 2");
  EXPECT_FALSE(timer->stop) << "the drop-off before the last leaves the clock counting";
  const float left = timer->timeVal;
  Seconds(3.1f);
  EXPECT_NEAR(timer->timeVal, left - 3.1f, 0.05f);
  EXPECT_FALSE(drive->PickPoints->activeSelf()) << "no beacon lights up after a mission's drop-off";
  EXPECT_FALSE(run->deliveredNotice->activeSelf());

  EXPECT_EQ(Count("levelComplete"), 0u) << "a drop-off before the last does not complete the mission";
  Deliver(1);
  EXPECT_EQ(Count("levelComplete"), 1u);
  EXPECT_EQ(Count("delivered"), 2u);
  ASSERT_EQ(Lines("levelStart").size(), 1u);
  EXPECT_EQ(Lines("levelStart")[0].value("mode", ""), "mission");
  EXPECT_EQ(Lines("levelStart")[0].value("level", 0), 1);
  EXPECT_TRUE(drive->levelcompleteScreen->activeSelf());
  EXPECT_EQ(drive->completeTourText->text, "Mission complete! Every passenger got there in time.");
  EXPECT_EQ(prefs.GetInt(keys::UnlockedMission, 1), 2);
  EXPECT_TRUE(timer->stop) << "the last drop-off stops the clock";
  EXPECT_TRUE(run->finished());
  Seconds(1.0f);
  EXPECT_FALSE(drive->PickPoints->activeSelf());
  EXPECT_FALSE(pointsVolume->activeSelf()) << "kept off after each drop-off";
}

struct UnlockCase {
  int mission, stored, expected;
};

// GoogleTest finds this by argument type and uses it to describe a failing case instead of
// printing raw bytes.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << "mission " << c.mission << ", unlocked " << c.stored; }

// LevelRunTest already derives from the GoogleTest base class, so just the parameter interface is
// added; TestWithParam would bring in that base a second time.
class MissionUnlockTest : public LevelRunTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MissionUnlockTest, APassRaisesTheUnlockedMissionToTheNextButNeverLowersIt) {
  const UnlockCase c = GetParam();
  prefs.SetInt(keys::UnlockedMission, c.stored);
  Run(LevelRun::kMissionMode, c.mission, {Vec3(0.0f, 0.0f, -20.0f), {Vec3(-30.0f, 0.0f, 0.0f)}, {Vec3(0.0f)}});
  Deliver(0);
  EXPECT_TRUE(drive->levelcompleteScreen->activeSelf()) << "a single passenger is the last";
  EXPECT_EQ(prefs.GetInt(keys::UnlockedMission, 1), c.expected);
}

// Passing mission 2 with 2 unlocked gives 3. Replaying mission 1 with 4 unlocked keeps 4, and
// passing mission 5 keeps 5, so the stored value neither drops nor goes beyond 5.
INSTANTIATE_TEST_SUITE_P(Missions, MissionUnlockTest,
                         ::testing::Values(UnlockCase{2, 2, 3}, UnlockCase{1, 4, 4}, UnlockCase{5, 5, 5}));

TEST_F(LevelRunTest, AMissionWithoutItsHudLogsEachMissingPartOnceAndStillRuns) {
  Run(LevelRun::kMissionMode, 1, kMission, /*hud*/ false);
  Deliver(0);
  EXPECT_FALSE(drive->levelcompleteScreen->activeSelf());
  Seconds(1.0f);
  int notice = 0;
  for (const auto& entry : engine.log().entries()) notice += entry.text == "LevelRun: no deliveredNotice";
  EXPECT_EQ(notice, 1);
  EXPECT_EQ(run->delivered(), 1);
}

struct EmptyLevelCase {
  const char* what;
  int mode;
  Layout layout;
  const char* line;
};

void PrintTo(const EmptyLevelCase& c, std::ostream* os) { *os << c.what; }

class EmptyLevelTest : public LevelRunTest, public ::testing::WithParamInterface<EmptyLevelCase> {};

TEST_P(EmptyLevelTest, NeverStartsAndSaysWhyOnce) {
  const EmptyLevelCase& c = GetParam();
  Run(c.mode, 1, c.layout);
  Seconds(1.0f);
  EXPECT_EQ(run->mission() + run->drivingTest(), 0);
  EXPECT_TRUE(timer->stop) << "no clock runs";
  const auto& roots = c.mode == LevelRun::kMissionMode ? spawner->missions : spawner->drivingTest;
  EXPECT_FALSE(roots[1]->activeSelf()) << "not laid out";
  int logged = 0;
  for (const auto& entry : engine.log().entries()) logged += entry.text == c.line;
  EXPECT_EQ(logged, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, EmptyLevelTest,
    ::testing::Values(EmptyLevelCase{"MissionWithoutPassengers", LevelRun::kMissionMode,
                                     Layout{Vec3(0.0f), {}, {Vec3(0.0f, 0.0f, 30.0f)}},
                                     "LevelRun: mission 1 has no passengers; it does not start"},
                      EmptyLevelCase{"MissionWithoutDestinations", LevelRun::kMissionMode,
                                     Layout{Vec3(0.0f), {Vec3(-30.0f, 0.0f, 0.0f)}, {}},
                                     "LevelRun: mission 1 has no destinations; it does not start"},
                      EmptyLevelCase{"TestWithoutCheckpoints", LevelRun::kDrivingTestMode, Layout{Vec3(0.0f), {}, {}},
                                     "LevelRun: driving test 1 has no checkpoints; it does not start"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelRunTest, TheMissionClockRunningOutFailsTheMission) {
  Run(LevelRun::kMissionMode, 1, kMission);
  Seconds(159.9f);
  EXPECT_FALSE(run->finished());
  EXPECT_LT(run->missionTimeLeft(), 0.2f);
  Seconds(0.2f);
  EXPECT_TRUE(run->finished());
  Seconds(1.1f);
  EXPECT_TRUE(levelfail->activeSelf());
  EXPECT_EQ(FailCause(), "time");
}

TEST_F(LevelRunTest, DrivingTestTakesHeldStopsInItsCheckpointsInOrder) {
  Run(LevelRun::kDrivingTestMode, 1, kTest);
  ASSERT_EQ(Lines("levelStart").size(), 1u);
  EXPECT_EQ(Lines("levelStart")[0].value("mode", ""), "test");
  EXPECT_EQ(Lines("levelStart")[0].value("level", 0), 1);
  const auto& checkpoints = run->checkpoints();
  ASSERT_EQ(checkpoints.size(), 3u);
  EXPECT_TRUE(checkpoints[0]->activeSelf());
  EXPECT_FALSE(checkpoints[1]->activeSelf());
  EXPECT_FALSE(checkpoints[2]->activeSelf());
  EXPECT_TRUE(timer->stop);

  StopIn(1, 2.0f);
  EXPECT_EQ(run->currentCheckpoint(), 0) << "a stop in checkpoint 2 first does nothing";

  // Rolling through fast is no stop; a stop broken by moving off starts again.
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 24.0f));
  velocity = Vec3(0.0f, 0.0f, 3.0f);
  Seconds(4.0f);
  EXPECT_EQ(run->currentCheckpoint(), 0);
  StopIn(0, 0.6f);
  velocity = Vec3(0.0f, 0.0f, 3.0f);
  Frames(3);
  velocity = Vec3(0.0f, 0.0f, -3.0f);
  Frames(3);
  Stop();
  Seconds(0.6f);
  EXPECT_EQ(run->currentCheckpoint(), 0);
  EXPECT_FALSE(parkingImg->gameObject().activeSelf()) << "the trip handler ignores checkpoints";
  Seconds(0.5f);
  EXPECT_EQ(run->currentCheckpoint(), 1);
  EXPECT_FALSE(checkpoints[0]->activeSelf());
  EXPECT_TRUE(checkpoints[1]->activeSelf());

  // Creeping below 2 m/s counts as standing.
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 58.0f));
  velocity = Vec3(0.0f, 0.0f, 1.5f);
  Seconds(1.1f);
  EXPECT_EQ(run->currentCheckpoint(), 2);

  const int coins = Coins();
  const int drops = prefs.GetInt(keys::CustomerDrop);
  StopIn(2, 1.1f);
  EXPECT_TRUE(run->finished());
  EXPECT_TRUE(drive->levelcompleteScreen->activeSelf());
  EXPECT_EQ(drive->LevelCompleteCoinsText->text, "0");
  EXPECT_EQ(drive->LevelCompleteTotalCoinsText->text, "0");
  EXPECT_EQ(drive->completeTourText->text, "Driving test passed! Every checkpoint, not a scratch.");
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(prefs.GetInt(keys::CustomerDrop), drops);
  ASSERT_EQ(Count("levelComplete"), 1u) << "the pass completes the level";
  EXPECT_EQ(Lines("levelComplete")[0].value("fare", -1), 0);
  EXPECT_EQ(Lines("levelComplete")[0].value("coins", -1), coins);
  const std::vector<nlohmann::json> held = Lines("checkpoint");
  ASSERT_EQ(held.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(held[i].value("index", 0), i + 1);
  EXPECT_FALSE(Reported("delivered")) << "no trip is counted";
  EXPECT_EQ(prefs.GetInt(keys::UnlockedDrivingTest, 1), 2);
  EXPECT_FALSE(pointsVolume->activeSelf());
}

struct CollisionCase {
  const char* what;
  float speed;  // m/s
  bool ground;
  bool fails;
};

void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.what; }

class TestCollisionTest : public LevelRunTest, public ::testing::WithParamInterface<CollisionCase> {};

// The limit of 5 km/h is about 1.39 m/s, so 3 m/s (10.8 km/h) lies above it and 1 m/s (3.6 km/h)
// below. The kerb case hits at 3 m/s too but is excused because its box is a child of the ground
// root.
TEST_P(TestCollisionTest, OnlyCollisionsAboveFiveKmhWithAnythingButTheGroundFail) {
  const CollisionCase c = GetParam();
  Run(LevelRun::kDrivingTestMode, 1, kTest);
  GameObject& groundRoot = engine.CreateObject("Ground");
  run->ground = &groundRoot;
  // The wall stands 20 m to the side of the street with the checkpoints, so no held stop can
  // interfere with the result.
  Wall(Vec3(20.0f, 0.0f, 10.0f), c.ground ? &groundRoot : nullptr);
  taxi->transform().SetPosition(Vec3(20.0f, 0.0f, 0.0f));
  velocity = Vec3(0.0f, 0.0f, c.speed);
  Seconds(8.0f);
  ASSERT_LT(taxi->transform().position().z, 10.0f) << "the taxi ran into it";
  Stop();
  // A failure shows its screen about a second late, so the wait is needed before the screen's
  // state means anything, also for the cases expected not to fail.
  Seconds(1.2f);
  EXPECT_EQ(run->finished(), c.fails);
  EXPECT_EQ(levelfail->activeSelf(), c.fails);
  EXPECT_EQ(FailCause(), c.fails ? "collision" : "");
}

INSTANTIATE_TEST_SUITE_P(Contacts, TestCollisionTest,
                         ::testing::Values(CollisionCase{"WallFast", 3.0f, false, true},
                                           CollisionCase{"WallAtWalkingPace", 1.0f, false, false},
                                           CollisionCase{"KerbFast", 3.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LevelRunTest, ATaxiStandingStillThatIsRunIntoHasNotCollided) {
  Run(LevelRun::kDrivingTestMode, 1, kTest);
  taxi->transform().SetPosition(Vec3(20.0f, 0.0f, 0.0f));
  Stop();
  GameObject& cart = Wall(Vec3(20.0f, 0.0f, 12.0f));
  Rigidbody* cartBody = nullptr;
  {
    Engine::ConstructionScope scope(engine);
    cartBody = &cart.AddComponent<Rigidbody>();
    // Without gravity, and with rotation and height frozen, the cart slides level along z until it
    // meets the taxi.
    cartBody->useGravity = false;
    cartBody->constraints = kFreezeRotation | kFreezePositionY;
  }
  // The cart arrives at 4 m/s, or 14.4 km/h, well over the limit. The run must still go on, so
  // what counts is the taxi's own speed, which is zero here.
  cartBody->SetVelocity(Vec3(0.0f, 0.0f, -4.0f));
  Seconds(4.0f);
  ASSERT_LT(cart.transform().position().z, 4.0f) << "the cart reached the taxi";
  Seconds(1.2f);
  EXPECT_FALSE(run->finished());
  EXPECT_FALSE(levelfail->activeSelf());
}

TEST_F(LevelRunTest, AShoveFromACarThatRanIntoTheStillTaxiIsNoCollisionOfTheTaxis) {
  Run(LevelRun::kDrivingTestMode, 1, kTest);
  auto* judge = taxi->GetComponent<LevelCollisionJudge>();
  ASSERT_NE(judge, nullptr);
  GameObject& car = Wall(Vec3(20.0f, 0.0f, -3.0f));
  Collision hit;
  hit.gameObject = &car;
  hit.collider = car.GetComponent<Collider>();
  hit.normal = Vec3(0.0f, 0.0f, 1.0f);  // from the car behind towards the taxi
  // Standing at the step's start; the contact sets it moving at 11 km/h.
  body->SetVelocity(Vec3(0.0f));
  judge->FixedUpdate();
  body->SetVelocity(Vec3(0.0f, 0.0f, 3.0f));
  judge->OnCollisionEnter(hit);
  EXPECT_FALSE(run->finished());
  // Shoved on at 11 km/h, it is caught up with again: still the car's doing.
  judge->FixedUpdate();
  judge->OnCollisionEnter(hit);
  EXPECT_FALSE(run->finished());
  // Backing into it at that speed is the taxi's.
  body->SetVelocity(Vec3(0.0f, 0.0f, -3.0f));
  judge->FixedUpdate();
  judge->OnCollisionEnter(hit);
  EXPECT_TRUE(run->finished());
}

TEST_F(LevelRunTest, PassingTheLastDrivingTestKeepsTheUnlockedTestAtThree) {
  prefs.SetInt(keys::UnlockedDrivingTest, 3);
  Run(LevelRun::kDrivingTestMode, 3, kTest);
  // The stops go in index order because each checkpoint becomes active once the one before it has
  // been passed. Level 3 with 3 already stored must leave 3, the highest value kept for driving
  // tests.
  for (int i = 0; i < 3; ++i) StopIn(i, 1.1f);
  EXPECT_TRUE(run->finished());
  EXPECT_EQ(prefs.GetInt(keys::UnlockedDrivingTest, 1), 3);
}

}  // namespace
}  // namespace ks::drive_test
