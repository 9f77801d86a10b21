#pragma once
// A stand-alone signal head: runs its own red (10 s), yellow (1 s), green (10 s) cycle from the
// moment it is created, with its red-phase volume present only during red, and notes in the log
// when the player's car enters one of its volumes.
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
class Light;

class SignalScript : public Component {
 public:
  static constexpr float kRedTime = 10.0f;
  static constexpr float kYellowTime = 1.0f;
  static constexpr float kGreenTime = 10.0f;

  Ref<Light> Red;
  Ref<Light> Green;
  Ref<Light> Yellow;
  Ref<GameObject> SignalTrigger;  // the red-phase volume

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine Cycle();
  void Show(bool red, bool yellow, bool green);
  Subscription triggerEntered_;
  bool reportedMissing_ = false;
};

}  // namespace ks
