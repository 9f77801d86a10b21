#include "content/templates/destination_marker.h"

#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/drive/customer_destination_target.h"

namespace ks {

namespace {

constexpr Vec3 kStopArea{3.4f, 3.0f, 9.0f};  // m: the kerb lane, a taxi's length and some
constexpr float kColumnHeight = 42.0f;

void BuildMarker(GameObject& root) {
  Engine& e = root.engine();
  root.tag = "ReachPoint";
  auto& trigger = root.AddComponent<BoxCollider>();
  trigger.isTrigger = true;
  trigger.size = kStopArea;
  trigger.center = Vec3(0.0f, kStopArea.y * 0.5f, 0.0f);

  // Child 0: the tap target of the map view.
  GameObject& tap = e.CreateObject("MapTarget", &root);
  tap.AddComponent<CustomerDestinationTarget>();
  // Child 1: where the route and the marker aim (the middle of the stopping place).
  GameObject& aim = e.CreateObject("Aim", &root);
  aim.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});

  // The stopping place painted on the road and the column of light over it.
  GameObject& pad = e.CreateObject("StopPad", &root);
  MeshBuilder padMesh;
  padMesh.AddBox({0.0f, 0.03f, 0.0f}, {kStopArea.x, 0.02f, kStopArea.z}, Rgb(60, 230, 140));
  auto padMaterial = Material::Create(Vec4(1.0f, 1.0f, 1.0f, 0.55f), Material::Shading::Transparent);
  padMaterial->SetColor("_EmissionColor", Vec4(0.2f, 0.9f, 0.5f, 1.0f));
  pad.AddComponent<MeshRenderer>(padMesh.Build(), padMaterial);

  GameObject& column = e.CreateObject("Column", &root);
  MeshBuilder columnMesh;
  columnMesh.AddCylinder({0.0f, 0.0f, 0.0f}, 1.1f, kColumnHeight, 16, Rgb(90, 255, 170));
  auto glow = Material::Create(Vec4(1.0f, 1.0f, 1.0f, 0.35f), Material::Shading::Transparent);
  glow->SetColor("_EmissionColor", Vec4(0.35f, 1.0f, 0.65f, 1.0f));
  column.AddComponent<MeshRenderer>(columnMesh.Build(), glow);

  GameObject& light = e.CreateObject("Glow", &root);
  light.transform().SetLocalPosition({0.0f, 2.5f, 0.0f});
  auto& lamp = light.AddComponent<Light>();
  lamp.type = Light::Type::Point;
  lamp.color = Vec3(0.4f, 1.0f, 0.6f);
  lamp.range = 14.0f;
  lamp.intensity = 1.6f;
}

}  // namespace

Template DestinationMarkerTemplate() { return Template{"Destination Marker", BuildMarker}; }

}  // namespace ks
