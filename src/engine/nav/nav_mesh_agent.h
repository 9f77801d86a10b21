#pragma once
// A navigation agent: walks its object over the navigation mesh to a destination, steering round
// other agents and obstacles, following the mesh's ground height and turning toward its motion.
// Fields are read at every crowd tick. Disabling the component (or hiding its object) takes it out
// of the crowd; enabling puts it back where its object stands.
#include "engine/core/math.h"
#include "engine/nav/nav_areas.h"
#include "engine/scene/component.h"

namespace ks {

class Navigation;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // m/s, top speed
  float acceleration = 8.0f;      // m/s²
  float angularSpeed = 360.0f;    // degrees/s the object turns toward its motion
  float radius = 0.4f;            // m
  float height = 1.8f;            // m
  float baseOffset = 0.0f;        // m, the object's height above the mesh surface
  float stoppingDistance = 0.0f;  // m; the agent stops this far from its destination (at least 0.1)
  int areaMask = kNavAllAreas;
  bool isStopped = false;      // halts the agent (braking at `acceleration`), keeping its path
  bool updatePosition = true;  // write the object's position
  bool updateRotation = true;  // turn the object toward its motion

  // Plans a way to `target` (on the next tick). False when there is no navigation service or
  // the target is off the mesh.
  bool SetDestination(Vec3 target);
  Vec3 destination() const { return destination_; }
  // Drops the destination; the agent stops.
  void ResetPath();
  // Puts the agent at `position` (on the mesh) at once, keeping its destination.
  bool Warp(Vec3 position);

  bool pathPending() const;
  bool hasPath() const;
  // Metres still to go along the path: exact over the last few corners, otherwise the known
  // corners plus a straight line to the destination. 0 without a destination.
  float remainingDistance() const;
  Vec3 velocity() const;
  bool isOnNavMesh() const { return slot_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
  int crowd_ = -1;  // which crowd of the service (near or far)
  int slot_ = -1;   // index in that crowd
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool targetSent_ = false;  // the crowd was given the current destination
  bool arrived_ = false;
  bool offMeshLogged_ = false;
  Vec3 written_{0.0f};  // where the agent last put its object
};

}  // namespace ks
