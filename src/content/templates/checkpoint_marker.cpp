/*
 * Assembles the marker from code-built meshes under the template's root: a flat pad, a gate of two
 * posts with a crossbar, and a point light. BuildMarker does the work and is handed to the
 * Template as its build function; no collider is added here.
 */
#include "content/templates/checkpoint_marker.h"

#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {

constexpr Vec3 kStopArea{3.4f, 3.0f, 9.0f};  // m: as a checkpoint's volume
constexpr float kPostHeight = 6.0f;

// Each call creates a separate material, so the pad and the posts keep their own glow and opacity.
MaterialPtr Glowing(Vec4 emission, float alpha) {
  auto material = Material::Create(Vec4(1.0f, 1.0f, 1.0f, alpha), Material::Shading::Transparent);
  material->SetColor("_EmissionColor", emission);
  return material;
}

void BuildMarker(GameObject& root) {
  Engine& e = root.engine();
  const Vec4 amber = Rgb(255, 190, 60);

  GameObject& pad = e.CreateObject("StopPad", &root);
  MeshBuilder padMesh;
  // The slab spans 0.02 to 0.04 m above the root, which keeps its underside out of the plane of a
  // road at the root's height.
  padMesh.AddBox({0.0f, 0.03f, 0.0f}, {kStopArea.x, 0.02f, kStopArea.z}, amber);
  pad.AddComponent<MeshRenderer>(padMesh.Build(), Glowing(Vec4(1.0f, 0.7f, 0.2f, 1.0f), 0.5f));

  // Posts at the front corners, so the taxi drives in between them.
  GameObject& posts = e.CreateObject("Posts", &root);
  MeshBuilder postMesh;
  for (float side : {-1.0f, 1.0f})
    postMesh.AddCylinder({side * kStopArea.x * 0.5f, 0.0f, kStopArea.z * 0.5f}, 0.25f, kPostHeight, 12, amber);
  // The posts stand at x = -1.7 and 1.7 with a radius of 0.25, so a bar of 3.4 + 0.5 = 3.9 m ends
  // flush with their outer sides.
  postMesh.AddBox({0.0f, kPostHeight, kStopArea.z * 0.5f}, {kStopArea.x + 0.5f, 0.3f, 0.3f}, amber);
  posts.AddComponent<MeshRenderer>(postMesh.Build(), Glowing(Vec4(1.0f, 0.75f, 0.25f, 1.0f), 0.6f));

  GameObject& light = e.CreateObject("Glow", &root);
  light.transform().SetLocalPosition({0.0f, 2.5f, 0.0f});
  auto& lamp = light.AddComponent<Light>();
  lamp.type = Light::Type::Point;
  lamp.color = Vec3(1.0f, 0.75f, 0.3f);
  lamp.range = 14.0f;
  lamp.intensity = 1.6f;
}

}  // namespace

Template CheckpointMarkerTemplate() { return Template{"Checkpoint Marker", BuildMarker}; }

}  // namespace ks
