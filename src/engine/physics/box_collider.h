#pragma once
// A box collider, `size` metres along the object's local axes around `center`.
#include "engine/physics/collider.h"

namespace ks {

class BoxCollider : public Collider {
 public:
  Vec3 size{1.0f};
  Shape shape() const override { return Shape::Box; }
};

}  // namespace ks
