#include "engine/physics/rigidbody.h"

#include <cmath>
#include <glm/vec3.hpp>

#include "engine/physics/bullet_world.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

using namespace physics_detail;

namespace {
btRigidBody* BodyOf(const Rigidbody& rb) {
  // The handle is null until a record is set, and a record may hold no body; both give null, which
  // callers must test.
  auto* rec = static_cast<BodyRec*>(rb.handle());
  return rec ? rec->body.get() : nullptr;
}
}  // namespace

void Rigidbody::OnEnable() {
  physics_ = engine().Get<Physics>();
  if (!physics_) {
    engine().log().Warning("Rigidbody on '" + gameObject().name + "' does nothing: physics is not installed");
    return;
  }
  physics_->Add(*this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->Remove(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Setting the same mode again must not rebuild the body, which would also zero the velocity of a
  // moving one.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  if (!handle_ || !physics_) return;
  physics_->Rebuild(*this);
  if (!kinematic) {
    // Released from being held: it starts at rest where it was held.
    btRigidBody* b = BodyOf(*this);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->clearForces();
  }
}

bool Rigidbody::Finite(Vec3 v, const char* what) const {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  if (!loggedBadValue_) {
    loggedBadValue_ = true;
    engine().log().Warning("Rigidbody on '" + gameObject().name + "': " + what + " is not a number; ignored");
  }
  return false;
}

Vec3 Rigidbody::Bounded(Vec3 v, float max, const char* what) const {
  if (!Finite(v, what)) return Vec3(0.0f);
  // Squared in double because float squares overflow: a component of 1e20 would give an infinite
  // length and a scale of zero. With max 1000, (3000, 4000, 0) has length 5000 and is scaled by
  // 0.2 to (600, 800, 0).
  const double len = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  if (len <= max) return v;
  if (!loggedBadValue_) {
    loggedBadValue_ = true;
    engine().log().Warning("Rigidbody on '" + gameObject().name + "': " + what + " is too large; clamped");
  }
  return Vec3(glm::dvec3(v) * (max / len));
}

Vec3 Rigidbody::velocity() const {
  if (const btRigidBody* b = BodyOf(*this)) return FromBt(b->getLinearVelocity());
  return restVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  // Bounded alone would turn a bad value into zero and so stop the body; returning here keeps the
  // present velocity.
  if (!Finite(v, "velocity")) return;
  v = Bounded(v, kMaxSpeed, "velocity");
  if (btRigidBody* b = BodyOf(*this)) {
    if (isKinematic_) return;
    b->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a new velocity has to wake it.
    b->activate(true);
  } else {
    restVelocity_ = v;
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (const btRigidBody* b = BodyOf(*this)) return glm::degrees(FromBt(b->getAngularVelocity()));
  return restAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!Finite(w, "angular velocity")) return;
  w = Bounded(w, glm::degrees(kMaxSpeed), "angular velocity");
  if (btRigidBody* b = BodyOf(*this)) {
    if (isKinematic_) return;
    b->setAngularVelocity(ToBt(glm::radians(w)));
    b->activate(true);
  } else {
    restAngularVelocity_ = w;
  }
}

float Rigidbody::speed() const { return glm::length(velocity()); }

// Where the mass sits as the object stands now. Code may have placed a dynamic body since the
// last step (a spawner moving a car to its start); the world catches up at the next step, so
// forces and point velocities are taken about the pose the body will have then.
Vec3 Rigidbody::worldCenterOfMass() const {
  const auto* rec = static_cast<const BodyRec*>(handle_);
  return transform().position() + transform().rotation() * (rec ? rec->appliedCom : centerOfMass);
}

Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
  if (const btRigidBody* b = BodyOf(*this)) return FromBt(b->getVelocityInLocalPoint(ToBt(p - worldCenterOfMass())));
  return restVelocity_;
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_) return;
  f = Bounded(f, kMaxForce, "force");
  b->activate(true);
  // The mass comes from the inverse mass, 0.25 giving 4; the floor avoids dividing by zero. Since
  // f is already clamped, the limit for Acceleration applies to the acceleration, not to the
  // resulting force.
  const float m = 1.0f / std::max(b->getInvMass(), 1e-12f);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(ToBt(f));
      break;
    case ForceMode::Acceleration:
      b->applyCentralForce(ToBt(f * m));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(ToBt(f));
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + ToBt(f));
      break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_ || !Finite(p, "force position")) return;
  f = Bounded(f, kMaxForce, "force");
  b->activate(true);
  const btVector3 rel = ToBt(p - worldCenterOfMass());
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    // Dividing by the inverse mass multiplies by the mass, which the impulse divides out again, so
    // VelocityChange shifts the linear velocity by f.
    b->applyImpulse(ToBt(mode == ForceMode::Impulse ? f : f / std::max(b->getInvMass(), 1e-12f)), rel);
  } else {
    b->applyForce(ToBt(mode == ForceMode::Force ? f : f / std::max(b->getInvMass(), 1e-12f)), rel);
  }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  btRigidBody* b = BodyOf(*this);
  if (!b || isKinematic_) return;
  t = Bounded(t, kMaxForce, "torque");
  b->activate(true);
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) {
    b->applyTorqueImpulse(ToBt(t));
  } else {
    b->applyTorque(ToBt(t));
  }
}

void Rigidbody::MovePosition(Vec3 p) {
  if (!Finite(p, "position")) return;
  auto* rec = static_cast<BodyRec*>(handle_);
  if (rec && isKinematic_) {
    // The target waits in the record for the step; another call before then replaces it.
    rec->hasMovePos = true;
    rec->movePos = p;
  } else {
    transform().SetPosition(p);
  }
}

}  // namespace ks
