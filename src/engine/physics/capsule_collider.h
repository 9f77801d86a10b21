#pragma once
// A capsule collider: `height` metres end to end (caps included) along a local axis
// (0 = X, 1 = Y, 2 = Z), `radius` metres thick, around `center`. People stand in these.
#include "engine/physics/collider.h"

namespace ks {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  Shape shape() const override { return Shape::Capsule; }
};

}  // namespace ks
