#pragma once
// On the taxi during a driving test: reports each solid contact to the test with the taxi's own
// speed — the higher of its speed now and at the start of the physics step that made the
// contact, as a hard stop leaves little of it afterwards. Being run into while standing still
// is no collision of the taxi's.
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
};

}  // namespace ks
