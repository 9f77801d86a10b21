#pragma once
// On the taxi during a driving test: reports each solid contact to the test with the taxi's own
// speed at the start of the physics step that made the contact (a hard stop leaves little of it
// afterwards), or none when the taxi was moving away from the other side: a car that ran into it
// and shoved it on. Being run into is no collision of the taxi's.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class LevelRun;

class LevelCollisionJudge : public Component {
 public:
  Ref<LevelRun> run;

  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  float SpeedKmh() const;
  float stepStartKmh_ = 0.0f;
  Vec3 stepStartVelocity_{0.0f};
};

}  // namespace ks
