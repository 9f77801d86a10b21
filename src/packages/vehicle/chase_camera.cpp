/*
 * Eases a camera towards a point behind and above its target and turns it to look ahead of the
 * car. The first LateUpdate with a target snaps into place, and later ones blend position and look
 * direction separately. Both paths take their direction from Heading, so facing and travel are
 * weighed the same way.
 */
#include "packages/vehicle/chase_camera.h"

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks::vehicle {

namespace {
// Gives a zero vector when the input is almost vertical, which callers must handle.
Vec3 Flat(Vec3 v) {
  v.y = 0.0f;
  const float len = glm::length(v);
  return len > 1e-4f ? v / len : Vec3(0.0f);
}
}  // namespace

Vec3 ChaseCamera::Heading() const {
  const Transform& t = target->transform();
  Vec3 heading = Flat(t.forward());
  if (heading == Vec3(0.0f)) heading = kForward;
  // Moving forwards at some speed, follow the travel (a slide swings the view with it); when
  // reversing, keep looking ahead of the bonnet.
  if (const Rigidbody* rb = target->GetComponent<Rigidbody>()) {
    const Vec3 v = Flat(rb->velocity());
    // A purely vertical fall flattens to zero and fails the dot test, so the facing direction
    // stays in use.
    if (rb->speed() > 3.0f && glm::dot(v, heading) > 0.0f) heading = v;
  }
  return heading;
}

void ChaseCamera::Snap() {
  if (!target) return;
  const Vec3 heading = Heading();
  const Vec3 carPos = target->transform().position();
  transform().SetPosition(carPos - heading * distance + kUp * height);
  lookDir_ = glm::normalize(carPos + kUp * lookHeight + heading * lookAhead - transform().position());
  transform().SetRotation(LookRotation(lookDir_));
  placed_ = true;
}

void ChaseCamera::LateUpdate() {
  if (!target) return;
  if (!placed_) {
    Snap();
    return;
  }
  const float dt = engine().time().deltaTime;
  if (dt <= 0.0f) return;
  const Vec3 heading = Heading();
  const Vec3 carPos = target->transform().position();
  const Vec3 desired = carPos - heading * distance + kUp * height;
  const Vec3 pos = transform().position();
  // The exponential makes the blend independent of frame rate: at rate 5 and 0.02 s it covers
  // about 9.5% of the gap.
  const Vec3 next = pos + (desired - pos) * (1.0f - std::exp(-followRate * dt));
  transform().SetPosition(next);
  // Aimed from the position just set, not the old one, so the view matches where the camera now
  // stands.
  const Vec3 wanted = carPos + kUp * lookHeight + heading * lookAhead - next;
  if (glm::length(wanted) > 1e-3f) {
    lookDir_ = glm::normalize(lookDir_ + (glm::normalize(wanted) - lookDir_) * (1.0f - std::exp(-turnRate * dt)));
    transform().SetRotation(LookRotation(lookDir_));
  }
}

}  // namespace ks::vehicle
