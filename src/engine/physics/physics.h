#pragma once
// The physics service: rigid bodies, colliders, triggers and scene queries, on Bullet.
//
// The order of one physics step (FixedStep, after every FixedUpdate of the step), written down
// once, here:
//   1. bring the world up to date with the scene: layer changes, then the poses of kinematic
//      bodies (their MovePosition target, else their Transform; the move gives them a velocity
//      that pushes what is in the way, unless it jumps more than 10 m), of colliders without
//      a body that moved, of trigger colliders that ride on a body, and of dynamic bodies whose
//      Transform code changed (those are teleported); switches (gravity, drag, mass, kinematic)
//   2. one Bullet step of exactly dt (no substeps), so a run repeats exactly
//   3. dynamic bodies write their pose back to their object's Transform (world pose)
//   4. the overlaps and contacts of the step are compared with the last step's, and the calls
//      are made from that snapshot, so handlers may disable or destroy anything:
//      OnTriggerExit, then OnTriggerEnter, then OnTriggerStay, then OnCollisionEnter
//
// Pair rules:
//   - a trigger pair (at least one side a trigger) needs a body (kinematic or dynamic) on at
//     least one side; kinematic-kinematic and kinematic-static pairs trigger
//   - a solid pair needs a dynamic body on one side, or kinematic bodies on both sides
//     (so traffic can run people over); kinematic against static stays silent
//   - colliders of one body, and of bodies nested under one another, never meet each other
//   - the layer collision matrix decides for every pair; a body's solid colliders take the
//     layer of the body's object
//   - pairs are pairs of colliders: a body touching a volume with two of its colliders hears
//     of both; OnCollisionEnter comes once when a solid pair starts touching
//   - OnTriggerStay comes on every step a pair overlaps, the step of its Enter included, so an
//     overlap held for 20 steps gives 20 Stay calls
//   - OnTriggerExit comes when the pair parts, and at once when either collider is disabled,
//     hidden or destroyed (with its object or its body's object); a body disabled alone leaves
//     its colliders static, and pairs the rules no longer allow end on the next step
//   - calls go to the enabled components of the collider's own object; for a solid collider on a
//     child object of a body also to the body's object. A child object with a body of its own is
//     a body of its own: it reports to itself only
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/service.h"

namespace ks {

class Engine;
class Collider;
class Rigidbody;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

inline constexpr int kAllLayers = -1;

struct QueryOptions {
  int layerMask = kAllLayers;
  bool queryTriggers = false;
  const Rigidbody* ignoreBody = nullptr;  // e.g. the car's own body for its wheel rays
};

class Physics : public Service {
 public:
  explicit Physics(Engine& engine);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // World settings
  Vec3 gravity() const { return gravity_; }
  // The layer collision matrix (layers 0..31, every pair collides to begin with).
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

  // Queries (up to date with the scene as of the last step, plus bodies added since)
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryOptions& options = {});
  std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                       const QueryOptions& options = {});
  // Distance down to the first solid surface below `point` (ground queries for walkers and cameras).
  std::optional<RaycastHit> GroundBelow(Vec3 point, float maxDistance = 100.0f, int layerMask = kAllLayers);

  // Service
  void FixedStep(float dt) override;
  void Shutdown() override;

  // For the components (Rigidbody, Collider): joining and leaving the world.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  // A collider's shape fields changed: rebuild it, keeping its overlaps.
  void Refresh(Collider& collider);
  // A body's kinematic switch changed: re-enter it with its new kind.
  void Rebuild(Rigidbody& body);

  Engine& engine() const { return engine_; }
  // How many bodies / colliders are in the world (for tests and tools).
  int bodyCount() const;
  int colliderCount() const;
  // What the last step did (for tests and tools): the objects whose bounds it worked out again
  // (what stood still since the step before is left as it was), and the pairs of objects whose
  // bounds overlapped, each of which got its narrow phase.
  struct StepStats {
    int boundsUpdated = 0;
    int overlappingPairs = 0;
  };
  StepStats lastStepStats() const;

  struct World;  // Bullet lives behind this

 private:
  Engine& engine_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  unsigned layerMatrix_[32];
  std::unique_ptr<World> world_;
};

// Installs the physics service on an engine (once; returns the installed one if already there).
Physics& InstallPhysics(Engine& engine);

}  // namespace ks
