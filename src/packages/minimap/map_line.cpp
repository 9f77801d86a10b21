/*
 * Copies the points of a line renderer, flattened to (x, z), into a coloured band mesh. Awake
 * prepares an unlit, shadowless renderer at the world origin; LateUpdate then compares the
 * source's points with the last ones used and rebuilds the mesh when they differ.
 */
#include "packages/minimap/map_line.h"

#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "packages/minimap/map_shapes.h"

namespace ks::minimap {

void MapLine::Awake() {
  renderer_ = gameObject().GetComponent<MeshRenderer>();
  if (!renderer_) renderer_ = &gameObject().AddComponent<MeshRenderer>();
  auto material = Material::Create(Vec4(1.0f), Material::Shading::Unlit);
  material->castShadows = false;
  renderer_->material = material;
  renderer_->castShadows = false;
  // The band is built in world coordinates.
  transform().SetPosition(Vec3(0.0f));
  transform().SetRotation(Quat(1, 0, 0, 0));
}

void MapLine::LateUpdate() {
  // Stands in for a missing, disabled or hidden source, so the band is rebuilt empty and
  // disappears.
  const std::vector<Vec3> empty;
  const std::vector<Vec3>& points =
      source && source->enabled() && source->gameObject().activeInHierarchy() ? source->points : empty;
  // The mesh test lets the first frame through even when the line is empty and so equals last_.
  if (points == last_ && renderer_ && renderer_->mesh) return;
  last_ = points;
  std::vector<Vec2> plan;
  plan.reserve(points.size());
  const bool local = source && !source->useWorldSpace;
  for (const Vec3& p : points) {
    const Vec3 w = local ? source->transform().TransformPoint(p) : p;
    plan.push_back({w.x, w.z});
  }
  MapShapes band(height);
  band.Stroke(plan, width, colour);
  drawn_ = band.triangleCount() > 0;
  if (renderer_) {
    renderer_->mesh = band.Build();
    renderer_->Refresh();
  }
}

}  // namespace ks::minimap
