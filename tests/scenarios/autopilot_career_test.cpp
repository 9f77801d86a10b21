// The autopilot plays whole career trips in the real town through the player's controls and the
// HUD's buttons; the progress store and the report must agree with the meter and the fines.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "engine/input/input.h"
#include "engine/platform/preferences.h"
#include "game/drive/game_play_script.h"
#include "game/drive/spawn_handler.h"
#include "game/frontend/vehicle_selection.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "packages/analytics/analytics.h"
#include "packages/vehicle/vehicle_controller.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

constexpr int kStartCoins = 500;

// The meter's sum for a trip that starts `distance` away and ends at the marker.
int MeterSum(int distance) {
  int fare = 0;
  for (int threshold = distance - 10; threshold > -10; threshold -= 10) fare += threshold / 50;
  return fare;
}

bool Is(const std::string& line, const std::string& event) {
  return line.find("\"event\":\"" + event + "\"") != std::string::npos;
}

// A whole-number field of a report line.
int Field(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1 : std::stoi(line.substr(at + key.size() + 3));
}

struct DriveSeen {
  int rainChanges = 0;
};

// Frames with the autopilot between them until it finishes or `seconds` of game time pass.
DriveSeen Drive(test::TownDrive& town, autopilot::Autopilot& pilot, double seconds) {
  DriveSeen run;
  bool rain = false;
  const double until = town.engine().time().time + seconds;
  while (!pilot.finished() && town.engine().time().time < until) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
    if (const GamePlayScript* drive = GamePlayScript::_instance; drive && drive->isRain != rain) {
      rain = drive->isRain;
      ++run.rainChanges;
    }
  }
  return run;
}

// A career drive of three trips, and the fines it is to bring: none on a clean run, the named
// ones on a seed whose traffic provokes them.
struct CareerRun {
  const char* city;
  uint64_t seed;
  std::vector<std::string> fines;  // the reasons, in order
};

void PrintTo(const CareerRun& run, std::ostream* os) { *os << run.city << " seed " << run.seed; }

class AutopilotCareer : public ::testing::TestWithParam<CareerRun> {};

TEST_P(AutopilotCareer, CompletesThreeTripsPaidByTheMeterLessTheFines) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  test::TempDir dir;
  test::TownDrive::Options options;
  options.city = GetParam().city;
  options.seed = GetParam().seed;
  options.coins = kStartCoins;
  test::TownDrive town(dir.path(), options);
  VehicleSelection::CurrentEnvName = options.city;  // where "Restart" takes the drive
  VehicleSelection::nightenv = options.city == std::string("CityNight");
  autopilot::Autopilot::Options o;
  o.trips = 3;
  autopilot::Autopilot pilot(town.engine(), o);
  const DriveSeen run = Drive(town, pilot, 3 * 600.0);

  ASSERT_TRUE(pilot.finished());
  ASSERT_EQ(pilot.failure(), "");
  ASSERT_EQ(pilot.tripsCompleted(), 3);
  EXPECT_EQ(town.Count("levelComplete"), 3);
  EXPECT_EQ(town.prefs().GetInt(keys::CustomerDrop), 3);
  EXPECT_EQ(town.prefs().GetInt(keys::LevelsUnlocked), 3);
  EXPECT_EQ(town.prefs().GetInt(keys::GameEarnings), 3000);

  int fares = 0, fines = 0, distance = -1, paid = 0;
  std::vector<std::string> reasons;
  for (const std::string& line : town.lines()) {
    if (Is(line, "destination")) distance = Field(line, "distance");
    if (Is(line, "fine")) {
      fines += Field(line, "coins");
      const size_t at = line.find("\"reason\":\"") + 10;
      reasons.push_back(line.substr(at, line.find('"', at) - at));
    }
    if (!Is(line, "levelComplete")) continue;
    ASSERT_GE(distance, 0) << "a trip completed without a destination: " << line;
    EXPECT_EQ(Field(line, "fare"), MeterSum(distance)) << line;
    fares += Field(line, "fare");
    distance = -1;
    ++paid;
  }
  EXPECT_EQ(paid, 3);
  EXPECT_EQ(reasons, GetParam().fines);
  EXPECT_EQ(town.prefs().GetInt(keys::Coins), kStartCoins + fares - fines);
  // At night the weather runs on its clock through the whole drive (first shower at 30 s, then
  // every 50 s); the day stays dry.
  if (VehicleSelection::nightenv)
    EXPECT_GE(run.rainChanges, 2);
  else
    EXPECT_EQ(run.rainChanges, 0);
}

// Seed 2 runs two red lights with a passenger who minds them, seed 4 touches a car once.
INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotCareer,
                         ::testing::Values(CareerRun{"CityDay", 7, {}}, CareerRun{"CityNight", 7, {}},
                                           CareerRun{"CityDay", 2, {"red light", "red light"}},
                                           CareerRun{"CityDay", 4, {"crash"}}),
                         [](const ::testing::TestParamInfo<CareerRun>& info) {
                           return std::string(info.param.city) + "Seed" + std::to_string(info.param.seed);
                         });

TEST(Autopilot, ATripThatTakesTooLongFailsTheRunWithAReason) {
  test::TempDir dir;
  test::TownDrive town(dir.path());
  autopilot::Autopilot::Options o;
  o.trips = 1;
  o.tripTimeLimit = 20.0;  // no trip in the town is that short
  autopilot::Autopilot pilot(town.engine(), o);
  Drive(town, pilot, 60.0);
  ASSERT_TRUE(pilot.finished());
  EXPECT_EQ(pilot.tripsCompleted(), 0);
  EXPECT_EQ(pilot.failure(), "trip 1 did not complete within 20 s of game time");
}

TEST(Autopilot, TwoTripsThroughContinueEachReportTheirCompletion) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  test::TempDir dir;
  test::TownDrive::Options options;
  options.seed = 4;  // a town where both drop-offs stay clear of the river
  test::TownDrive town(dir.path(), options);
  InstallAnalytics(town.engine(), dir.path() / kAnalyticsFileName);
  autopilot::Autopilot::Options o;
  o.trips = 2;
  o.restartEvery = 0;  // always "Continue": one drive, two passengers
  autopilot::Autopilot pilot(town.engine(), o);
  const GameObject* firstDrive = nullptr;
  bool oneDrive = true;
  const double until = town.engine().time().time + 2 * 600.0;
  while (!pilot.finished() && town.engine().time().time < until) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
    if (const GamePlayScript* drive = GamePlayScript::_instance) {
      if (!firstDrive) firstDrive = &drive->gameObject();
      oneDrive = oneDrive && firstDrive == &drive->gameObject();
    }
  }
  ASSERT_EQ(pilot.failure(), "");
  ASSERT_EQ(pilot.tripsCompleted(), 2);
  ASSERT_EQ(town.Count("levelFailed"), 0);
  EXPECT_TRUE(oneDrive) << "the drive was started again between the trips";
  town.engine().Get<Analytics>()->Flush();

  std::ifstream file(dir.path() / kAnalyticsFileName);
  std::vector<int> picks;
  for (std::string line; std::getline(file, line);)
    if (line.find("\"LevelComp\"") != std::string::npos) picks.push_back(Field(line, "CustomerPick"));
  EXPECT_EQ(picks, (std::vector<int>{1, 2}));
  EXPECT_EQ(town.prefs().GetInt(keys::CustomerDrop), 2);
}

TEST(Autopilot, AFreeDriveFindsItsPassengerInTheZonesAndThenThePickPointsShow) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  test::TempDir dir;
  test::TownDrive town(dir.path());
  town.prefs().SetInt(keys::Mode, 0);  // before the drive wakes: a free drive, not a career
  GameConstants::currentMode = 1;
  autopilot::Autopilot::Options o;
  o.trips = 1;
  autopilot::Autopilot pilot(town.engine(), o);
  ASSERT_TRUE(town.RunUntil([] { return GamePlayScript::_instance.get() != nullptr; }, 1.0f));
  const GamePlayScript& drive = *GamePlayScript::_instance.get();
  ASSERT_EQ(drive.NewcurrentMode, NewGameMode::FreeMode);
  town.RunUntil([] { return false; }, 3.0f);  // past the moment the drive's assets show
  ASSERT_TRUE(drive.PickPoints);
  EXPECT_FALSE(drive.PickPoints->activeSelf());

  Drive(town, pilot, 600.0);
  ASSERT_EQ(pilot.failure(), "");
  ASSERT_EQ(pilot.tripsCompleted(), 1);
  // A level the autopilot restarted on the way is a new drive: ask the one playing now.
  EXPECT_TRUE(town.RunUntil(
      [] {
        const GamePlayScript* now = GamePlayScript::_instance.get();
        return now && now->PickPoints && now->PickPoints->activeSelf();
      },
      2.0f));
}

TEST(Autopilot, AKeyPressHandsTheDriveToThePlayerAndLeavesNoInputBehind) {
  test::TempDir dir;
  test::TownDrive town(dir.path());
  autopilot::Autopilot::Options o;
  o.handOver = true;
  autopilot::Autopilot pilot(town.engine(), o);
  auto speed = [] {
    const auto* car = SpawnHandler::_carcontroller.get().get();
    return car ? car->speedKmh() : 0.0f;
  };
  Input& input = *town.engine().Get<Input>();
  bool driving = false;
  for (int frame = 0; frame < 60 * 30 && !driving; ++frame) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
    driving = speed() > 15.0f;
  }
  ASSERT_TRUE(driving) << "the autopilot never got going";
  EXPECT_FALSE(pilot.finished());

  input.InjectKey(Key::Space, true);
  town.engine().Step(1.0 / 60.0);
  pilot.Tick();
  EXPECT_TRUE(pilot.handedOver());
  EXPECT_TRUE(pilot.finished());
  input.InjectKey(Key::Space, false);
  for (int frame = 0; frame < 10; ++frame) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
  }
  // The player's controls are their own again: nothing of the autopilot's throttle or steering.
  EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_FALSE(input.GetButton("Brake"));
}

}  // namespace
}  // namespace ks
