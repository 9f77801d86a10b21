#pragma once
// A stand-alone water volume: the taxi ("Player") driving into it ends the drive with the
// failure screen.
#include "engine/scene/component.h"

namespace ks {

class waterScript : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace ks
