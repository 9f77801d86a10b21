#pragma once
// Destroys its own object `time` seconds after it starts (on creation, or when first enabled):
// a passenger's ragdoll vanishes this way.
#include "engine/scene/component.h"

namespace ks {

class DestroyObject : public Component {
 public:
  float time = 3.0f;
  void Start() override;
};

}  // namespace ks
