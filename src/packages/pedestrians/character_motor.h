#pragma once
// Turns how fast its object moves into the person's animation: "walk" while it moves (the clip
// sped up or slowed to the pace), back to "idle1" soon after it stops. Works for any mover (the
// navigation agent, a script), as it measures the object's own motion.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Animator;

class CharacterMotor : public Component {
 public:
  float walkThreshold = 0.2f;  // m/s; slower than this counts as standing
  float stridePace = 1.4f;     // m/s at which the walk clip plays at its own speed
  float settleTime = 0.25f;    // s standing before the idle pose comes back

  float measuredSpeed() const { return speed_; }

  void OnEnable() override;
  void Update() override;

 private:
  Animator* animator();
  Ref<Animator> animator_;  // found once: looking through the model every frame adds up in a crowd
  Vec3 last_{0.0f};
  bool hasLast_ = false;
  float speed_ = 0.0f;
  float still_ = 0.0f;
};

}  // namespace ks
