/*
 * Holds two bodies together at their anchors by adding equal and opposite forces at each physics
 * step, worked out from the gap and the relative velocity.
 */
#include "packages/pedestrians/limb_spring.h"

#include <glm/geometric.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace ks {

float LimbSpring::gap() const {
  if (!other) return 0.0f;
  return glm::distance(transform().TransformPoint(anchor), other->transform().TransformPoint(otherAnchor));
}

void LimbSpring::FixedUpdate() {
  if (!self_) self_ = gameObject().GetComponent<Rigidbody>();
  Rigidbody* self = self_.get();
  Rigidbody* partner = other.get();
  // Forces do not move a kinematic body, so the spring rests until both ends are dynamic.
  if (!self || !partner || self->isKinematic() || partner->isKinematic()) return;
  const Vec3 a = transform().TransformPoint(anchor);
  const Vec3 b = partner->transform().TransformPoint(otherAnchor);
  // Stiffness and damping from the pair's reduced mass, so light and heavy limbs settle alike.
  const float m = self->mass * partner->mass / (self->mass + partner->mass);
  // Limbs of 18 and 2.5 kg give m of about 2.2, so k is about 220 and c about 13.
  const float k = m * frequency * frequency;
  const float c = 2.0f * dampingRatio * frequency * m;
  const Vec3 relative = partner->GetPointVelocity(b) - self->GetPointVelocity(a);
  const Vec3 force = k * (b - a) + c * relative;
  self->AddForceAtPosition(force, a);
  partner->AddForceAtPosition(-force, b);
}

}  // namespace ks
