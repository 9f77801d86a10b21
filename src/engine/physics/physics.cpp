#include "engine/physics/physics.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

using namespace physics_detail;

namespace {

// A pair that is already overlapping keeps overlapping while Bullet keeps its contact (within
// its breaking threshold); a new one needs real penetration. This keeps resting contacts from
// flickering Enter/Exit.
constexpr float kNewTouchDistance = 0.0f;
// In metres. A solid pair starts to count at a gap of up to 5 mm: at 4 mm it is reported, at 6 mm
// only if it was already touching.
constexpr float kNewContactDistance = 0.005f;
// A kinematic body that jumps further than this in one step was teleported, not driven.
constexpr float kTeleportDistance = 10.0f;
// How far the broadphase fattens the bounds of what moves (Bullet's own is 5 cm). A car at town
// speed would leave 5 cm behind on every step, and each time its place in the tree is rebuilt
// and the tree searched for what it meets; with half a metre that happens every few steps. The
// broadphase then keeps a few more pairs, but a pair only ever reports what its shapes really
// touch, so what touches what, and when, stays the same.
constexpr float kBoundsMargin = 0.5f;

// Objects entered in the world carry the address of the Proxy inside their record, so records must
// never move in memory; that is why the world holds them by unique_ptr.
Proxy* ProxyOf(const btCollisionObject* o) { return o ? static_cast<Proxy*>(o->getUserPointer()) : nullptr; }

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

struct Pose {
  Vec3 p;
  Quat q;
};

// Where a collider's shape sits in the world: its object's pose plus its scaled center.
Pose ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  const Quat q = t.rotation();
  // The center is scaled, then turned, then moved. A center of (1, 0, 0) on an object scaled by 2
  // and turned 90 degrees about Y ends up 2 m away along Z, not X.
  return {t.position() + q * (c.center * t.lossyScale()), q};
}

// Bullet's own == looks at the unused fourth lane of its vectors too.
bool SameVector(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }
// Compares exactly, with no tolerance. PreStep uses it to leave a kinematic body that stands still
// alone, so that its bounds are not worked out again.
bool SamePose(const btTransform& a, const btTransform& b) {
  const btMatrix3x3 &ra = a.getBasis(), &rb = b.getBasis();
  return SameVector(a.getOrigin(), b.getOrigin()) && SameVector(ra[0], rb[0]) && SameVector(ra[1], rb[1]) &&
         SameVector(ra[2], rb[2]);
}

btTransform PoseToBt(const Pose& p) { return btTransform(physics_detail::ToBt(p.q), physics_detail::ToBt(p.p)); }

// A body's own proxy names no collider, so it never counts as a trigger; only a trigger's own
// object does.
bool IsTrigger(const Proxy& p) { return p.collider && p.collider->trigger; }

// Passes Bullet's question whether two objects may pair on to PairAllowed. An object without a
// proxy pairs with nothing.
class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const Physics::World& w) : world_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const Proxy* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const Proxy* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && world_.PairAllowed(*a, *b);
  }

 private:
  const Physics::World& world_;
};

// Every pair the filter let through gets its narrow phase, sleeping or not, so a resting
// object inside a trigger keeps overlapping it.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsCollision(const btCollisionObject*, const btCollisionObject*) override { return true; }
};

// Bullet works out the bounds of every object each step and hands them to the broadphase. Only
// those of objects that moved or were entered can have changed: the world works out those. The
// others are left as they are, and the broadphase moves them over to its tree of objects at rest,
// which the moving ones are searched against only when they leave their fattened bounds.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // Bullet calls this from inside stepSimulation, so records has to be set before the first step;
  // the World constructor does that.
  void updateAabbs() override { records->UpdateBounds(); }
  Physics::World* records = nullptr;
};

// Layer numbers wrap at 32, so 33 tests bit 1. The mask is made unsigned so that bit 31 shifts
// down like the others.
bool LayerPasses(int mask, int layer) { return (static_cast<unsigned>(mask) >> (layer & 31)) & 1u; }

bool QueryPasses(const Proxy* p, const QueryOptions& o) {
  if (!p) return false;
  if (IsTrigger(*p) && !o.queryTriggers) return false;
  // Leaves out the body's triggers as well as its solid shapes, since the proxies of both name the
  // body.
  if (o.ignoreBody && p->body && p->body->rb == o.ignoreBody) return false;
  // A body's object stands for its solid colliders together, so the layer of the body's object
  // decides for them and a child collider's own layer is not looked at.
  const int layer = p->collider ? p->collider->layer : p->body->layer;
  return LayerPasses(o.layerMask, layer);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, const QueryOptions& o)
      : ClosestRayResultCallback(from, to), options(o) {
    // The default ray test against convex shapes loses centimetres on large boxes (a ground
    // slab); GJK keeps it exact enough for wheels.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryPasses(ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), options);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet offers only hits at least as close as the best so far, so the index kept last belongs
    // to the closest hit. It is -1 when the shape gives no further detail.
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  QueryOptions options;
  int child = -1;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const QueryOptions& o)
      : ClosestConvexResultCallback(from, to), options(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryPasses(ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject)), options);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  QueryOptions options;
  int child = -1;
};

// Starts at the parent, so an object is not its own ancestor.
bool IsAncestor(const GameObject& maybeAncestor, const GameObject& o) {
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p == &maybeAncestor) return true;
  return false;
}

// One call to make after the step (or after a collider left), kept as refs so a handler that
// destroys things never leaves a dangling pointer behind.
struct Call {
  enum Kind { Exit, Enter, Stay, Contact } kind;
  Ref<Collider> self, other;
  // Names the pair in triggerPairs or contactPairs, so Gather can drop a call whose pair an
  // earlier handler has ended. Remove leaves it empty, as nothing checks it there.
  PairKey key;
  Collision collision;
};

void Deliver(GameObject& object, const Call& call) {
  // The list is copied before the first call, because a handler may add or remove components on
  // this very object while the loop runs.
  std::vector<Ref<Component>> comps;
  comps.reserve(object.components().size());
  for (const auto& c : object.components()) comps.emplace_back(c.get());
  for (const auto& ref : comps) {
    Component* c = ref.get();
    // Looked up again for each component: the handler called just before may have destroyed the
    // other collider.
    Collider* other = call.other.get();
    if (!c || !other || !c->isActiveAndEnabled()) continue;
    switch (call.kind) {
      case Call::Exit:
        c->OnTriggerExit(*other);
        break;
      case Call::Enter:
        c->OnTriggerEnter(*other);
        break;
      case Call::Stay:
        c->OnTriggerStay(*other);
        break;
      case Call::Contact:
        c->OnCollisionEnter(call.collision);
        break;
    }
  }
}

// The objects told about a collider's pair: its own, and its body's for a solid child collider.
void DeliverToSide(const Call& call) {
  Collider* self = call.self.get();
  if (!self) return;
  GameObject& own = self->gameObject();
  Deliver(own, call);
  // A trigger is reported on its own object only, even when it rides on a body.
  if (self->isTrigger) return;
  // When the collider sits on the body's own object, that object has been told already and must
  // not be told twice.
  if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != &own) Deliver(rb->gameObject(), call);
}

}  // namespace

// World

Physics::World::World(Physics& o) : owner(o) {
  // Bullet keeps plain pointers to these parts. The world is declared after them in the struct, so
  // it is destroyed before them.
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<Dispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  // A global of Bullet, not a setting of this one broadphase: it holds for every tree broadphase
  // in the process.
  gDbvtMargin = kBoundsMargin;
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  auto dynamics = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dynamics->records = this;
  world = std::move(dynamics);
  filter = std::make_unique<LayerFilter>(*this);
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  world->setGravity(btVector3(0, 0, 0));  // every body carries its own (useGravity)
}

Physics::World::~World() {
  // The records are declared after the Bullet world and so are destroyed before it. The world must
  // let go of their objects here, or its own destructor would touch freed ones.
  for (auto& c : colliders)
    if (c->object) world->removeCollisionObject(c->object.get());
  for (auto& b : bodies)
    if (b->inWorld) world->removeRigidBody(b->body.get());
}

Log& Physics::World::log() { return owner.engine().log(); }

// Keys are remembered for the life of the world. Those of the shape faults are made from the
// object's name, so two objects of the same name share one line.
void Physics::World::WarnOnce(const std::string& key, const std::string& text) {
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
  warned.push_back(key);
  log().Warning(text);
}

// The first refusals (both static, same body, one body above the other) and the layer matrix hold
// for triggers too. Only what passes them gets to the rules about triggers and kinematic bodies.
bool Physics::World::PairAllowed(const Proxy& a, const Proxy& b) const {
  const BodyRec* ba = a.body;
  const BodyRec* bb = b.body;
  if (!ba && !bb) return false;  // static against static
  if (ba && bb) {
    if (ba == bb) return false;
    const GameObject& oa = ba->rb->gameObject();
    const GameObject& ob = bb->rb->gameObject();
    // A body nested under another one, such as a turret with its own body on a vehicle, never
    // touches the body above it.
    if (IsAncestor(oa, ob) || IsAncestor(ob, oa)) return false;
  }
  const int la = a.collider ? a.collider->layer : ba->layer;
  const int lb = b.collider ? b.collider->layer : bb->layer;
  // Only a's row is read, which is enough because IgnoreLayerCollision sets both rows alike.
  if (!LayerPasses(static_cast<int>(owner.layerMatrix_[la & 31]), lb)) return false;
  if (IsTrigger(a) || IsTrigger(b)) return true;
  const bool aDynamic = ba && !ba->kinematic;
  const bool bDynamic = bb && !bb->kinematic;
  if (aDynamic || bDynamic) return true;
  // This leaves out a kinematic body against a static collider: the two form no pair, so no
  // contact is reported between them.
  return ba && bb;  // kinematic against kinematic
}

// Searches the collider's own object first, then upwards, so the nearest body wins. A Rigidbody
// without a handle is not in the world and is passed over.
BodyRec* Physics::World::FindBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->handle())
        return static_cast<BodyRec*>(rb->handle());
  return nullptr;
}

// Static colliders and triggers name themselves. For a body's object the index picks from solids,
// which are in compound child order: with three solids, 1 gives the second, while -1 or 3 falls
// back to the first. A body without solids gives nullptr.
ColliderRec* Physics::World::Resolve(const Proxy& p, int childIndex) const {
  if (p.collider) return p.collider;
  const auto& solids = p.body->solids;
  if (solids.empty()) return nullptr;
  if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[static_cast<size_t>(childIndex)];
  return solids.front();
}

// Builds the shape at its final size, with the object's scale worked in, so a later change of
// scale needs a Refresh. On refusal it returns false and the record has no shape. The record must
// be detached before the call, because the old shape is freed here.
bool Physics::World::BuildShape(ColliderRec& rec) {
  Collider& c = *rec.collider;
  const Vec3 s = glm::abs(c.transform().lossyScale());
  const std::string who = "Collider on '" + c.gameObject().name + "'";
  // The shape goes before the mesh, because a mesh shape reads its triangles from the
  // btTriangleMesh it was built on.
  rec.shape.reset();
  rec.mesh.reset();
  switch (c.shape()) {
    case Collider::Shape::Box: {
      // Bullet takes half extents: a size of 2 under a scale of 3 gives 3 on that axis. A mirrored
      // scale counts as positive here.
      Vec3 half = static_cast<BoxCollider&>(c).size * s * 0.5f;
      if (!Finite(half) || half.x <= 0 || half.y <= 0 || half.z <= 0) {
        WarnOnce(who + "size", who + ": box size must be positive; the collider is left out");
        return false;
      }
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin has to stay small beside the thinnest side: a half extent of 0.05 gives 0.01,
      // and from 0.2 upwards it stays at 0.04.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      rec.shape = std::move(box);
      break;
    }
    case Collider::Shape::Sphere: {
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under a scale of (1,
      // 2, 1) becomes 1.
      const float r = static_cast<SphereCollider&>(c).radius * std::max({s.x, s.y, s.z});
      if (!std::isfinite(r) || r <= 0) {
        WarnOnce(who + "radius", who + ": sphere radius must be positive; the collider is left out");
        return false;
      }
      rec.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case Collider::Shape::Capsule: {
      const auto& cap = static_cast<CapsuleCollider&>(c);
      const int axis = std::clamp(cap.direction, 0, 2);
      const float along = s[axis];
      // The thickness follows the larger scale of the two axes across the capsule, so that it
      // stays round.
      const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      const float r = cap.radius * across;
      // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives 1. When the
      // caps alone are taller than the height, this becomes 0 and the capsule is in effect a
      // sphere.
      const float h = std::max(0.0f, cap.height * along - 2.0f * r);
      if (!std::isfinite(r) || !std::isfinite(h) || r <= 0) {
        WarnOnce(who + "radius", who + ": capsule radius must be positive; the collider is left out");
        return false;
      }
      if (axis == 0)
        rec.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (axis == 1)
        rec.shape = std::make_unique<btCapsuleShape>(r, h);
      else
        rec.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      break;
    }
    case Collider::Shape::Mesh: {
      const auto& m = static_cast<MeshCollider&>(c);
      // Unlike the other shapes, a mesh keeps the sign of the scale, since a mirrored mesh is a
      // different shape.
      const Vec3 signedScale = c.transform().lossyScale();
      if (m.indices.empty() || m.indices.size() % 3 != 0) {
        WarnOnce(who + "mesh", who + ": mesh needs three indices per triangle; the collider is left out");
        return false;
      }
      auto mesh = std::make_unique<btTriangleMesh>(true, false);
      // One vertex per index, because the triangles are added below without merging shared
      // corners.
      mesh->preallocateVertices(static_cast<int>(m.indices.size()));
      for (size_t i = 0; i < m.indices.size(); i += 3) {
        const uint32_t i0 = m.indices[i], i1 = m.indices[i + 1], i2 = m.indices[i + 2];
        // Checked before the vertices are read. Returning here drops the half-filled mesh and
        // leaves the record without a shape.
        if (i0 >= m.vertices.size() || i1 >= m.vertices.size() || i2 >= m.vertices.size()) {
          WarnOnce(who + "mesh", who + ": mesh index out of range; the collider is left out");
          return false;
        }
        mesh->addTriangle(ToBt(m.vertices[i0] * signedScale), ToBt(m.vertices[i1] * signedScale),
                          ToBt(m.vertices[i2] * signedScale), false);
      }
      // The shape only points at the mesh, so the record keeps both for the same time.
      rec.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
      rec.mesh = std::move(mesh);
      break;
    }
  }
  return true;
}

// Finds the body and either joins its solids or enters the world as an object of its own. The
// shape must be built and the record detached beforehand.
void Physics::World::AttachCollider(ColliderRec& rec) {
  BodyRec* body = FindBody(*rec.collider);
  if (body && !rec.trigger && rec.collider->shape() == Collider::Shape::Mesh && !body->kinematic) {
    WarnOnce("mesh-dynamic" + std::to_string(rec.id), "MeshCollider on '" + rec.collider->gameObject().name +
                                                          "' cannot move with a dynamic body; it stays static");
    body = nullptr;
  }
  rec.body = body;
  rec.proxy = Proxy{body, &rec};
  if (body && !rec.trigger) {
    // Bullet hears nothing yet: the shape enters the compound when the body is rebuilt, by the
    // caller or by the next Flush.
    body->solids.push_back(&rec);
    body->dirty = true;
    return;
  }
  // Static colliders, and triggers (which ride on their body but never push), are objects of
  // their own.
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(rec.shape.get());
  const Pose pose = ColliderPose(*rec.collider);
  obj->setWorldTransform(PoseToBt(pose));
  obj->setInterpolationWorldTransform(obj->getWorldTransform());
  // Notes the pose and what it came from, so that PreStep can pass over this collider until one of
  // them changes.
  rec.lastPos = pose.p;
  rec.lastRot = pose.q;
  rec.lastWorldVersion = rec.collider->transform().worldVersion();
  rec.lastCenter = rec.collider->center;
  // A trigger on a body is moved along with it, so it is entered as kinematic, and kept awake
  // below.
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  obj->setFriction(rec.collider->friction);
  obj->setRestitution(rec.collider->bounciness);
  obj->setUserPointer(&rec.proxy);
  if (body) obj->setActivationState(DISABLE_DEACTIVATION);
  rec.layer = rec.collider->gameObject().layer;
  // Entering can ask the filter about pairs at once, so the proxy and the layer have to be set by
  // now.
  world->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  rec.object = std::move(obj);
  Unsettle(rec);  // Bullet enters an object with its bare shape bounds
}

// Takes the record out of the world but keeps its id, its pairs and the component's handle, so
// that AttachCollider can bring it back as the same collider.
void Physics::World::DetachCollider(ColliderRec& rec) {
  if (rec.object) {
    world->removeCollisionObject(rec.object.get());
    rec.object.reset();
  }
  if (rec.body) {
    auto& s = rec.body->solids;
    if (auto it = std::find(s.begin(), s.end(), &rec); it != s.end()) {
      s.erase(it);
      // Until it is rebuilt, the compound still points at this collider's shape. Flush sees to
      // that before the next step or query if the caller did not.
      rec.body->dirty = true;
    }
  }
  rec.body = nullptr;
  rec.proxy = Proxy{nullptr, &rec};
}

// Makes the compound, mass and flags anew from the component and enters the body again, which also
// filters its pairs again. The btRigidBody itself is kept once made, so a dynamic body goes on
// with the velocities it had.
void Physics::World::RebuildBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  if (b.inWorld) {
    world->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  const Vec3 com = Finite(rb.centerOfMass) ? rb.centerOfMass : Vec3(0.0f);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  const Transform& bt = rb.transform();
  const Quat bodyRot = bt.rotation();
  const Vec3 bodyPos = bt.position();
  const Quat inv = glm::inverse(bodyRot);
  for (ColliderRec* c : b.solids) {
    const Pose p = ColliderPose(*c->collider);
    // Bullet's body origin is its center of mass, so the children are shifted the other way. With
    // a center of mass of (0, -0.5, 0), a collider at the object's origin becomes a child at (0,
    // 0.5, 0).
    const Vec3 local = inv * (p.p - bodyPos) - com;
    compound->addChildShape(btTransform(ToBt(glm::normalize(inv * p.q)), ToBt(local)), c->shape.get());
  }
  // A mass that is not a number counts as 1 kg; others are held between 0.0001 and 10 million.
  // Zero must not get through, as Bullet reads it as immovable.
  const float mass = std::clamp(std::isfinite(rb.mass) ? rb.mass : 1.0f, 1e-4f, 1e7f);
  btVector3 inertia(0, 0, 0);
  if (!b.solids.empty()) compound->calculateLocalInertia(mass, inertia);
  // Happens for a body without solid colliders. Bullet takes zero inertia to mean that the body
  // cannot turn, so the mass is used on each axis.
  if (inertia.isZero()) inertia = btVector3(mass, mass, mass);
  // Kept per kilogram so that PreStep can apply a new mass without the shapes: 5 at 10 kg is
  // stored as 0.5 and gives 10 at 20 kg.
  b.inertiaPerKg = FromBt(inertia) / mass;

  const btTransform pose(ToBt(bodyRot), ToBt(bodyPos + bodyRot * com));
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b.proxy);
    // Remove stores these when a body leaves, so it carries on with its motion when it returns.
    // The angular one is in degrees per second.
    b.body->setLinearVelocity(ToBt(rb.restVelocity_));
    b.body->setAngularVelocity(ToBt(glm::radians(rb.restAngularVelocity_)));
  } else {
    // The body has to point at the new compound before the move below destroys the old one.
    b.body->setCollisionShape(compound.get());
  }
  b.compound = std::move(compound);
  b.body->setWorldTransform(pose);
  b.body->setInterpolationWorldTransform(pose);
  if (!b.solids.empty()) {
    // A Bullet body has a single surface, so the first solid collider's friction and bounce hold
    // for all of them.
    b.body->setFriction(b.solids.front()->collider->friction);
    b.body->setRestitution(b.solids.front()->collider->bounciness);
  }
  b.kinematic = rb.isKinematic_;
  int flags =
      b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setMassProps(0, btVector3(0, 0, 0));
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    b.body->setMassProps(mass, inertia);
  }
  // Must follow setMassProps, which marks a body of zero mass as static; writing the flags
  // afterwards leaves it kinematic.
  b.body->setCollisionFlags(flags);
  // Keeps addRigidBody from giving the body the world's zero gravity; PreStep sets each body's
  // own.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->updateInertiaTensor();
  // Kinematic bodies never fall asleep. A dynamic one starts awake, since its shape or support may
  // have changed.
  b.body->setActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  // Bullet's damping stays off because PreStep applies drag itself.
  b.body->setDamping(0, 0);
  b.appliedMass = mass;
  b.appliedCom = com;
  // The object's pose, without the shift to the center of mass: PreStep compares the transform
  // with it to notice when code has moved the object.
  b.writtenPos = bodyPos;
  b.writtenRot = bodyRot;
  b.layer = rb.gameObject().layer;
  world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  b.boundsDue = true;
  b.dirty = false;
}

// The same record may be listed twice; UpdateBounds sorts out repeats. Remove takes a record off
// the list before it is destroyed.
void Physics::World::Unsettle(ColliderRec& c) {
  c.boundsSettled = false;
  unsettled.push_back(&c);
}

void Physics::World::UpdateBounds() {
  boundsDue.clear();
  for (ColliderRec* c : unsettled)
    if (c->object && !c->boundsSettled) boundsDue.push_back(c->object.get());
  unsettled.clear();
  for (auto& b : bodies)
    if (b->inWorld && (b->boundsDue || !b->kinematic)) boundsDue.push_back(b->body.get());
  // In the order Bullet would have worked them out: pairs they meet are found in that order.
  std::sort(boundsDue.begin(), boundsDue.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
    return x->getWorldArrayIndex() < y->getWorldArrayIndex();
  });
  // Sorting has put repeats next to each other, which unique needs.
  boundsDue.erase(std::unique(boundsDue.begin(), boundsDue.end()), boundsDue.end());
  stats.boundsUpdated += static_cast<int>(boundsDue.size());
  for (btCollisionObject* o : boundsDue) {
    world->updateSingleAabb(o);
    Proxy* p = ProxyOf(o);
    if (p->collider) {
      p->collider->boundsSettled = true;
    } else {
      p->body->boundsDue = false;  // a dynamic body is handed its bounds every step all the same
    }
  }
}

// Lets queries see new shapes and layer rules without waiting for a step. It does not follow moved
// transforms: apart from a body rebuilt here, a ray meets objects where the last step put them.
void Physics::World::Flush() {
  for (auto& b : bodies)
    if (b->dirty) RebuildBody(*b);
  if (refilter) ReaddAll();
}

void Physics::World::ReaddAll() {
  // Bullet only filters pairs as they form; re-entering every object filters them all again.
  refilter = false;
  for (auto& c : colliders) {
    if (!c->object) continue;
    world->removeCollisionObject(c->object.get());
    world->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    Unsettle(*c);
  }
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    world->removeRigidBody(b->body.get());
    world->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b->boundsDue = true;
  }
}

// Run after a body was added, which may take over colliders that were static or belonged to a body
// further up. A body that loses one is marked dirty.
void Physics::World::Rehome() {
  for (auto& c : colliders) {
    // Stays put only if the body is unchanged and the collider has a place already, in a body or
    // as its own object.
    if (FindBody(*c->collider) == c->body && (c->body || c->object)) continue;
    DetachCollider(*c);
    AttachCollider(*c);
  }
}

void Physics::World::PreStep(float dt) {
  Flush();
  for (auto& c : colliders) {
    if (!c->object) continue;  // a body's solid collider: the body's layer and pose count
    const int layer = c->collider->gameObject().layer;
    if (layer != c->layer) {
      c->layer = layer;
      refilter = true;
    }
    const uint32_t version = c->collider->transform().worldVersion();
    if (version == c->lastWorldVersion && c->collider->center == c->lastCenter) continue;
    c->lastWorldVersion = version;
    c->lastCenter = c->collider->center;
    const Pose p = ColliderPose(*c->collider);
    if (p.p == c->lastPos && p.q == c->lastRot) continue;
    if (!Finite(p.p) || !Finite(p.q)) {
      WarnOnce("pose" + std::to_string(c->id), "Collider on '" + c->collider->gameObject().name +
                                                   "' has a position that is not a number; it stays where it was");
      continue;
    }
    c->object->setWorldTransform(PoseToBt(p));
    if (!c->body) c->object->setInterpolationWorldTransform(c->object->getWorldTransform());
    world->updateSingleAabb(c->object.get());
    ++stats.boundsUpdated;
    c->boundsSettled = true;
    c->lastPos = p.p;
    c->lastRot = p.q;
  }
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const int layer = rb.gameObject().layer;
    if (layer != b.layer) {
      b.layer = layer;
      refilter = true;
    }
    const Transform& t = rb.transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    const bool moved = pos != b.writtenPos || rot != b.writtenRot;
    if (!Finite(pos) || !Finite(rot)) {
      WarnOnce("pose" + std::to_string(b.id), "Rigidbody on '" + rb.gameObject().name +
                                                  "' has a position that is not a number; it stays where it was");
      pos = b.writtenPos;
      rot = b.writtenRot;
    }
    if (b.kinematic) {
      const Vec3 from = b.writtenPos;
      if (b.hasMovePos) pos = b.movePos;
      const btTransform pose(ToBt(rot), ToBt(pos + rot * b.appliedCom));
      if (!SamePose(pose, body.getWorldTransform())) {
        body.setWorldTransform(pose);
        b.boundsDue = true;
      }
      // Driven kinematic bodies carry their velocity into contacts; teleports do not.
      if (glm::length(pos - from) > kTeleportDistance) body.setInterpolationWorldTransform(pose);
      b.stepLinear = ToBt((pos - from) / dt);
      b.stepAngular = btVector3(0, 0, 0);
      continue;
    }
    if (moved) {
      // Code placed the object: the body follows at once.
      const btTransform pose(ToBt(rot), ToBt(pos + rot * b.appliedCom));
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      b.writtenPos = pos;
      b.writtenRot = rot;
    }
    const float mass = std::clamp(std::isfinite(rb.mass) ? rb.mass : 1.0f, 1e-4f, 1e7f);
    if (mass != b.appliedMass) {
      body.setMassProps(mass, ToBt(b.inertiaPerKg * mass));
      body.updateInertiaTensor();
      b.appliedMass = mass;
    }
    if (rb.centerOfMass != b.appliedCom) b.dirty = true;  // applied on the next step
    body.setGravity(rb.useGravity ? ToBt(owner.gravity_) : btVector3(0, 0, 0));
    const uint32_t fc = rb.constraints;
    body.setLinearFactor(
        btVector3(fc & kFreezePositionX ? 0 : 1, fc & kFreezePositionY ? 0 : 1, fc & kFreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(fc & kFreezeRotationX ? 0 : 1, fc & kFreezeRotationY ? 0 : 1, fc & kFreezeRotationZ ? 0 : 1));
    if (rb.drag > 0 && std::isfinite(rb.drag)) body.setLinearVelocity(body.getLinearVelocity() / (1.0f + rb.drag * dt));
    if (rb.angularDrag > 0 && std::isfinite(rb.angularDrag))
      body.setAngularVelocity(body.getAngularVelocity() / (1.0f + rb.angularDrag * dt));
    b.stepLinear = body.getLinearVelocity();
    b.stepAngular = body.getAngularVelocity();
  }
  if (refilter) ReaddAll();
}

void Physics::World::PostStep() {
  for (auto& bp : bodies) {
    BodyRec& b = *bp;
    Transform& t = b.rb->transform();
    if (b.kinematic) {
      if (b.hasMovePos) t.SetPosition(b.movePos);
      b.hasMovePos = false;
    } else {
      const btTransform& w = b.body->getWorldTransform();
      const Quat rot = FromBt(w.getRotation());
      t.SetRotation(rot);
      t.SetPosition(FromBt(w.getOrigin()) - rot * b.appliedCom);
    }
    b.writtenPos = t.position();
    b.writtenRot = t.rotation();
  }
}

// Hands the ended trigger pairs to the caller, which makes their Exit calls. Contact pairs just
// go, as they have no call for ending.
void Physics::World::EndPairsOf(uint32_t id, std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& exits) {
  for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
    if (it->first.first == id || it->first.second == id) {
      exits.emplace_back(it->second.a, it->second.b);
      it = triggerPairs.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(contactPairs, [id](const auto& kv) { return kv.first.first == id || kv.first.second == id; });
}

// Works in three stages: collect this step's pairs, list the calls that follow from comparing them
// with the last step's, then store the new pairs and make the calls. Nothing is called while
// Bullet's manifolds are being read.
void Physics::World::Gather() {
  std::map<PairKey, PairState> nowTriggers;
  std::map<PairKey, ContactState> nowContacts;
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // The bounds overlap, but the shapes have no contact point.
    if (points == 0) continue;
    const Proxy* pa = ProxyOf(m->getBody0());
    const Proxy* pb = ProxyOf(m->getBody1());
    if (!pa || !pb) continue;
    const bool trigger = IsTrigger(*pa) || IsTrigger(*pb);
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      ColliderRec* ca = Resolve(*pa, pt.m_index0);
      ColliderRec* cb = Resolve(*pb, pt.m_index1);
      if (!ca || !cb || ca == cb) continue;
      // The smaller id goes first, so a pair has one key whichever way Bullet orders it: ids 7 and
      // 3 give (3, 7).
      const bool swap = ca->id > cb->id;
      const PairKey key = swap ? PairKey{cb->id, ca->id} : PairKey{ca->id, cb->id};
      ColliderRec* first = swap ? cb : ca;
      ColliderRec* second = swap ? ca : cb;
      if (trigger) {
        if (pt.getDistance() > kNewTouchDistance && !triggerPairs.count(key)) continue;
        nowTriggers.try_emplace(key, PairState{first->ref, second->ref});
        continue;
      }
      if (pt.getDistance() > kNewContactDistance && !contactPairs.count(key)) continue;
      // The first point that counts supplies the contact's data; further points of the same pair
      // add nothing.
      if (nowContacts.count(key)) continue;
      // Relative velocity at the contact point, from the velocities the bodies had before it.
      auto pointVelocity = [&](const Proxy& p, const btVector3& at) {
        if (!p.body) return btVector3(0, 0, 0);
        const btVector3 r = at - p.body->body->getWorldTransform().getOrigin();
        // Turning adds to the speed away from the center of mass: a body spinning at 2 rad/s about
        // Y moves at 6 m/s at a point 3 m from that axis.
        return p.body->stepLinear + p.body->stepAngular.cross(r);
      };
      const btVector3 at = pt.getPositionWorldOnB();
      btVector3 rel = pointVelocity(*pa, at) - pointVelocity(*pb, at);
      btVector3 normal = pt.m_normalWorldOnB;  // from b towards a, in manifold order
      if (swap) {
        // Swapping the sides turns both vectors round, so they keep to the order of ContactState,
        // where a has the smaller id.
        rel = -rel;
        normal = -normal;
      }
      nowContacts.try_emplace(key, ContactState{first->ref, second->ref, at, normal, rel});
    }
  }

  std::vector<Call> calls;
  for (const auto& [key, st] : triggerPairs)
    if (!nowTriggers.count(key)) {
      calls.push_back({Call::Exit, st.a, st.b, key, {}});
      calls.push_back({Call::Exit, st.b, st.a, key, {}});
    }
  for (const auto& [key, st] : nowTriggers)
    if (!triggerPairs.count(key)) {
      calls.push_back({Call::Enter, st.a, st.b, key, {}});
      calls.push_back({Call::Enter, st.b, st.a, key, {}});
    }
  // Includes the pairs that began in this step, so a new overlap gets Enter and Stay in the same
  // step.
  for (const auto& [key, st] : nowTriggers) {
    calls.push_back({Call::Stay, st.a, st.b, key, {}});
    calls.push_back({Call::Stay, st.b, st.a, key, {}});
  }
  for (const auto& [key, st] : nowContacts) {
    // Only new contacts are reported; a body resting on the ground gets one call, not one per
    // step.
    if (contactPairs.count(key)) continue;
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? st.a : st.b).get();
      Collider* other = (side == 0 ? st.b : st.a).get();
      if (!self || !other) continue;
      Collision col;
      col.collider = other;
      col.rigidbody = other->attachedRigidbody();
      col.gameObject = col.rigidbody ? &col.rigidbody->gameObject() : &other->gameObject();
      col.point = FromBt(st.point);
      // Stored as pointing from b to a, which is towards this side when a is self, and turned
      // round for b.
      col.normal = FromBt(side == 0 ? st.normalOnB : -st.normalOnB);
      col.relativeVelocity = FromBt(side == 0 ? st.relVelocity : -st.relVelocity);
      col.relativeSpeed = glm::length(col.relativeVelocity);
      calls.push_back({Call::Contact, self, other, key, col});
    }
  }
  // Stored before any handler runs, so that a handler which removes a collider ends its pairs in
  // the current maps, where the loop below looks.
  triggerPairs = std::move(nowTriggers);
  contactPairs = std::move(nowContacts);

  dispatching = true;
  for (const Call& call : calls) {
    // A handler earlier in the list may have ended this pair (its Exit has then been made).
    if (call.kind == Call::Enter || call.kind == Call::Stay)
      if (!triggerPairs.count(call.key)) continue;
    if (call.kind == Call::Contact && !contactPairs.count(call.key)) continue;
    DeliverToSide(call);
  }
  dispatching = false;
}

// Physics

Physics::Physics(Engine& engine) : engine_(engine), world_(std::make_unique<World>(*this)) {
  // A set bit lets two layers meet, so at first all of them do.
  std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), ~0u);
}

Physics::~Physics() = default;

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    engine_.log().Warning("Physics: layers are 0 to 31");
    return;
  }
  const unsigned bitA = 1u << a, bitB = 1u << b;
  if (ignore) {
    // Both rows are kept alike: ignoring 3 and 8 clears bit 8 in row 3 and bit 3 in row 8.
    layerMatrix_[a] &= ~bitB;
    layerMatrix_[b] &= ~bitA;
  } else {
    layerMatrix_[a] |= bitB;
    layerMatrix_[b] |= bitA;
  }
  // Pairs that exist already were filtered under the old rule, so the next step or query filters
  // them again.
  world_->refilter = true;
}

int Physics::bodyCount() const { return static_cast<int>(world_->bodies.size()); }
int Physics::colliderCount() const { return static_cast<int>(world_->colliders.size()); }
Physics::StepStats Physics::lastStepStats() const { return world_->stats; }

void Physics::FixedStep(float dt) {
  // Written this way round so that a dt that is not a number is turned away too. PreStep divides
  // by dt, so zero must not pass.
  if (!(dt > 0.0f)) return;
  World& w = *world_;
  w.lastDt = dt;
  w.stats = {};
  w.PreStep(dt);
  // With zero substeps Bullet makes one step of exactly dt and keeps no clock of its own.
  w.world->stepSimulation(dt, 0);
  w.stats.overlappingPairs = w.world->getPairCache()->getNumOverlappingPairs();
  w.PostStep();
  // After PostStep, so handlers see the objects where this step has put them.
  w.Gather();
}

// Empties the world without Exit calls. Clearing the handles makes a later Remove by a component
// do nothing, so the components must still exist here.
void Physics::Shutdown() {
  World& w = *world_;
  for (auto& c : w.colliders) {
    if (c->object) w.world->removeCollisionObject(c->object.get());
    c->object.reset();
    c->collider->SetHandle(nullptr);
  }
  for (auto& b : w.bodies) {
    if (b->inWorld) w.world->removeRigidBody(b->body.get());
    b->inWorld = false;
    b->rb->SetHandle(nullptr);
  }
  w.unsettled.clear();
  w.colliders.clear();
  w.bodies.clear();
  w.triggerPairs.clear();
  w.contactPairs.clear();
}

void Physics::Add(Rigidbody& rb) {
  if (rb.handle()) return;
  World& w = *world_;
  auto rec = std::make_unique<BodyRec>();
  rec->rb = &rb;
  rec->id = w.nextId++;
  rec->proxy = Proxy{rec.get(), nullptr};
  // Set before Rehome, because FindBody passes over bodies without a handle.
  rb.SetHandle(rec.get());
  BodyRec& b = *rec;
  w.bodies.push_back(std::move(rec));
  w.Rehome();
  w.RebuildBody(b);
}

void Physics::Remove(Rigidbody& rb) {
  auto* rec = static_cast<BodyRec*>(rb.handle());
  if (!rec) return;
  World& w = *world_;
  rb.restVelocity_ = FromBt(rec->body->getLinearVelocity());
  rb.restAngularVelocity_ = glm::degrees(FromBt(rec->body->getAngularVelocity()));
  if (rec->inWorld) w.world->removeRigidBody(rec->body.get());
  rec->inWorld = false;
  // Cleared before the colliders are attached again, so that FindBody no longer finds this body
  // and goes on upwards.
  rb.SetHandle(nullptr);
  // Colliders that stay in the scene move to the next body up, or become static; the others
  // (their objects are being hidden too) leave now.
  std::vector<ColliderRec*> mine;
  for (auto& c : w.colliders)
    if (c->body == rec) mine.push_back(c.get());
  // Detaching writes to the body's record, so it has to come before the record is erased.
  for (ColliderRec* c : mine) w.DetachCollider(*c);
  std::erase_if(w.bodies, [rec](const auto& p) { return p.get() == rec; });
  for (ColliderRec* c : mine) {
    if (c->collider->isActiveAndEnabled()) {
      w.AttachCollider(*c);
    } else {
      Remove(*c->collider);
    }
  }
}

void Physics::Rebuild(Rigidbody& rb) {
  if (auto* rec = static_cast<BodyRec*>(rb.handle())) {
    world_->RebuildBody(*rec);
    for (auto& c : world_->colliders)
      if (c->body == rec && c->object) {
        // Triggers riding on the body: their pairs depend on its kind.
        world_->world->removeCollisionObject(c->object.get());
        world_->world->addCollisionObject(c->object.get(), btBroadphaseProxy::DefaultFilter,
                                          btBroadphaseProxy::AllFilter);
        world_->Unsettle(*c);
      }
  }
}

void Physics::Add(Collider& c) {
  if (c.handle()) return;
  World& w = *world_;
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = &c;
  rec->ref = Ref<Collider>(&c);
  rec->id = w.nextId++;
  rec->trigger = c.isTrigger;
  // A refused shape leaves the component without a handle, and Collider::Refresh then tries to add
  // it again.
  if (!w.BuildShape(*rec)) return;
  c.SetHandle(rec.get());
  ColliderRec& r = *rec;
  w.colliders.push_back(std::move(rec));
  w.AttachCollider(r);
  if (r.body) w.RebuildBody(*r.body);
}

// Keeps the record and its id, so the pairs stay under the same keys and an overlap that lasts
// gets no Exit and Enter.
void Physics::Refresh(Collider& c) {
  auto* rec = static_cast<ColliderRec*>(c.handle());
  if (!rec) return;
  World& w = *world_;
  BodyRec* old = rec->body;
  w.DetachCollider(*rec);
  // Rebuilt before BuildShape frees the old shape, so the compound no longer points at it.
  if (old) w.RebuildBody(*old);
  rec->trigger = c.isTrigger;
  if (!w.BuildShape(*rec)) {
    Remove(c);
    return;
  }
  w.AttachCollider(*rec);
  if (rec->body) w.RebuildBody(*rec->body);
}

void Physics::Remove(Collider& c) {
  auto* rec = static_cast<ColliderRec*>(c.handle());
  if (!rec) return;
  World& w = *world_;
  BodyRec* body = rec->body;
  w.DetachCollider(*rec);
  c.SetHandle(nullptr);
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ended;
  // Collected now, while the record is there, but called only at the end, because a handler may
  // change the lists this method works on.
  w.EndPairsOf(rec->id, ended);
  std::erase(w.unsettled, rec);
  std::erase_if(w.colliders, [rec](const auto& p) { return p.get() == rec; });
  // A body that is leaving or disabled itself is not entered again just because it lost a
  // collider.
  if (body && body->rb->handle() && body->rb->isActiveAndEnabled()) w.RebuildBody(*body);
  // Leaving ends every overlap at once, with its Exit calls, while both sides still exist.
  for (const auto& [a, b] : ended) {
    DeliverToSide({Call::Exit, a, b, {}, {}});
    DeliverToSide({Call::Exit, b, a, {}, {}});
  }
}

namespace {
// What a ray or sweep that hit `object` (its compound child `child`) reports.
std::optional<RaycastHit> HitOf(const Physics::World& world, const btCollisionObject* object, int child,
                                const btVector3& point, const btVector3& normal, float distance) {
  const Proxy* p = ProxyOf(object);
  ColliderRec* rec = p ? world.Resolve(*p, child) : nullptr;
  if (!rec) return std::nullopt;
  RaycastHit hit;
  hit.point = FromBt(point);
  hit.normal = glm::normalize(FromBt(normal));
  hit.distance = distance;
  hit.collider = rec->collider;
  hit.rigidbody = rec->body ? rec->body->rb : nullptr;
  return hit;
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, const QueryOptions& o) {
  const float len = glm::length(direction);
  // The negated comparisons also turn away values that are not numbers, as well as a direction too
  // short to have a meaning.
  if (!Finite(origin) || !(len > 1e-9f) || !std::isfinite(len) || !(maxDistance > 0.0f)) return std::nullopt;
  world_->Flush();
  const Vec3 dir = direction / len;
  // An unlimited distance would give an end point that is not finite, so rays stop at 1000 km.
  const float dist = std::min(maxDistance, 1.0e6f);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
  RayCallback cb(from, to, o);
  world_->world->rayTest(from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  return HitOf(*world_, cb.m_collisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
               cb.m_closestHitFraction * dist);
}

std::optional<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                              const QueryOptions& o) {
  const float len = glm::length(direction);
  if (!Finite(origin) || !(len > 1e-9f) || !std::isfinite(len) || !(maxDistance > 0.0f) || !(radius > 0.0f))
    return std::nullopt;
  world_->Flush();
  const Vec3 dir = direction / len;
  const float dist = std::min(maxDistance, 1.0e6f);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), o);
  world_->world->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return std::nullopt;
  // The distance is how far the sphere's center travels, not how far away the touched point is:
  // radius 0.5 dropped from 10 m onto flat ground at 0 gives 9.5.
  return HitOf(*world_, cb.m_hitCollisionObject, cb.child, cb.m_hitPointWorld, cb.m_hitNormalWorld,
               cb.m_closestHitFraction * dist);
}

std::optional<RaycastHit> Physics::GroundBelow(Vec3 point, float maxDistance, int layerMask) {
  QueryOptions o;
  o.layerMask = layerMask;
  // Straight down, so the hit's distance is the point's height above what was hit.
  return Raycast(point, -kUp, maxDistance, o);
}

Physics& InstallPhysics(Engine& engine) {
  if (Physics* p = engine.Get<Physics>()) return *p;
  return engine.Install(std::make_unique<Physics>(engine));
}

}  // namespace ks
