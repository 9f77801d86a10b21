// Mission 1 chosen as the menus choose it and played in the real town: laid out with its own
// passenger, its time limit and its objective; passed within the limit it opens mission 2, run out
// of time it fails and opens nothing.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/platform/preferences.h"
#include "engine/ui/text.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/timer_script.h"
#include "game/progress/keys.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

constexpr float kMission1Limit = 160.0f;  // s

std::string ObjectiveText(const GamePlayScript& drive) {
  const Transform& first = drive.objectiveScreen->transform().GetChild(0);
  return first.GetChild(0).gameObject().GetComponent<Text>()->text;
}

class MissionOne : public ::testing::Test {
 protected:
  static test::TownDrive::Options Mission1() {
    test::TownDrive::Options options;
    options.level = DriveChoice{DriveChoice::Mode::Mission, 1};
    return options;
  }

  // Up to the player's OK on the objective screen.
  void LayOut() {
    ASSERT_EQ(town.refused(), "");
    ASSERT_TRUE(town.RunUntil([&] { return town.level() && town.level()->mission() == 1; }, 2.0f))
        << "mission 1 was not laid out";
    laidOutAt = town.engine().time().time;
    drive = GamePlayScript::_instance.get();
    run = town.level();
    ASSERT_EQ(run->missionPassengers().size(), 1u);
    ASSERT_EQ(run->missionDestinations().size(), 1u);
  }

  test::TempDir dir;
  test::TownDrive town{dir.path(), Mission1()};
  GamePlayScript* drive = nullptr;
  LevelRun* run = nullptr;
  double laidOutAt = 0.0;
};

TEST_F(MissionOne, PassedWithinItsTimeLimitRaisesUnlockedMissionToTwo) {
  LayOut();
  // Its start: the taxi at the level's start pose, held still under the objective, the limit set.
  EXPECT_TRUE(drive->objectiveScreen->activeSelf());
  EXPECT_EQ(ObjectiveText(*drive), "Hey! Pick and Drop a Customer waiting. Hurry Up!");
  GameObject& taxi = *SpawnHandler::Selected_Taxi.get();
  EXPECT_TRUE(taxi.GetComponent<Rigidbody>()->isKinematic());
  const Vec3 start = SpawnHandler::instance.get()->missions[1]->transform().GetChild(0).position();
  EXPECT_LT(glm::length(Vec3(taxi.transform().position().x - start.x, 0.0f, taxi.transform().position().z - start.z)),
            0.5f);
  const TimerScript& timer = *drive->gameObject().GetComponent<TimerScript>();
  EXPECT_FALSE(timer.stop);
  EXPECT_NEAR(timer.timeVal, kMission1Limit, 0.1f);
  EXPECT_FLOAT_EQ(run->missionTimeLeft(), timer.timeVal) << "the level timer is the mission's one clock";
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedMission, 1), 1);
  const SpawnHandler& spawner = *SpawnHandler::instance.get();
  EXPECT_TRUE(spawner.missions[1]->activeSelf());
  EXPECT_EQ(spawner.missionCustomers, 1);
  EXPECT_EQ(spawner.missionCubes, 1);

  ASSERT_TRUE(town.CloseObjective());
  EXPECT_FALSE(taxi.GetComponent<Rigidbody>()->isKinematic());
  // The city's own passengers stay away: no pick points, no one else waiting.
  town.Run(2.5f);
  EXPECT_FALSE(drive->PickPoints->activeSelf());
  EXPECT_TRUE(drive->customersList.empty());

  ASSERT_TRUE(town.PickUp(*run->missionPassengers()[0])) << "the mission's passenger never sat down";
  drive->OK_ButtonPressedClientPanel();
  EXPECT_EQ(SpawnHandler::TargetTrans.get(), run->missionDestinations()[0].get()) << "not the level's destination";
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedMission, 1), 1) << "opened before the drop-off";
  const int coinsBefore = town.prefs().GetInt(keys::Coins);
  ASSERT_TRUE(town.DropOff()) << "no drop-off";

  EXPECT_TRUE(run->finished());
  EXPECT_EQ(town.prefs().GetInt(keys::Coins), coinsBefore + GamePlayScript::TotalFair.get())
      << "the trip pays as any other";
  EXPECT_GT(run->missionTimeLeft(), 0.0f);
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedMission, 1), 2);
  EXPECT_EQ(town.prefs().GetInt(keys::LevelsUnlocked), 0);  // a mission is no career level
  EXPECT_EQ(drive->UnlockedMission, 2);
  EXPECT_TRUE(drive->levelcompleteScreen->activeSelf());
  EXPECT_EQ(town.Count("levelFailed"), 0);
  // Won is won: the clock stood still from the drop-off on.
  const float left = run->missionTimeLeft();
  town.Run(3.0f);
  EXPECT_FLOAT_EQ(run->missionTimeLeft(), left);
  EXPECT_EQ(town.Count("levelFailed"), 0);
}

TEST_F(MissionOne, RunOutOfTimeFailsAndOpensNothing) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "160 s of a whole drive: played in the optimised build";
  LayOut();
  ASSERT_TRUE(town.CloseObjective());
  // The passenger aboard and the marker never reached.
  ASSERT_TRUE(town.PickUp(*run->missionPassengers()[0])) << "the mission's passenger never sat down";
  drive->OK_ButtonPressedClientPanel();

  town.Run(static_cast<float>(laidOutAt + kMission1Limit - 0.5 - town.engine().time().time));
  EXPECT_FALSE(run->finished()) << "over with " << run->missionTimeLeft() << " s left";
  EXPECT_FALSE(drive->levelfailScreen->activeSelf());
  ASSERT_TRUE(town.RunUntil([&] { return drive->levelfailScreen->activeSelf(); }, 2.5f))
      << "no level-failed screen once the 160 s were up";
  const std::string& failed = town.lines().back();
  EXPECT_NE(failed.find("\"event\":\"levelFailed\""), std::string::npos) << failed;
  EXPECT_NE(failed.find("\"cause\":\"time\""), std::string::npos) << failed;
  EXPECT_EQ(town.engine().time().timeScale, 0.0f);
  EXPECT_FALSE(SpawnHandler::Selected_Taxi.get()->activeSelf());
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedMission, 1), 1);
  EXPECT_EQ(drive->UnlockedMission, 1);
  EXPECT_EQ(town.Count("levelComplete"), 0);
}

}  // namespace
}  // namespace ks
