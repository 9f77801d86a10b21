#pragma once
// On the taxi during a driving test: reports each solid contact to the test with the taxi's
// speed — its own speed, or for a fixed obstacle its speed just before the contact, whichever
// is higher, as a hard stop leaves little of it afterwards.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class LevelRun;

class LevelCollisionJudge : public Component {
 public:
  Ref<LevelRun> run;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace ks
