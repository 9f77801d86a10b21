#pragma once
// A sphere collider of `radius` metres around `center`.
#include "engine/physics/collider.h"

namespace ks {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  Shape shape() const override { return Shape::Sphere; }
};

}  // namespace ks
