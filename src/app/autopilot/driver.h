#pragma once
// The autopilot's hands and feet: follows a lane route to a goal at the kerb with the throttle,
// brake and steering a player has, at a speed that suits the curves, the lights, the zebras and
// the cars ahead, and backs off and re-plans when it gets stuck.
#include <optional>
#include <vector>

#include "app/autopilot/road_route.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace ks {
class Engine;
class GameObject;
class TrafficCar;
class TrafficSystem;
}  // namespace ks

namespace ks::autopilot {

// What the player's controls would be doing: "Vertical", "Horizontal" and "Brake".
struct DriveCommand {
  float vertical = 0.0f;
  float horizontal = 0.0f;
  bool brake = false;
};

class Driver {
 public:
  static constexpr float kCruiseSpeed = 12.0f;   // m/s, about 43 km/h: well below the speeding fine
  static constexpr float kArrivedWithin = 1.2f;  // m of the goal along the route
  static constexpr float kStillBelow = 0.4f;     // m/s

  // What holds it below its cruising speed (or back) this frame.
  enum class Limit {
    None,
    Curve,
    Goal,
    Signal,
    Crossing,
    CarAhead,
    Junction,
    Obstacle,
    EdgingOn,
    Careful,
    Reversing,
    TurningRound,
    NoRoute
  };

  explicit Driver(Engine& engine) : engine_(engine) {}

  // A driving test's care: never faster than a creep with a traffic car close by.
  bool careful = false;

  // Towards `goal` on its lane (the lane heading along `goalHeading`; zero: the nearest lane),
  // planning afresh when the goal moves or the taxi leaves its route.
  DriveCommand DriveTo(GameObject& taxi, Vec3 goal, Vec3 goalHeading, double now);
  // Standing still on the brake.
  DriveCommand Hold() const { return DriveCommand{0.0f, 0.0f, true}; }
  // At the goal and nearly still.
  bool arrived() const { return arrived_; }
  // Backs off and plans again, leaving out for a while the stretch where the way is blocked
  // (`blockedAt` along the route; below 0: just ahead).
  void TryAnotherWay(double now, float blockedAt = -1.0f);
  // The route is dropped; the next DriveTo plans again.
  void Forget();
  // A point on a lane well away from the taxi, the `n`-th of a fixed sequence (a drive round the
  // town while no one waits); nothing without a traffic network.
  std::optional<Vec3> FarPlace(GameObject& taxi, int n);
  // No route joins the taxi to the goal (it is re-tried every few seconds).
  bool lost() const { return lost_; }
  Limit limitedBy() const { return limit_; }
  // Left to drive on the route, or −1 without one.
  float remaining() const;

 private:
  struct Route {
    RoadRoute road;
    std::vector<float> along;  // distance along the route of each point
    float firstAlong = 0.0f;   // where on its first segment the route begins
  };
  // Lanes blocked by road works, found once for each traffic system.
  const std::vector<int>& ClosedLanes(const TrafficSystem& traffic);
  bool Plan(GameObject& taxi, Vec3 goal, Vec3 goalHeading, double now);
  // Where the taxi is along the route, searched near where it last was.
  float Progress(Vec3 at, float* offset) const;
  // The speed it may drive at; `rules` gets the part set by the road alone (curves, the goal,
  // lights, zebras), before the cars and obstacles ahead.
  float AllowedSpeed(GameObject& taxi, float s, float speed, TrafficSystem* traffic, float* rules);
  // A traffic car that will drive across `link` (entered `toEntry` metres on, cleared `through`
  // metres after that) before the taxi is out of its way.
  bool CrossTrafficComing(TrafficSystem& traffic, const TrafficLink& link, float toEntry, float through, float speed,
                          bool insideOnly) const;
  float ObstacleAhead(GameObject& taxi, float speed) const;
  // A traffic car that stands because the taxi is near: it will not move off while the taxi waits.
  static bool Frozen(const TrafficCar* car);
  bool BeingPassed(const TrafficCar* car, float at) const;
  bool StartPass(TrafficSystem& traffic, float carAt);
  DriveCommand TurnRound(GameObject& taxi, float speed, double now);
  DriveCommand BackOff(float speed);

  // The city's traffic system and ground, found again after every scene load.
  TrafficSystem* Traffic();

  Engine& engine_;
  Ref<TrafficSystem> traffic_;
  Ref<GameObject> ground_;
  const TrafficSystem* plannedOn_ = nullptr;
  const TrafficSystem* closedOn_ = nullptr;
  std::vector<int> closed_;
  std::optional<Route> route_;
  std::vector<std::pair<int, double>> avoid_;  // segments found blocked, and when
  Vec3 goal_{0.0f};
  float s_ = 0.0f;
  float planOffset_ = 0.0f;  // how far off its lane the taxi was when the route was planned
  bool arrived_ = false;
  bool lost_ = false;
  Limit limit_ = Limit::None;
  struct Blocker {
    const TrafficCar* car = nullptr;
    float at = 0.0f;  // where along the route
  };
  Blocker blocker_;  // the car that set the speed this frame
  struct Pass {
    float until = 0.0f;  // along the route, where it is back in its lane
  };
  std::optional<Pass> pass_;
  struct Turn {
    Vec3 heading{0.0f};  // the way it wants to face
    Vec3 from{0.0f};     // where it began, and its right then
    Vec3 right{0.0f};
    double startedAt = 0.0;
    double phaseSince = 0.0;
    bool forward = true;
  };
  std::optional<Turn> turn_;
  int committedStop_ = -1;  // the route's stop line it drives on through on amber
  double plannedAt_ = -100.0;
  double replannedAt_ = -100.0;
  double givingWaySince_ = -1.0;  // standing for cross traffic at a junction since then
  double slowSince_ = -1.0;
  double blockedSince_ = -1.0;
  double ignoreTrafficUntil_ = -1.0;  // wanted to move but stood still since then
  double reverseUntil_ = -1.0;        // backing off until then
  float reverseSteer_ = 0.0f;
};

}  // namespace ks::autopilot
