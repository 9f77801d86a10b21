#pragma once
// A triangle mesh collider (roads, kerbs, buildings): vertices in the object's local space and
// three indices per triangle. For static scenery and kinematic bodies; a dynamic body ignores it
// (with a log line). Large meshes are cheap to query, costly to build: build them once.
#include <cstdint>
#include <vector>

#include "engine/physics/collider.h"

namespace ks {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  Shape shape() const override { return Shape::Mesh; }
};

}  // namespace ks
