#pragma once
// The computer's driver of one traffic car: keeps its waypoint mover's route stocked (a random
// link at each lane end) and sets how fast it may go from what lies ahead along the route: the
// car in front, a stop line whose node says Stop (or Wait while it can still stop), be it a
// junction's or a stand-alone signal's along the lane, a crossing
// with people on it, another car driving a link of the junction ahead that its own link crosses,
// the next curve, and the player's car inside its forward sensing volume.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class TrafficSystem;
class WaypointMover;
class Collider;

class TrafficCar : public Component {
 public:
  // What holds the car below its cruising speed this step.
  enum class Hold { None, Curve, CarAhead, Signal, Crossing, Junction, Player };

  float cruiseSpeed = 11.0f;        // m/s (about 40 km/h)
  float cornerAcceleration = 2.0f;  // m/s² sideways: the speed a curve allows
  float comfortBraking = 3.0f;      // m/s², how it plans to slow down
  float hardBraking = 7.0f;         // m/s², the most it will brake for a red light
  float halfLength = 2.2f;          // m, centre to bumper
  float gap = 2.5f;                 // m, bumper to bumper behind a standing car
  float stopMargin = 1.0f;          // m, the bumper stands this far before a stop line
  float lookAhead = 60.0f;          // m of route it looks along
  // A player's car that keeps it standing in a junction this long is gone round (or, with no
  // room beside it, pushed on through at a crawl), so a taxi left across a junction never
  // stops the town for ever.
  float playerPatience = 10.0f;   // s
  float passingSpeed = 3.0f;      // m/s while going round
  float passingClearance = 2.6f;  // m between the path it takes and the player's car's centre
  float widestSideStep = 3.0f;    // m it will leave its lane by, at most

  Hold hold() const { return hold_; }
  bool goingRound() const { return passing_; }
  int segment() const;  // where it is in the traffic network, −1 before it is placed
  float along() const;  // distance along that segment
  WaypointMover* mover() const { return mover_; }
  TrafficSystem* system() const { return system_.get(); }

  // The sensing volume's relay calls these (colliders tagged "Player" block the car).
  void SensorEntered(Collider& other);
  void SensorExited(Collider& other);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void StockRoute();
  float AllowedSpeed();
  bool InJunction() const;
  void GoRound(float dt);
  float SpeedFor(float distance, float endSpeed) const;
  Ref<TrafficSystem> system_;
  WaypointMover* mover_ = nullptr;
  Hold hold_ = Hold::None;
  std::vector<Ref<Collider>> blockers_;
  int committedSegment_ = -1;     // drove on into a yellow: no longer stops for this line
  int committedSignal_ = -1;      // the same, for a stand-alone signal
  float waitedForPlayer_ = 0.0f;  // s stood still for the player's car in a junction
  bool passing_ = false;          // going round it; ends once it has left the sensor
  float sideTarget_ = 0.0f;
  float passedBy_ = 0.0f;  // m driven since the player's car left its sensor while going round
};

}  // namespace ks
