// Between trips the autopilot looks after the taxi like a player: with the tank nearly dry it
// drives to the nearest gas station and buys fuel at its panel, and with the taxi badly knocked
// about it has it repaired at a service station; then it goes on with its trip.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot/autopilot.h"
#include "engine/platform/preferences.h"
#include "game/drive/game_play_script.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/keys.h"
#include "packages/vehicle/vehicle_controller.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

constexpr int kStartCoins = 500;

int Field(const std::string& line, const std::string& key) {
  const size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? 0 : std::stoi(line.substr(at + key.size() + 3));
}

bool Is(const std::string& line, const std::string& event) {
  return line.find("\"event\":\"" + event + "\"") != std::string::npos;
}

struct ServiceCase {
  const char* what;
  float fuel;    // stored for the taxi before the drive
  float damage;  // likewise
  bool refuel;   // a gas station's errand, else a service station's
  int price;     // what the station charges for that taxi
};

class AutopilotService : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(AutopilotService, BuysTheServiceBeforeThePassengerAndStillCompletesTheTrip) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  const ServiceCase& c = GetParam();
  test::TempDir dir;
  test::TownDrive::Options options;
  options.coins = kStartCoins;
  options.seed = 2;  // a town where the nearest stations are a few blocks away
  test::TownDrive town(dir.path(), options);
  // The taxi's stored condition, read when the drive wakes (not a first drive ever, which
  // would start it full and intact).
  town.prefs().SetInt(keys::First23, 1);
  town.prefs().SetFloat(keys::FuelValue(0), c.fuel);
  town.prefs().SetFloat(keys::CarDemageValue(0), c.damage);

  autopilot::Autopilot::Options o;
  o.trips = 1;
  autopilot::Autopilot pilot(town.engine(), o);
  int servicesWhenAccepted = -1;
  float fuelAtStart = -1.0f;
  const double until = town.engine().time().time + 900.0;
  while (!pilot.finished() && town.engine().time().time < until) {
    pilot.Tick();
    town.engine().Step(1.0 / 60.0);
    if (const auto* car = SpawnHandler::_carcontroller.get().get();
        car && fuelAtStart < 0.0f && GamePlayScript::_instance)
      fuelAtStart = car->fuelTank.level();
    if (servicesWhenAccepted < 0 && town.Count("accepted") > 0)
      servicesWhenAccepted = pilot.refuels() + pilot.repairs();
  }
  ASSERT_EQ(pilot.failure(), "");
  ASSERT_EQ(pilot.tripsCompleted(), 1);
  EXPECT_NEAR(fuelAtStart, c.fuel, 0.01f) << "the stored tank was not the one driven";
  EXPECT_EQ(pilot.refuels(), c.refuel ? 1 : 0) << c.what;
  EXPECT_EQ(pilot.repairs(), c.refuel ? 0 : 1) << c.what;
  EXPECT_EQ(servicesWhenAccepted, 1) << "the station comes before the passenger";

  const GamePlayScript* drive = GamePlayScript::_instance;
  const auto* car = SpawnHandler::_carcontroller.get().get();
  ASSERT_TRUE(drive && car);
  if (c.refuel)
    EXPECT_GT(car->fuelTank.level(), 0.6f);  // filled, then a trip's worth burnt
  else
    EXPECT_LT(drive->CarDamageValue, c.damage);

  // Paid for in coins at the panel's price: the balance is the start, the fare, less the fines
  // and the station.
  int fares = 0, fines = 0;
  for (const std::string& line : town.lines()) {
    if (Is(line, "levelComplete")) fares += Field(line, "fare");
    if (Is(line, "fine")) fines += Field(line, "coins");
  }
  EXPECT_EQ(town.prefs().GetInt(keys::Coins), kStartCoins + fares - fines - c.price) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Stations, AutopilotService,
                         ::testing::Values(ServiceCase{"a nearly dry tank", 0.2f, 0.0f, true, 17},
                                           ServiceCase{"a battered taxi", 1.0f, 0.6f, false, 20}),
                         [](const ::testing::TestParamInfo<ServiceCase>& info) {
                           return std::string(info.param.refuel ? "LowTank" : "HighDamage");
                         });

}  // namespace
}  // namespace ks
