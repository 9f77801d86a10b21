#pragma once
// Draws a mesh with a material at its object's transform. Renderers that share a mesh and a
// material are drawn together, instanced, in one call (lamps, trees, windows, cars); `tint`
// varies the colour per instance. Mark scenery `isStatic` and its pose is read only once.
#include "engine/render/draw_reach.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/projection.h"
#include "engine/render/render_component.h"

namespace ks {

class MeshRenderer : public RenderComponent {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}

  MeshPtr mesh;
  // A plainer mesh drawn instead past the quality's lod distance (LodDistance); an empty one
  // draws nothing there. Bounds and culling follow `mesh`.
  MeshPtr lodMesh;
  MaterialPtr material;
  Vec4 tint{1.0f};
  bool castShadows = true;
  bool isStatic = false;
  // How far away it is still drawn (DrawReach): scenery to the draw distance, props and surface
  // marks nearer.
  DrawDetail detail = DrawDetail::Scenery;
  // Set when every face of the mesh looks this way (a unit vector, in the world: windows on the
  // walls along one side of a square): a perspective view with its eye behind them all does not
  // draw it. Zero: faces every way.
  Vec3 facing{0.0f};
  // Whether an eye at `eye` is behind every face of a renderer facing `facing` within `bounds`.
  static bool FacesAway(Vec3 facing, const Bounds& bounds, Vec3 eye);

  // The mesh to draw at `distance` metres from the eye.
  const MeshPtr& MeshAt(float distance, float lodDistance) const {
    return lodMesh && distance > lodDistance ? lodMesh : mesh;
  }

  // World pose and bounds (cached once for static renderers; call Refresh after moving one).
  const Mat4& worldMatrix();
  Bounds worldBounds();
  void Refresh() { cached_ = false; }

 private:
  void Cache();
  bool cached_ = false;
  uint32_t cachedMeshVersion_ = 0;
  const Mesh* cachedMesh_ = nullptr;
  Mat4 world_{1.0f};
  Bounds bounds_;
};

}  // namespace ks
