// The autopilot plays each mission and driving test of the town to its end, as
// `kerbside --autopilot --mode mission:N|test:N` does: every level passed in the day, missions 1
// and 5 and test 3 also at night in the rain; a pass opens the next level of its kind (and
// nothing past the last), a failure leaves the unlock keys as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/autopilot/autopilot.h"
#include "engine/platform/preferences.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/timer_script.h"
#include "game/frontend/vehicle_selection.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

constexpr uint64_t kSeed = 3;  // as the program's checks run them

struct LevelCase {
  const char* city;
  DriveChoice::Mode mode;
  int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.city << (c.mode == DriveChoice::Mode::Mission ? " mission " : " test ") << c.level;
}

std::string Name(const ::testing::TestParamInfo<LevelCase>& info) {
  const LevelCase& c = info.param;
  return std::string(c.city) + (c.mode == DriveChoice::Mode::Mission ? "Mission" : "Test") + std::to_string(c.level);
}

test::TownDrive::Options LevelOptions(const LevelCase& c) {
  test::TownDrive::Options options;
  options.city = c.city;
  options.seed = kSeed;
  options.level = DriveChoice{c.mode, c.level};
  options.unlocked = c.level;
  VehicleSelection::CurrentEnvName = c.city;
  VehicleSelection::nightenv = c.city == std::string("CityNight");
  return options;
}

// Frames with the autopilot between them until it finishes or `seconds` of game time pass.
void Play(test::TownDrive& town, autopilot::Autopilot& pilot, double seconds) {
  const double until = town.engine().time().time + seconds;
  while (!pilot.finished() && town.engine().time().time < until) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
  }
}

std::vector<nlohmann::json> Lines(const test::TownDrive& town, const std::string& event) {
  std::vector<nlohmann::json> out;
  for (const std::string& line : town.lines())
    if (auto j = nlohmann::json::parse(line); j.value("event", "") == event) out.push_back(j);
  return out;
}

class AutopilotLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AutopilotLevel, PlaysItToAPassThatOpensTheNextLevel) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  const LevelCase c = GetParam();
  const bool mission = c.mode == DriveChoice::Mode::Mission;
  test::TempDir dir;
  test::TownDrive town(dir.path(), LevelOptions(c));
  ASSERT_EQ(town.refused(), "");
  autopilot::Autopilot pilot(town.engine(), {});
  Play(town, pilot, 900.0);

  ASSERT_TRUE(pilot.finished()) << "still playing after 900 s";
  EXPECT_EQ(pilot.failure(), "");
  const LevelRun* run = town.level();
  ASSERT_NE(run, nullptr);
  EXPECT_TRUE(run->finished());
  EXPECT_EQ(mission ? run->mission() : run->drivingTest(), c.level);
  EXPECT_EQ(town.Count("levelFailed"), 0);
  ASSERT_EQ(town.Count("levelComplete"), 1) << "one level, one completion";
  const std::vector<nlohmann::json> start = Lines(town, "levelStart");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].value("mode", ""), mission ? "mission" : "test");
  EXPECT_EQ(start[0].value("level", 0), c.level);
  if (mission) {
    // Every passenger of the level carried, within its clock.
    EXPECT_EQ(town.Count("delivered"), static_cast<int>(run->missionPassengers().size()));
    EXPECT_GT(run->missionTimeLeft(), 0.0f);
    const double took = Lines(town, "levelComplete")[0].value("time", 0.0) - start[0].value("time", 0.0);
    EXPECT_LT(took, GameConstants::missionsTime[c.level - 1]);
  } else {
    const std::vector<nlohmann::json> held = Lines(town, "checkpoint");
    ASSERT_EQ(held.size(), run->checkpoints().size());
    for (size_t i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].value("index", 0), static_cast<int>(i) + 1);
    EXPECT_EQ(town.Count("accepted"), 0) << "a test carries no one";
  }
  // The next level of its kind opens; past the last there is none.
  const int last = mission ? 5 : 3;
  EXPECT_EQ(town.prefs().GetInt(mission ? keys::UnlockedMission : keys::UnlockedDrivingTest, 1),
            std::min(c.level + 1, last));
  EXPECT_EQ(town.prefs().GetInt(mission ? keys::UnlockedDrivingTest : keys::UnlockedMission, 1), 1)
      << "the other kind is left alone";
}

using M = DriveChoice::Mode;
INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevel,
                         ::testing::Values(LevelCase{"CityDay", M::Mission, 1}, LevelCase{"CityDay", M::Mission, 2},
                                           LevelCase{"CityDay", M::Mission, 3}, LevelCase{"CityDay", M::Mission, 4},
                                           LevelCase{"CityDay", M::Mission, 5}, LevelCase{"CityDay", M::Test, 1},
                                           LevelCase{"CityDay", M::Test, 2}, LevelCase{"CityDay", M::Test, 3},
                                           LevelCase{"CityNight", M::Mission, 1}, LevelCase{"CityNight", M::Mission, 5},
                                           LevelCase{"CityNight", M::Test, 3}),
                         Name);

TEST(AutopilotLevelFailed, EndsTheRunWithTheCauseAndLeavesTheUnlockKeys) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  test::TempDir dir;
  const LevelCase c{"CityDay", M::Mission, 2};
  test::TownDrive town(dir.path(), LevelOptions(c));
  ASSERT_EQ(town.refused(), "");
  autopilot::Autopilot pilot(town.engine(), {});
  // Laid out, then the clock all but run down: the time is up before anyone is carried.
  while (!pilot.finished() && !(town.level() && town.level()->mission())) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
  }
  ASSERT_TRUE(town.level() && town.level()->mission() == 2);
  GamePlayScript::_instance.get()->gameObject().GetComponent<TimerScript>()->timeVal = 3.0f;
  Play(town, pilot, 30.0);

  ASSERT_TRUE(pilot.finished());
  EXPECT_EQ(pilot.failure(), "autopilot: level failed: time");
  ASSERT_EQ(town.Count("levelFailed"), 1) << "the report has the failure before the run ends";
  EXPECT_EQ(town.Count("levelComplete"), 0);
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedMission, 1), 2);
  EXPECT_EQ(town.prefs().GetInt(keys::UnlockedDrivingTest, 1), 1);
}

}  // namespace
}  // namespace ks
