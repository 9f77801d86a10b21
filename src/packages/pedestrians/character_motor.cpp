/*
 * Measures the object's ground speed from its change of position each frame and drives the
 * animator's "walk" flag and playback speed from it.
 */
#include "packages/pedestrians/character_motor.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/scene/engine.h"

namespace ks {

Animator* CharacterMotor::animator() {
  if (!animator_) animator_ = gameObject().GetComponentInChildren<Animator>();
  return animator_.get();
}

// Forgets the old position, so a move made while disabled is not measured as a burst of speed.
void CharacterMotor::OnEnable() { hasLast_ = false; }

void CharacterMotor::Update() {
  const float dt = engine().time().deltaTime;
  const Vec3 now = transform().position();
  if (!hasLast_ || dt <= 0.0f) {
    last_ = now;
    hasLast_ = true;
    return;
  }
  const Vec3 d = now - last_;
  last_ = now;
  speed_ = glm::length(Vec3(d.x, 0.0f, d.z)) / dt;
  Animator* a = animator();
  if (!a || !a->enabled()) return;
  if (speed_ > walkThreshold) {
    still_ = 0.0f;
    if (!a->GetBool("walk")) a->SetBool("walk", true);
    // At 2.1 m/s and a pace of 1.4 the clip plays at 1.5; at 3 m/s the ratio 2.14 is held to 1.8.
    a->speed = std::clamp(speed_ / stridePace, 0.5f, 1.8f);
    return;
  }
  still_ += dt;
  // Waiting out settleTime keeps a brief halt from flicking the pose to idle and back.
  if (still_ >= settleTime && a->GetBool("walk")) {
    // The controller only leaves "walk" when told: the idle pose is ours to bring back.
    a->SetBool("walk", false);
    if (a->IsInState("walk")) a->CrossFade("idle1", 0.3f);
    a->speed = 1.0f;
  }
}

}  // namespace ks
