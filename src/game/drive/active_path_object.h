#pragma once
// On a "FinalPositionPath" zone: its path marking is shown while the taxi's passenger-spawning
// volume (tagged "PickController") is inside the zone's trigger volume.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class ActivePathObject : public Component {
 public:
  Ref<GameObject> Path;  // scene-set

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Show(bool shown);

  bool warned_ = false;
};

}  // namespace ks
