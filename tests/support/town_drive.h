#pragma once
// A career drive in the real town for whole-game tests: the engine with the services a game
// run plays on, the first scene started on a city, and the steps a driver takes, done directly
// (the taxi put where a driver would stop). Everything between is the game's own.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/engine.h"

namespace ks {
class Preferences;
class Window;
}  // namespace ks

namespace ks::test {

// Runs of many minutes of game time (the autopilot's trips) play in the optimised build; under
// the sanitizers they would take a quarter of an hour, and the scripted trip covers the same code.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif

class TownDrive {
 public:
  struct Options {
    std::string city = "CityDay";
    uint64_t seed = 7;
    int coins = 500;
    Window* window = nullptr;  // drawn into when set; headless otherwise
  };
  explicit TownDrive(const std::filesystem::path& dataDir, const Options& options);
  TownDrive(const std::filesystem::path& dataDir) : TownDrive(dataDir, Options{}) {}
  ~TownDrive();

  Engine& engine() { return engine_; }
  Preferences& prefs() { return *prefs_; }
  // The report's lines so far, and how many carry `event`.
  const std::vector<std::string>& lines() const { return lines_; }
  int Count(const std::string& event) const;

  // Frames until `done` holds or `seconds` of game time pass; true when it held.
  bool RunUntil(const std::function<bool()>& done, float seconds);
  // The drive has started and someone waits at a pick point.
  bool WaitForPassengers(float seconds = 8.0f);
  // The taxi still on the road at `at`, facing along `yaw`.
  void PutTaxi(Vec3 at, float yaw);
  // Stops beside the first waiting passenger; true once they are seated and their panel shows.
  bool PickUpFirstPassenger(float seconds = 30.0f);
  // Stops in the destination marker; true once the level completes.
  bool DropOff(float seconds = 10.0f);

 private:
  Engine engine_;
  Preferences* prefs_ = nullptr;
  Window* window_ = nullptr;
  std::vector<std::string> lines_;
};

}  // namespace ks::test
