/*
 * Builds the markers the drive shows and hides. A zone's strip hangs under its volume and is
 * handed over through ActivePathObject::Path, while pick points and station signs carry an
 * ActiveObject above their child objects. Station signs copy their volume's pose once, so the
 * volumes must be in place before the call. The static materials are shared from call to call, so
 * a change to one shows on every marker using it.
 */
#include "content/city_scene/city_markers.h"

#include <string>

#include "content/city/city_layout.h"
#include "content/city_scene/city_volume.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/drive/active_object.h"
#include "game/drive/active_path_object.h"

namespace ks {

namespace {

constexpr float kStripLength = 9.0f;  // m: about a taxi and a half along the kerb
constexpr float kBeaconHeight = 14.0f;

// The base colour is white with the given alpha and the hue goes into the emission, so the marker
// does not depend on the scene's light for its colour.
MaterialPtr Glow(Vec4 colour, float alpha) {
  auto m = Material::Create(Vec4(1.0f, 1.0f, 1.0f, alpha), Material::Shading::Transparent);
  m->SetColor("_EmissionColor", colour);
  m->castShadows = false;
  return m;
}

MeshRenderer& Show(GameObject& o, MeshPtr mesh, MaterialPtr material) {
  auto& r = o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
  r.castShadows = false;
  return r;
}

// A soft column of light standing on the object's origin.
void Beacon(GameObject& o, Vec4 colour, float radius) {
  MeshBuilder column;
  column.AddCylinder({0.0f, 0.0f, 0.0f}, radius, kBeaconHeight, 12, Vec4(1.0f));
  Show(o, column.Build(), Glow(colour, 0.3f));
}

}  // namespace

// Skips volumes with another tag, without a CityVolume, or with a zone outside city.zones: with 5
// zones only 0 to 4 pass. One strip mesh serves all the paths of a call.
void AddZonePaths(const CityLayout& city, const std::vector<GameObject*>& volumes) {
  static const MaterialPtr kStrip = Glow(Rgb(90, 230, 255), 0.8f);
  MeshBuilder strip;
  strip.AddBox({0.0f, 0.17f, 0.0f}, {0.35f, 0.06f, kStripLength}, Rgb(120, 235, 255));
  const MeshPtr mesh = strip.Build();
  for (GameObject* volume : volumes) {
    const CityVolume* data = volume->GetComponent<CityVolume>();
    if (!volume->CompareTag("FinalPositionPath") || !data || data->zone < 0 ||
        data->zone >= static_cast<int>(city.zones.size()))
      continue;
    const Zone& zone = city.zones[data->zone];
    GameObject& path = volume->engine().CreateObject("Path", volume);
    // Along the kerb the passenger steps off at, just inside it.
    path.transform().SetPosition({zone.aimPoint.x, 0.0f, zone.aimPoint.z});
    path.transform().SetRotation(Euler(0.0f, zone.finalPosition.yaw, 0.0f));
    Show(path, mesh, kStrip);
    path.SetActive(false);
    volume->AddComponent<ActivePathObject>().Path = &path;
  }
}

// The spot must be made before the beacon, since their places as child 0 and child 1 come from the
// order of creation. The ActiveObject goes on last, when both children exist.
void AddPickBeacon(GameObject& pickPoint) {
  Engine& e = pickPoint.engine();
  GameObject& spot = e.CreateObject("Spot", &pickPoint);
  MeshBuilder disc;
  disc.AddCylinder({0.0f, 0.02f, 0.0f}, 1.2f, 0.02f, 20, Rgb(255, 205, 60));
  static const MaterialPtr kSpot = Glow(Rgb(255, 200, 60), 0.5f);
  Show(spot, disc.Build(), kSpot);
  GameObject& beacon = e.CreateObject("Beacon", &pickPoint);
  Beacon(beacon, Rgb(255, 210, 80), 0.6f);
  pickPoint.AddComponent<ActiveObject>();
}

// Gas and service stations share one count and other volumes do not raise it: a gas station, a
// zone and a service station give signs 1 and 2.
void AddStationSigns(const std::vector<GameObject*>& volumes, GameObject& parent) {
  Engine& e = parent.engine();
  int n = 0;
  for (GameObject* volume : volumes) {
    const bool gas = volume->CompareTag("GasStation");
    if (!gas && !volume->CompareTag("ServiceStation")) continue;
    const Vec4 colour = gas ? Rgb(235, 60, 45) : Rgb(60, 130, 245);
    GameObject& sign = e.CreateObject("StationSign " + std::to_string(++n), &parent);
    sign.transform().SetPosition(volume->transform().position());
    sign.transform().SetRotation(volume->transform().rotation());
    GameObject& board = e.CreateObject("Sign", &sign);
    MeshBuilder post;
    post.AddCylinder({0.0f, 0.0f, 0.0f}, 0.08f, 3.2f, 8, Rgb(70, 74, 82));
    post.AddBox({0.0f, 3.6f, 0.0f}, {1.4f, 0.9f, 0.12f}, colour);
    // Made once, at the first station, and reused by later signs whatever their kind, because the
    // board's colour lies in the mesh and not in the material.
    static const MaterialPtr kSign = [] {
      auto m = Material::Create(Vec4(1.0f), Material::Shading::Lit);
      m->SetColor("_EmissionColor", Vec4(0.25f, 0.25f, 0.25f, 1.0f));
      return m;
    }();
    Show(board, post.Build(), kSign);
    GameObject& beacon = e.CreateObject("Beacon", &sign);
    Beacon(beacon, colour, 0.9f);
    sign.AddComponent<ActiveObject>();
  }
}

}  // namespace ks
