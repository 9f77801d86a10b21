#pragma once
// Inside the physics service: the Bullet objects behind each body and collider. Only the
// physics library's own .cpp files include this (Bullet headers stay out of everything else).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace ks::physics_detail {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct BodyRec;
struct ColliderRec;

// What every Bullet collision object points back to.
struct Proxy {
  BodyRec* body = nullptr;          // the body it moves with (nullptr: static)
  ColliderRec* collider = nullptr;  // nullptr for a body's own object (its solid colliders)
};

struct ColliderRec {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  uint32_t id = 0;
  bool trigger = false;
  BodyRec* body = nullptr;
  std::unique_ptr<btTriangleMesh> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object: static or trigger colliders
  Proxy proxy;
  Vec3 lastPos{0.0f};
  Quat lastRot{1, 0, 0, 0};
  // What the pose was computed from: while neither changes the pose cannot have either.
  uint32_t lastWorldVersion = 0;
  Vec3 lastCenter{0.0f};
  // The broadphase holds the bounds the step itself would work out (not those it was entered
  // with); until the object is re-entered or moved they stay as they are.
  bool boundsSettled = false;
  int layer = 0;
};

struct BodyRec {
  Rigidbody* rb = nullptr;
  uint32_t id = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRec*> solids;  // compound children, in child order
  Proxy proxy;
  bool inWorld = false;
  bool dirty = true;  // compound or kind needs rebuilding before the next step or query
  bool kinematic = false;
  float appliedMass = -1.0f;
  Vec3 appliedCom{0.0f};
  Vec3 inertiaPerKg{1.0f};
  Vec3 writtenPos{0.0f};
  Quat writtenRot{1, 0, 0, 0};
  bool hasMovePos = false;
  Vec3 movePos{0.0f};
  // A kinematic body's bounds are worked out again only in a step it was entered or moved in.
  bool boundsDue = true;
  btVector3 stepLinear{0, 0, 0};  // velocities at the start of the step (collision speeds)
  btVector3 stepAngular{0, 0, 0};
  int layer = 0;
};

using PairKey = std::pair<uint32_t, uint32_t>;  // collider ids, smaller first

struct PairState {
  Ref<Collider> a, b;  // a has the smaller id
};

struct ContactState {
  Ref<Collider> a, b;
  btVector3 point;
  btVector3 normalOnB;    // from b towards a
  btVector3 relVelocity;  // a minus b
};

}  // namespace ks::physics_detail

namespace ks {

struct Physics::World {
  explicit World(Physics& owner);
  ~World();

  Physics& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::vector<std::unique_ptr<physics_detail::BodyRec>> bodies;
  std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders;
  // Colliders with objects of their own whose bounds are not settled yet (maybe repeated).
  std::vector<physics_detail::ColliderRec*> unsettled;
  std::vector<btCollisionObject*> boundsDue;  // scratch for UpdateBounds
  Physics::StepStats stats;
  std::map<physics_detail::PairKey, physics_detail::PairState> triggerPairs;
  std::map<physics_detail::PairKey, physics_detail::ContactState> contactPairs;
  uint32_t nextId = 1;
  bool refilter = false;
  float lastDt = 0.02f;
  bool dispatching = false;
  std::vector<std::string> warned;  // one log line per fault and object

  bool PairAllowed(const physics_detail::Proxy& a, const physics_detail::Proxy& b) const;
  physics_detail::BodyRec* FindBody(const Collider& c) const;
  physics_detail::ColliderRec* Resolve(const physics_detail::Proxy& p, int childIndex) const;
  void Flush();
  void RebuildBody(physics_detail::BodyRec& b);
  void AttachCollider(physics_detail::ColliderRec& c);
  void DetachCollider(physics_detail::ColliderRec& c);
  bool BuildShape(physics_detail::ColliderRec& c);
  void Rehome();
  void ReaddAll();
  void PreStep(float dt);
  // The step's bounds: of what moved or was entered, in Bullet's own order; the rest are kept.
  void UpdateBounds();
  void Unsettle(physics_detail::ColliderRec& c);
  void PostStep();
  void Gather();
  void EndPairsOf(uint32_t colliderId, std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& exits);
  void WarnOnce(const std::string& key, const std::string& text);
  Log& log();
};

}  // namespace ks
