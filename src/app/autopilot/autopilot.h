#pragma once
// The autopilot: a driver that plays the game itself, trip after trip, through the same input a
// player uses. Before a drive it goes through the front end's screens (MenuPilot). Between two frames it reads the
// drive's public state (the drive controller's screens and waiting passengers, the spawner's taxi and destination, the
// traffic system's lights and cars) and sets the virtual axes "Vertical" and "Horizontal" and the buttons "Brake" for
// the next frame; the passenger panel's OK and the result screen's Continue or Restart it presses through the HUD's
// buttons. It holds no part of the vehicle and drives whichever taxi is in play.
//
// A trip: the nearest waiting passenger, a route along the lanes to a stop beside them, holding
// still while they board, OK on their panel, the route to the marker, holding still in it, and
// the result screen. On the way it keeps to its lane, stops at red lights and for people on the
// zebras, slows for curves and for cars ahead, gives way to cross traffic at junctions, and goes
// round, turns round or re-plans when it is stuck. Between trips it drives to the nearest gas
// station when the tank runs low and to a service station when the taxi is badly damaged, and
// buys the service at the station's panel (coins, or the video when the coins do not reach).
//
// A mission or driving test it plays to its end: past the objective, a mission's passengers in
// the level's order, a test's checkpoints in order with a held stop in each; the run is over
// when the level is passed (its result screen) or failed ("autopilot: level failed: CAUSE").
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace ks {
class Engine;
class GameObject;
class LevelRun;
struct DriveHud;
}  // namespace ks

namespace ks::autopilot {

class Driver;
class MenuPilot;
struct DriveCommand;

class Autopilot {
 public:
  struct Options {
    int trips = 0;                 // career and free: stop after this many completed trips (0: keep playing)
    bool handOver = false;         // a real key, button or pad press hands the drive to the player
    int restartEvery = 2;          // every this-many-th result screen takes "Restart", not "Continue"
    double tripTimeLimit = 600.0;  // game seconds a trip may take before the run fails
    float refuelBelow = 0.25f;     // between trips, below this much fuel: to a gas station
    float repairAbove = 0.5f;      // between trips, above this much damage: to a service station
  };

  Autopilot(Engine& engine, Options options);
  ~Autopilot();
  Autopilot(const Autopilot&) = delete;
  Autopilot& operator=(const Autopilot&) = delete;

  // Between frames: reads the last frame's state, sets the input the next frame takes.
  void Tick();

  // The run is over: the trips are done, a trip failed, or the player took over.
  bool finished() const { return finished_; }
  bool handedOver() const { return handedOver_; }
  // Why the run failed, in one line; empty while it has not.
  const std::string& failure() const { return failure_; }
  int tripsCompleted() const { return static_cast<int>(tripSeconds_.size()); }
  // Game seconds each completed trip took, from the end of the one before (or the start).
  const std::vector<double>& tripSeconds() const { return tripSeconds_; }
  // Tanks filled and repairs bought at the stations (for coins or a video).
  int refuels() const { return refuels_; }
  int repairs() const { return repairs_; }
  // On its way to a station, or standing at one.
  bool onErrand() const { return errand_.has_value(); }
  // Its hands and feet, for a look at what holds them this frame.
  const Driver& driver() const { return *driver_; }

 private:
  // A visit to a station between trips: which kind, where, and since when.
  struct Errand {
    bool fuel = true;  // a gas station for fuel; else a service station for repairs
    Ref<GameObject> station;
    double since = 0.0;
    double panelSince = -1.0;
    bool paid = false;  // its button has been pressed
  };
  void Fail(std::string reason);
  void ReleaseInput();
  // The visit now due, if any.
  std::optional<Errand> ErrandDue(const GameObject& taxi) const;
  // Drives to the station and buys the service; false once the errand is over.
  bool RunErrand(GameObject& taxi, const DriveHud* hud, DriveCommand* command);
  // The refuel offer that stays up while the tank is dry: bought at once, coins or video.
  void BuyFuel(const DriveHud& hud);
  // Getting no nearer to `goal` for long: true once, then measured afresh.
  bool NoNearer(Vec3 at, Vec3 goal);
  // A level's end: passed (true, the run is over) or failed (the run fails); false while it runs.
  bool LevelOver(const LevelRun& run);
  // A mission's next passenger or a test's next checkpoint, while no one is aboard.
  DriveCommand PlayLevel(GameObject& taxi, const LevelRun& run);

  Engine& engine_;
  Options options_;
  std::unique_ptr<Driver> driver_;
  std::unique_ptr<MenuPilot> menus_;
  double clock_ = 0.0;  // game seconds seen, plus real frames while the game stands still
  double tripStart_ = 0.0;
  bool onResult_ = false;  // the result screen of the last completed trip is up
  bool pressed_ = false;   // its button has been pressed
  double screenSince_ = -1.0;
  Ref<GameObject> passenger_;             // the one being driven to
  std::vector<Ref<GameObject>> skipped_;  // ones it could not board (no way there, a VIP taxi rule)
  double skippedAt_ = 0.0;
  std::optional<Vec3> roamGoal_;  // where it drives while no one waits
  int roamCount_ = 0;
  double chosenAt_ = 0.0;
  Vec3 progressGoal_{0.0f};  // the goal it is measured against
  float nearest_ = 1e9f;     // the nearest it has come to it
  double progressSince_ = 0.0;
  double stoppedAt_ = -1.0;
  bool finished_ = false;
  bool handedOver_ = false;
  std::string failure_;
  std::vector<double> tripSeconds_;
  std::optional<Errand> errand_;
  int levelProgress_ = -1;      // passengers delivered or checkpoints held in the level so far
  double errandRetryAt_ = 0.0;  // after a visit that came to nothing, not before then
  int refuels_ = 0;
  int repairs_ = 0;
};

}  // namespace ks::autopilot
