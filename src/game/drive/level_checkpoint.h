#pragma once
// A driving test's checkpoint volume (tag "Checkpoint", which the taxi's trip handler ignores):
// the taxi's rigid body held below 2 m/s inside it for 1 s is a stop, reported to its LevelRun
// once. Counted per physics step, however many of the taxi's colliders are inside.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class LevelRun;

class LevelCheckpoint : public Component {
 public:
  static constexpr float kStopBelowSpeed = 2.0f;  // m/s
  static constexpr float kHeldFor = 1.0f;         // s

  Ref<LevelRun> run;
  int index = 0;  // its place in the test's order

  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  float held() const { return held_; }

 private:
  float held_ = 0.0f;
  double lastStep_ = -1.0;
  bool reported_ = false;
};

}  // namespace ks
