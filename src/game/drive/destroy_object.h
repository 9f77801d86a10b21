#pragma once
// Destroys its own object `time` seconds after it starts (on creation, or when first enabled):
// a passenger's ragdoll vanishes this way, the fatal hit enabling it on the ragdoll root.
#include "packages/pedestrians/ragdoll_expiry.h"

namespace ks {

class DestroyObject : public RagdollExpiry {
 public:
  float time = 3.0f;
  void Start() override;
};

}  // namespace ks
