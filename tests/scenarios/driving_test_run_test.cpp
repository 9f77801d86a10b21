// Driving test 1 chosen as the menus choose it and played in the real town: a held stop in its
// checkpoint passes it and opens test 2; driving into something on the way fails it and opens
// nothing. A bump at walking pace is no collision.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/preferences.h"
#include "engine/ui/text.h"
#include "game/drive/city_roots.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/timer_script.h"
#include "game/progress/keys.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

// Plays driving test 1 from its objective screen to a pass or a failure. Tests that drive call
// Start first, since it waits for the level, fills the fixture's pointers and closes the
// objective. They then hold the taxi in the checkpoint or launch it at something solid. The
// outcome is read from several places that must agree: the level run, the controller's screens,
// the logged event lines and the saved preferences.
constexpr int kCoins = 500;

// Finds the text by position, as the first child of the screen's first child, so reordering those
// children in the scene breaks it.
std::string ObjectiveText(const GamePlayScript& drive) {
  const Transform& first = drive.objectiveScreen->transform().GetChild(0);
  return first.GetChild(0).gameObject().GetComponent<Text>()->text;
}

// Climbs the parents starting with the object itself, so a root counts as within itself. A null
// object gives false.
bool Within(const GameObject* object, const GameObject* root) {
  for (; object; object = object->parent())
    if (object == root) return true;
  return false;
}

class DrivingTestOne : public ::testing::Test {
 protected:
  // Static because it feeds the town's initialiser, which runs before the pointer members below
  // are set.
  static test::TownDrive::Options Test1() {
    test::TownDrive::Options options;
    options.level = DriveChoice{DriveChoice::Mode::Test, 1};
    options.coins = kCoins;
    return options;
  }

  // Laid out, the objective read and closed: the taxi at the start, free to drive.
  void Start() {
    ASSERT_EQ(town.refused(), "");
    // level() can be null until the level is laid out, so it is tested before its number is read.
    ASSERT_TRUE(town.RunUntil([&] { return town.level() && town.level()->drivingTest() == 1; }, 2.0f))
        << "driving test 1 was not laid out";
    drive = GamePlayScript::_instance.get();
    run = town.level();
    ASSERT_EQ(run->checkpoints().size(), 1u);
    ASSERT_TRUE(town.CloseObjective());
    town.Run(0.5f);  // settled on its wheels
    taxi = SpawnHandler::Selected_Taxi.get().get();
  }

  // True once the run has finished within the given time, which by itself does not say passed or
  // failed. Start has made sure that there is exactly one checkpoint, so element 0 is the right
  // one.
  bool HoldInCheckpoint(float seconds = 4.0f) {
    const Transform& checkpoint = run->checkpoints()[0]->transform();
    return town.HoldTaxiAt(
        checkpoint.position(), checkpoint.eulerAngles().y, [&] { return run->finished(); }, seconds);
  }

  // A car of the town stood in the taxi's lane, `gap` metres of road between their bumpers.
  GameObject* ParkCarAhead(float gap) {
    const Transform& t = taxi->transform();
    // The positions are those of the cars' middles, so 4.4 m covers the bodywork and the gap comes
    // on top: a gap of 8 puts the other car 12.4 m ahead, a gap of 0.3 puts it 4.7 m ahead.
    Vec3 at = t.position() + t.forward() * (4.4f + gap);
    at.y = 0.0f;
    return town.TakeTrafficCar(at, t.eulerAngles().y);
  }

  // The failure as the drive controller ends a level: buttons and timer away at once, the
  // level-failed screen a second later with the game standing still and the taxi gone.
  void ExpectFailed(const char* cause) {
    EXPECT_TRUE(run->finished());
    // The second is counted from this call, so call it as soon as the run has finished, with no
    // time run in between.
    const double failedAt = town.engine().time().time;
    EXPECT_FALSE(drive->gpButtons->activeSelf());
    EXPECT_FALSE(drive->rccButtons->activeSelf());
    EXPECT_TRUE(drive->gameObject().GetComponent<TimerScript>()->stop);
    // Stops just short of the second to see the screen still hidden. The wait below then allows up
    // to 1.2 s in all, and the time check narrows that to between 0.95 and 1.05 s.
    town.Run(0.9f);
    EXPECT_FALSE(drive->levelfailScreen->activeSelf()) << "shown before its second";
    ASSERT_TRUE(town.RunUntil([&] { return drive->levelfailScreen->activeSelf(); }, 0.3f))
        << "no level-failed screen a second after the failure";
    EXPECT_NEAR(town.engine().time().time - failedAt, 1.0, 0.05);
    EXPECT_EQ(town.engine().time().timeScale, 0.0f);
    EXPECT_FALSE(taxi->activeSelf());
    EXPECT_EQ(town.Count("levelFailed"), 1);
    // Looks for the quoted pair, such as "cause":"collision", in the last line logged, so the
    // failure must be the latest event.
    EXPECT_NE(town.lines().back().find(std::string("\"cause\":\"") + cause + "\""), std::string::npos)
        << town.lines().back();
    EXPECT_FALSE(drive->levelcompleteScreen->activeSelf());
    // The second argument is the value for a key never saved, so an unsaved key and a stored 1
    // both count as nothing opened.
    EXPECT_EQ(town.prefs().GetInt(keys::UnlockedDrivingTest, 1), 1);
    EXPECT_EQ(drive->UnlockedDrivingTest, 1);
  }

  test::TempDir dir;
  test::TownDrive town{dir.path(), Test1()};
  GamePlayScript* drive = nullptr;
  LevelRun* run = nullptr;
  GameObject* taxi = nullptr;
};

TEST_F(DrivingTestOne, StartsUnderItsObjectiveWithNoTimeLimit) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  // Start is not used here because it closes the objective, and the state before the player's OK
  // is what is checked first.
  ASSERT_TRUE(town.RunUntil([&] { return town.level() && town.level()->drivingTest() == 1; }, 2.0f));
  const GamePlayScript& controller = *GamePlayScript::_instance.get();
  EXPECT_TRUE(controller.objectiveScreen->activeSelf());
  EXPECT_EQ(ObjectiveText(controller), "Beginner TEST! Drive Carefully without Colliding anywhere.");
  EXPECT_TRUE(SpawnHandler::_rigidbody.get()->isKinematic()) << "the taxi waits for the OK";
  const TimerScript& timer = *controller.gameObject().GetComponent<TimerScript>();
  EXPECT_TRUE(timer.stop);
  EXPECT_FALSE(timer.timeText->transform().parent()->gameObject().activeSelf());
  const GameObject& taxiObject = *SpawnHandler::Selected_Taxi.get();
  // The list is indexed by the test's own number, so test 1 is element 1. Its first child marks
  // the start pose.
  const Vec3 start = SpawnHandler::instance.get()->drivingTest[1]->transform().GetChild(0).position();
  const Vec3 at = taxiObject.transform().position();
  // Height is zeroed out, so only the distance along the ground counts.
  EXPECT_LT(glm::length(Vec3(at.x - start.x, 0.0f, at.z - start.z)), 0.5f);
  EXPECT_TRUE(SpawnHandler::instance.get()->drivingTest[1]->activeSelf());
  EXPECT_TRUE(town.level()->checkpoints()[0]->activeSelf());

  town.Run(2.5f);  // past the drive's start-up
  EXPECT_FALSE(controller.PickPoints->activeSelf());
  EXPECT_TRUE(controller.customersList.empty());
  ASSERT_TRUE(town.CloseObjective());
  EXPECT_FALSE(controller.objectiveScreen->activeSelf());
  EXPECT_FALSE(SpawnHandler::_rigidbody.get()->isKinematic());
  EXPECT_TRUE(controller.Coins->activeSelf());
  EXPECT_TRUE(controller.XP->activeSelf());
}

TEST_F(DrivingTestOne, AHeldStopInItsCheckpointPassesItAndRaisesUnlockedDrivingTestToTwo) {
  Start();
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedDrivingTest, 1), 1);
  // Taken before the taxi is put in the checkpoint, so the time measured below covers the whole
  // hold.
  const double arrived = town.engine().time().time;
  ASSERT_TRUE(HoldInCheckpoint()) << "the stop in the checkpoint was not taken";
  EXPECT_GE(town.engine().time().time - arrived, 1.0) << "passed before a whole second's stop";
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedDrivingTest, 1), 2);
  EXPECT_EQ(drive->UnlockedDrivingTest, 2);
  EXPECT_TRUE(drive->levelcompleteScreen->activeSelf());
  EXPECT_FALSE(drive->levelfailScreen->activeSelf());
  EXPECT_EQ(town.Count("levelFailed"), 0);
  // A test pays nothing.
  town.Run(1.0f);
  // The drive began with 500 coins, so a payment or a charge would both show.
  EXPECT_EQ(town.prefs().GetInt(keys::Coins), kCoins);
  EXPECT_EQ(drive->LevelCompleteTotalCoinsText->text, "0");
}

TEST_F(DrivingTestOne, DrivingIntoAParkedCarFailsIt) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  Start();
  const Transform& t = taxi->transform();
  const Vec3 start = t.position();
  const float yaw = t.eulerAngles().y;
  // The road itself is no collision, at any speed.
  town.LaunchTaxi(start, yaw, 30.0f);
  town.Run(1.0f);
  ASSERT_FALSE(run->finished()) << "failed on the open road";
  // Back to the start after the free run, so that the car is parked in the stretch of road just
  // shown to be clear.
  town.PutTaxi(start, yaw);
  town.Run(0.5f);

  ASSERT_NE(ParkCarAhead(8.0f), nullptr) << "no traffic in the town";
  // t refers to the live transform and gives the taxi's place now, while start and yaw are copies
  // from before the first launch.
  town.LaunchTaxi(t.position(), yaw, 30.0f);
  ASSERT_TRUE(town.RunUntil([&] { return run->finished(); }, 3.0f)) << "drove into the car and the test went on";
  ExpectFailed("collision");
}

TEST_F(DrivingTestOne, DrivingOverTheKerbIntoAWallFailsIt) {
  Start();
  // The nearest building to one side of the road.
  const Transform& t = taxi->transform();
  const GameObject* ground = CityRoots::Find(town.engine())->ground.get();
  QueryOptions query;
  // The ray starts at the taxi's own position and would otherwise hit the taxi first.
  query.ignoreBody = taxi->GetComponent<Rigidbody>();
  std::optional<RaycastHit> wall;
  Vec3 towards{0.0f};
  for (const Vec3 side : {t.right(), -t.right()}) {
    const auto hit = town.engine().Get<Physics>()->Raycast(t.position() + kUp, side, 20.0f, query);
    // A hit on the ground object or its children is no building. Of two valid sides the nearer
    // wins, and the first one found is taken because wall is still empty.
    if (hit && !Within(&hit->collider->gameObject(), ground) && (!wall || hit->distance < wall->distance))
      wall = hit, towards = side;
  }
  ASSERT_TRUE(wall) << "no building beside the start";
  // Turns the chosen direction into a yaw measured from +z: (1, 0, 0) gives 90 degrees and (-1, 0,
  // 0) gives -90. The taxi is then launched facing the wall, not along the road.
  const float yaw = glm::degrees(std::atan2(towards.x, towards.z));
  town.LaunchTaxi(t.position(), yaw, 25.0f);
  ASSERT_TRUE(town.RunUntil([&] { return run->finished(); }, 3.0f)) << "drove into a wall and the test went on";
  ExpectFailed("collision");
}

TEST_F(DrivingTestOne, ABumpAtWalkingPaceIsNoCollision) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  Start();
  ASSERT_NE(ParkCarAhead(0.3f), nullptr) << "no traffic in the town";
  const Transform& t = taxi->transform();
  // A copy, not a reference, so the distance rolled can be measured after the launch.
  const Vec3 from = t.position();
  town.LaunchTaxi(t.position(), t.eulerAngles().y, 4.0f);
  town.Run(2.0f);
  // Left to roll it would go on twice as far: the car stopped it.
  EXPECT_LT(glm::length(t.position() - from), 1.0f) << "never reached the car";
  EXPECT_FALSE(run->finished());
  EXPECT_EQ(town.Count("levelFailed"), 0);
  // The same run must still be winnable: the bump neither ended it nor kept the later stop from
  // counting.
  ASSERT_TRUE(HoldInCheckpoint()) << "the stop in the checkpoint was not taken";
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedDrivingTest, 1), 2);
}

}  // namespace
}  // namespace ks
