#pragma once
// Passes the trigger calls of a volume's own object on as events, so a component elsewhere in
// the tree (a car's driver, a junction light) can hear its sensing or stop volume.
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace ks {

class VolumeRelay : public Component {
 public:
  Event<Collider&> entered;
  Event<Collider&> exited;

  void OnTriggerEnter(Collider& other) override { entered.Invoke(other); }
  void OnTriggerExit(Collider& other) override { exited.Invoke(other); }
};

}  // namespace ks
