#pragma once
// What a stand-alone signal head's lamps mean to the town round it, read after the head's own
// cycle each frame: each lamp's glass glows while its light is on, and the traffic node of the
// lanes under the head shows the same (red: Stop, yellow: Wait, green: Go), so their cars stop
// on red and the people on the crossing get their green. A head switched off lets the cars go.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class Light;
class MeshRenderer;
class SignalScript;
class TrafficNode;

class StandAloneSignal : public Component {
 public:
  Ref<TrafficNode> node;

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Lamp {
    Ref<Light> light;
    Ref<MeshRenderer> glass;  // on the light's own object
  };
  Lamp Find(const Ref<Light>& light) const;
  Ref<SignalScript> head_;
  Lamp red_, yellow_, green_;
  bool reportedMissing_ = false;
};

}  // namespace ks
