#pragma once
// Moves its object along a queue of waypoint paths at a speed that eases towards `maxSpeed`
// (its driver sets that every step). It can be paused (for good, or for a delay after which it
// goes on by itself), disabled and re-enabled, and resumed; while paused or disabled it stands.
// The object's Transform is set each physics step, which drives a kinematic body on it.
#include <deque>

#include "engine/scene/component.h"

namespace ks {

class TrafficPath;

class WaypointMover : public Component {
 public:
  struct Leg {
    const TrafficPath* path = nullptr;
    int id = -1;  // the owner's name for the path (a traffic segment)
  };

  float maxSpeed = 10.0f;     // m/s allowed now
  float acceleration = 2.5f;  // m/s²
  float braking = 8.0f;       // m/s², the hardest it slows
  float height = 0.0f;        // the object stands this far above the path
  float sideOffset = 0.0f;    // m to the right of the path (negative: left), for going round

  // Starts over on `path` at `distance` along it and stands there at once.
  void SetPath(const TrafficPath& path, int id, float distance = 0.0f);
  // Adds a path to drive after the ones queued.
  void Queue(const TrafficPath& path, int id);
  // Stops where it is. With a delay above 0 it resumes by itself after that many game seconds.
  void Pause(float delay = 0.0f);
  void Resume();
  bool isPaused() const { return paused_; }

  float speed() const { return speed_; }
  const std::deque<Leg>& legs() const { return legs_; }
  float distanceAlong() const { return along_; }  // on the first leg
  // Distance left to drive on the queued legs.
  float remaining() const;

  void FixedUpdate() override;

 private:
  void Place();
  std::deque<Leg> legs_;
  float along_ = 0.0f;
  float speed_ = 0.0f;
  bool paused_ = false;
};

}  // namespace ks
