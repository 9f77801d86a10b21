#pragma once
// A loose joint of a ragdoll: a damped spring pulling a point of this limb's body towards a
// point of another body (shoulder to torso, knee to thigh), so the fallen limbs stay together
// without any hard constraint to fight the contacts.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Rigidbody;

class LimbSpring : public Component {
 public:
  Ref<Rigidbody> other;
  Vec3 anchor{0.0f};       // in this object's local space
  Vec3 otherAnchor{0.0f};  // in the other object's local space
  // Soft on purpose: the forces are explicit, and a limb feels several springs at once (the
  // spine four), so stiffer or more damped pairs would gain energy at the 50 Hz step.
  float frequency = 10.0f;  // rad/s the pair would swing at
  float dampingRatio = 0.3f;

  // World distance between the two anchors.
  float gap() const;
  void FixedUpdate() override;

 private:
  Ref<Rigidbody> self_;  // found once: a ragdoll has a dozen springs at every step
};

}  // namespace ks
