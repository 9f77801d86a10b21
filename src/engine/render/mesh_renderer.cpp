#include "engine/render/mesh_renderer.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/scene/game_object.h"

namespace ks {

bool MeshRenderer::FacesAway(Vec3 facing, const Bounds& bounds, Vec3 eye) {
  if (facing == Vec3(0.0f)) return false;
  // The plane along `facing` through the box's hindmost corner: an eye behind it is behind
  // every face in the box.
  const float hindmost = glm::dot(bounds.center, facing) - glm::dot(bounds.extents, glm::abs(facing));
  return glm::dot(eye, facing) < hindmost;
}

void MeshRenderer::Cache() {
  world_ = transform().localToWorldMatrix();
  bounds_ = mesh ? mesh->bounds().Transformed(world_) : Bounds{Vec3(world_[3]), Vec3(0.0f)};
  cachedMesh_ = mesh.get();
  cachedMeshVersion_ = mesh ? mesh->version() : 0;
  cached_ = true;
}

const Mat4& MeshRenderer::worldMatrix() {
  if (!isStatic || !cached_ || cachedMesh_ != mesh.get() || (mesh && cachedMeshVersion_ != mesh->version())) Cache();
  return world_;
}

Bounds MeshRenderer::worldBounds() {
  worldMatrix();
  return bounds_;
}

}  // namespace ks
