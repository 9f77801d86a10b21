#include "engine/render/mesh_renderer.h"

#include "engine/scene/game_object.h"

namespace ks {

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
