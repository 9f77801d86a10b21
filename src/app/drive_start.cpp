#include "app/drive_start.h"

#include "content/city/city_map.h"
#include "content/city/level_check.h"
#include "content/taxis/taxi_lineup.h"
#include "engine/platform/preferences.h"
#include "game/frontend/mode_numbers.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/vehicle_selection.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"

namespace ks {

namespace {

// Taken from the tables' own sizes, so the level limits follow when a table grows or shrinks.
constexpr int kMissionCount = static_cast<int>(GameConstants::missionsTime.size());
constexpr int kTestCount = static_cast<int>(GameConstants::drivingtestObjective.size());

// Returns the reason for a refusal, or nothing. With count 10 and unlocked 3, level 11 does not
// exist, 4 is still locked and 3 passes. Levels below 1 never get here, as ParseDriveChoice
// refuses them.
std::optional<std::string> CheckLevel(const char* what, int level, int count, int unlocked) {
  if (level > count)
    return "there is no " + std::string(what) + " " + std::to_string(level) + " (1 … " + std::to_string(count) + ")";
  if (level > unlocked) return std::string(what) + " " + std::to_string(level) + " is not unlocked yet";
  return std::nullopt;
}

}  // namespace

// The autopilot alone goes through the menus; sent to a town, it plays a drive there as if the
// menus had chosen one.
bool StartsDrive(const RunOptions& options) {
  return options.drive.has_value() || options.vehicle.has_value() || (options.autopilot && !options.scene.empty());
}

std::string DriveScene(const RunOptions& options) { return options.scene.empty() ? scenes::CityDay : options.scene; }

void ApplyCityChoice(const std::string& scene) {
  // Any other scene name leaves the city and its night flag as they are.
  if (scene != scenes::CityDay && scene != scenes::CityNight) return;
  VehicleSelection::CurrentEnvName = scene;
  VehicleSelection::nightenv = scene == scenes::CityNight;
}

std::optional<std::string> ApplyDriveChoice(const RunOptions& options, Preferences& prefs) {
  if (options.vehicle) {
    const int vehicle = *options.vehicle;
    const int count = kTaxiCount;
    if (vehicle >= count)
      return "there is no vehicle " + std::to_string(vehicle) + " (0 … " + std::to_string(count - 1) + ")";
    if (vehicle != 0 && prefs.GetInt(keys::Vehicle(vehicle)) != 1)
      return "vehicle " + std::to_string(vehicle) + " is not owned";
  }
  using Mode = DriveChoice::Mode;
  const DriveChoice drive =
      options.drive.value_or(DriveChoice{prefs.GetInt(keys::Mode) == 1 ? Mode::Career : Mode::Free, 0});
  switch (drive.mode) {
    case Mode::Free:
      break;
    case Mode::Career:
      if (prefs.GetInt(keys::UnlockedCareerMode) != 1) return std::string("the career mode has not been bought");
      break;
    case Mode::Mission:
      if (prefs.GetInt(keys::UnlockedMissionMode) != 1) return std::string("the missions have not been bought");
      if (auto why = CheckLevel("mission", drive.level, kMissionCount, prefs.GetInt(keys::UnlockedMission, 1)))
        return why;
      if (auto why = WhyLevelCannotStart(ShippedCityMap(), LevelKind::Mission, drive.level)) return why;
      break;
    case Mode::Test:
      if (prefs.GetInt(keys::UnlockedDrivingTestMode) != 1)
        return std::string("the driving tests have not been bought");
      if (auto why = CheckLevel("driving test", drive.level, kTestCount, prefs.GetInt(keys::UnlockedDrivingTest, 1)))
        return why;
      if (auto why = WhyLevelCannotStart(ShippedCityMap(), LevelKind::DrivingTest, drive.level)) return why;
      break;
  }

  if (options.vehicle) prefs.SetInt(keys::CurrentVehicle, *options.vehicle);
  switch (drive.mode) {
    case Mode::Free:
      if (options.drive) prefs.SetInt(keys::Mode, 0);
      GameConstants::currentMode = modes::kFree;
      break;
    case Mode::Career:
      prefs.SetInt(keys::Mode, 1);
      GameConstants::currentMode = modes::kCareer;
      break;
    case Mode::Mission:
      prefs.SetInt(keys::SelectedMission, drive.level);
      GameConstants::currentMode = modes::kMission;
      break;
    case Mode::Test:
      prefs.SetInt(keys::SelectedDrivingTest, drive.level);
      GameConstants::currentMode = modes::kDrivingTest;
      break;
  }
  ApplyCityChoice(DriveScene(options));
  return std::nullopt;
}

}  // namespace ks
