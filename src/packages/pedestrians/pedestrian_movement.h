#pragma once
// A walker's mind: strolls between pavement destinations on the areas of its navigation agent's
// mask (1, "Walkable": crossings answer to it too), pauses a while at each, looks at the
// player's vehicle when it is near, and steps aside when it comes at them. Before each step it
// asks Pedestrians::mayCross of the ground just ahead and, told no, waits where it stands (its
// agent stopped, its path kept) until the answer turns. And the hit rule:
// touched by a collider tagged or named "vehicle_collider" or tagged "Vehicle", at any speed,
// or tagged "Player" while the player goes faster than 5 km/h, the person falls as a ragdoll,
// screams and is destroyed 10 s later (a passenger at once, its ragdoll 3 s later, and
// Pedestrians::onCustomerKilled is raised).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class NavMeshAgent;
class Pedestrians;

class PedestrianMovement : public Component {
 public:
  float wanderRadius = 30.0f;      // m, how far a next destination may be
  float minWanderDistance = 6.0f;  // m
  float minPause = 0.5f;           // s at a destination
  float maxPause = 4.0f;
  float noticeDistance = 12.0f;   // m; nearer than this the vehicle is watched
  float sidestepDistance = 8.0f;  // m; a vehicle coming at them this close makes them step aside
  float sidestepWidth = 2.5f;     // m
  float turnSpeed = 240.0f;       // degrees/s when turning to watch
  float lookAhead = 0.9f;         // m ahead of its feet a walker asks about
  float maxWait = 60.0f;          // s it waits before it gives up and goes elsewhere
  static constexpr float kPlayerHitSpeedKmh = 5.0f;
  static constexpr float kDestroyDelay = 10.0f;        // s after the hit
  static constexpr float kCustomerRagdollTime = 3.0f;  // s a passenger's ragdoll lies there
  std::vector<LazyClip> deathSounds;                   // one plays, at random, on the hit

  enum class Mood { Pausing, Walking, Sidestepping, Waiting };
  Mood mood() const { return mood_; }
  bool dead() const { return dead_; }

  // Sends the person on to `destination` now, as if they had picked it; false when they have no
  // agent on the mesh or it cannot take them there.
  bool WalkTo(Vec3 destination);

  // The hit rule: would a contact with this collider's object (and the body it belongs to)
  // kill, with the player going at `playerSpeedKmh`?
  static bool IsDeadlyHit(const GameObject* colliderObject, const GameObject* bodyObject, float playerSpeedKmh);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  NavMeshAgent* agent() const;
  bool PickDestination();
  void Pause();
  void WaitIfTold(NavMeshAgent& agent, double now);
  void WaitOn(NavMeshAgent& agent, double now);
  bool WatchForVehicle(float dt);
  void Die(const Collision& collision);

  Mood mood_ = Mood::Pausing;
  double until_ = 0.0;  // game time the pause or sidestep ends
  double walkingSince_ = 0.0;
  double waitingSince_ = 0.0;
  Vec3 waitingFor_{0.0f};  // the ground ahead it was told not to step on
  float baseSpeed_ = 0.0f;
  Vec3 lastPlayer_{0.0f};
  bool hasLastPlayer_ = false;
  bool dead_ = false;
  mutable Ref<NavMeshAgent> agent_;  // found once: a crowd asks every frame
};

}  // namespace ks
