#pragma once
// A drive in the real town for whole-game tests: the engine with the services a game run plays
// on, the first scene started on a city, and the steps a driver takes, done directly (the taxi
// put where a driver would stop). Everything between is the game's own. A career drive unless
// the options choose a mission or a driving test, which is then chosen as the menus would.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/core/math.h"
#include "engine/scene/engine.h"

namespace ks {
class GameObject;
class LevelRun;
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
    // A mission or a driving test, its mode bought; unset: a career drive.
    std::optional<DriveChoice> level = std::nullopt;
    int unlocked = 1;  // the level's kind open up to this one, as stored before the drive
  };
  explicit TownDrive(const std::filesystem::path& dataDir, const Options& options);
  TownDrive(const std::filesystem::path& dataDir) : TownDrive(dataDir, Options{}) {}
  ~TownDrive();

  Engine& engine() { return engine_; }
  Preferences& prefs() { return *prefs_; }
  // Why the menus would not start the chosen level (empty when they would).
  const std::string& refused() const { return refused_; }
  // The report's lines so far, and how many carry `event`.
  const std::vector<std::string>& lines() const { return lines_; }
  int Count(const std::string& event) const;
  // The drive's mission or driving test runner.
  LevelRun* level() const;

  // Frames until `done` holds or `seconds` pass (game time while it runs at full speed; frames
  // go on counting when the game stands still, as on the level-failed screen); true when it held.
  bool RunUntil(const std::function<bool()>& done, float seconds);
  // Frames for `seconds`, whatever happens.
  void Run(float seconds);
  // The drive has started and someone waits at a pick point.
  bool WaitForPassengers(float seconds = 8.0f);
  // The taxi still on the road at `at`, facing along `yaw`.
  void PutTaxi(Vec3 at, float yaw);
  // The taxi on the road at `at`, facing along `yaw` and going forwards at `kmh`.
  void LaunchTaxi(Vec3 at, float yaw, float kmh);
  // Puts the taxi at `at` and holds it there, still, for `seconds` or until `done`; true when
  // `done` held. (A body kept still by hand, not by its brakes: the triggers see a stop.)
  bool HoldTaxiAt(Vec3 at, float yaw, const std::function<bool()>& done, float seconds);
  // The taxi stopped in the kerb lane beside `passenger`, its kerb side towards them, `ahead`
  // metres further along the road (still within their pick-up volume for up to about 4 m).
  void StopBeside(const GameObject& passenger, float ahead = 0.0f);
  // One of the town's traffic cars taken off its lane and stood at `at`, facing along `yaw`
  // (nothing drives it any more); null when the town has none.
  GameObject* TakeTrafficCar(Vec3 at, float yaw);
  // Moves a taken car at `velocity` (m/s) for `seconds` or until `done`, as its lane would: a
  // kinematic body pushed through the world, hitting what is in its way; true when `done` held.
  bool PushCar(GameObject& car, Vec3 velocity, const std::function<bool()>& done, float seconds);
  // Closes the objective screen of a mission or a driving test, as its OK button does.
  bool CloseObjective(float seconds = 3.0f);
  // Stops beside `passenger`; true once they are seated and their panel shows.
  bool PickUp(const GameObject& passenger, float seconds = 30.0f);
  // Stops beside the first waiting passenger; true once they are seated and their panel shows.
  bool PickUpFirstPassenger(float seconds = 30.0f);
  // Stops in the destination marker; true once the level completes.
  bool DropOff(float seconds = 10.0f);

 private:
  Engine engine_;
  Preferences* prefs_ = nullptr;
  Window* window_ = nullptr;
  std::vector<std::string> lines_;
  std::string refused_;
};

}  // namespace ks::test
