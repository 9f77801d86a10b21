// The autopilot plays whole career trips in the real town through the player's controls and the
// HUD's buttons; the progress store and the report must agree with the meter and the fines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "engine/platform/preferences.h"
#include "game/drive/game_play_script.h"
#include "game/frontend/vehicle_selection.h"
#include "game/progress/keys.h"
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

class AutopilotCareer : public ::testing::TestWithParam<const char*> {};

TEST_P(AutopilotCareer, CompletesThreeTripsPaidByTheMeterLessTheFines) {
  test::TempDir dir;
  test::TownDrive::Options options;
  options.city = GetParam();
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
  EXPECT_EQ(town.prefs().GetInt(keys::GameEarnings), 3000);

  int fares = 0, fines = 0, distance = -1, paid = 0;
  for (const std::string& line : town.lines()) {
    if (Is(line, "destination")) distance = Field(line, "distance");
    if (Is(line, "fine")) fines += Field(line, "coins");
    if (!Is(line, "levelComplete")) continue;
    ASSERT_GE(distance, 0) << "a trip completed without a destination: " << line;
    EXPECT_EQ(Field(line, "fare"), MeterSum(distance)) << line;
    fares += Field(line, "fare");
    distance = -1;
    ++paid;
  }
  EXPECT_EQ(paid, 3);
  EXPECT_EQ(town.prefs().GetInt(keys::Coins), kStartCoins + fares - fines);
  // At night the weather runs on its clock through the whole drive (first shower at 30 s, then
  // every 50 s); the day stays dry.
  if (VehicleSelection::nightenv)
    EXPECT_GE(run.rainChanges, 2);
  else
    EXPECT_EQ(run.rainChanges, 0);
}

INSTANTIATE_TEST_SUITE_P(BothCities, AutopilotCareer, ::testing::Values("CityDay", "CityNight"));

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

}  // namespace
}  // namespace ks
