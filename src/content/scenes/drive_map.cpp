#include "content/scenes/drive_map.h"

#include <vector>

#include "content/city_scene/city_map_layer.h"
#include "content/hud/dashboard_readout.h"
#include "content/hud/drive_hud.h"
#include "content/hud/hud_minimap.h"
#include "content/scenes/map_icons.h"
#include "content/scenes/minimap_rig.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/drive/camera_scaler.h"
#include "game/drive/change_camera_canvas.h"
#include "game/drive/customer_destination_target.h"
#include "game/drive/game_play_script.h"
#include "game/drive/map_positions.h"
#include "game/drive/service_station_number.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/vehicle_camera_controller.h"
#include "packages/minimap/map_line.h"
#include "packages/minimap/map_view_toggle.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/minimap_icon.h"
#include "packages/minimap/minimap_tracker.h"

namespace ks {

namespace {

// Turns a layer index from 0 to 31 into its mask bit, for example 3 into 8.
constexpr uint32_t Bit(int layer) { return 1u << layer; }

// Icon sizes in metres: the minimap shows about 140 m across, the map view the whole town.
struct IconScale {
  // Also decides the behaviour in Icons: only the map view layer gets icons that can be pressed.
  int layer;
  float dot, station, arrow;
};
constexpr IconScale kMinimapIcons{kMinimapIconLayer, 5.0f, 7.0f, 13.0f};
constexpr IconScale kMapViewIcons{kMapViewIconLayer, 12.0f, 16.0f, 24.0f};

// Reads the selected taxi at each call, not when the tracker is set up, so a later choice of taxi
// is found.
void Taxi(std::vector<GameObject*>& out) { out.push_back(SpawnHandler::Selected_Taxi.get().get()); }

void Passengers(std::vector<GameObject*>& out) {
  // Before a drive exists the list simply stays empty.
  if (const GamePlayScript* drive = GamePlayScript::_instance)
    for (const Ref<GameObject>& p : drive->customersList) out.push_back(p.get());
}

// The destination marker and a level's reach points share the tag.
void Destinations(Engine& engine, std::vector<GameObject*>& out) {
  for (GameObject* o : engine.FindGameObjectsWithTag("ReachPoint")) out.push_back(o);
}

void Tagged(Engine& engine, const char* tag, std::vector<GameObject*>& out) {
  for (GameObject* o : engine.FindGameObjectsWithTag(tag)) out.push_back(o);
}

// On the map view a press finds an icon by its sphere (a trigger on the icon layer only).
void Tappable(GameObject& icon, float radius) {
  auto& sphere = icon.AddComponent<SphereCollider>();
  sphere.isTrigger = true;
  sphere.radius = radius;
  sphere.Refresh();  // it joined the world at its default size
}

// Adds one more tracker to the holder for each kind of icon. The returned reference lets the
// caller set the lift and the callback afterwards. Stations use a refresh of 2.0, while passengers
// and destinations use 0.25 and the taxi 0.1.
minimap::MinimapTracker& Tracker(GameObject& holder, const IconScale& s, Template icon,
                                 std::function<void(std::vector<GameObject*>&)> source, float refresh) {
  auto& t = holder.AddComponent<minimap::MinimapTracker>();
  t.icon = std::move(icon);
  t.layer = s.layer;
  t.source = std::move(source);
  t.refreshEvery = refresh;
  return t;
}

void Icons(Engine& engine, GameObject& holder, const IconScale& s, minimap::MinimapCamera* pinTo) {
  // Drawn in this order, so later kinds lie over earlier ones where they meet.
  auto& fuel = Tracker(
      holder, s, MapDotIcon("Fuel Station Icon", hud::kMapGasStation, s.station),
      [&engine](auto& out) { Tagged(engine, "GasStation", out); }, 2.0f);
  // The lifts rise in the same order: 3.0 for both kinds of station, 3.5 for passengers, 4.0 for
  // destinations and 4.5 for the taxi.
  fuel.lift = 3.0f;
  auto& service = Tracker(
      holder, s, MapDotIcon("Service Station Icon", hud::kMapServiceStation, s.station),
      [&engine](auto& out) { Tagged(engine, "ServiceStation", out); }, 2.0f);
  service.lift = 3.0f;
  if (s.layer == kMapViewIconLayer)
    service.onIconMade = [s](GameObject& icon, GameObject& followed) {
      const auto* number = followed.GetComponent<ServiceStationNumber>();
      // A station without a number keeps its icon but gets no sphere, so it cannot be pressed.
      if (!number) return;
      icon.AddComponent<ServiceStationNumber>().stationNo = number->stationNo;
      // With the map view's station size of 16 the radius is 20.8 m.
      Tappable(icon, s.station * 1.3f);
    };
  auto& passengers = Tracker(holder, s, MapDotIcon("Passenger Icon", hud::kMapPassenger, s.dot), Passengers, 0.25f);
  passengers.lift = 3.5f;
  auto& destinations = Tracker(
      holder, s, MapDotIcon("Destination Icon", hud::kMapDestination, s.station),
      [&engine](auto& out) { Destinations(engine, out); }, 0.25f);
  destinations.lift = 4.0f;
  // Only the minimap call passes a camera to pin to, and only the other call uses the map view
  // layer. If both conditions held, the second assignment would replace this callback.
  if (pinTo)
    destinations.onIconMade = [pinTo](GameObject& icon, GameObject&) {
      if (auto* mark = icon.GetComponent<minimap::MinimapIcon>()) mark->pinTo = pinTo;
    };
  if (s.layer == kMapViewIconLayer)
    destinations.onIconMade = [s](GameObject& icon, GameObject& followed) {
      const auto* marker = followed.GetComponentInChildren<CustomerDestinationTarget>(true);
      // Reach points without this component are shown but not pressable. The others hand their
      // target to the icon, next to the sphere that a press hits.
      if (!marker) return;
      icon.AddComponent<CustomerDestinationTarget>().target = marker->target;
      Tappable(icon, s.station * 1.3f);
    };
  auto& taxi = Tracker(holder, s, MapArrowIcon("Taxi Icon", hud::kMapTaxi, s.arrow), Taxi, 0.1f);
  taxi.lift = 4.5f;
  taxi.onIconMade = [](GameObject& icon, GameObject&) {
    if (auto* mark = icon.GetComponent<minimap::MinimapIcon>()) mark->turnWithFollow = true;
  };
}

// The HUD part's fader (the one its modal screens use, if it has one).
Ref<CanvasGroup> Group(GameObject* part) {
  // A missing part gives an empty reference, so callers can pass optional HUD parts without
  // testing them first.
  if (!part) return {};
  if (auto* g = part->GetComponent<CanvasGroup>()) return g;
  return &part->AddComponent<CanvasGroup>();
}

}  // namespace

GameObject& BuildDriveMap(Engine& engine, GamePlayScript& drive, const DriveHud& hud) {
  const uint32_t mapLayers = Bit(kMapLayer) | Bit(kMinimapIconLayer) | Bit(kMapViewIconLayer);
  if (Camera* cam = drive.Cam ? drive.Cam->GetComponent<Camera>() : nullptr) cam->cullingMask &= ~mapLayers;
  // Map icons are no scenery for the view to pull in before; the view turns the minimap.
  if (auto* follow = drive.Cam ? drive.Cam->GetComponent<VehicleCameraController>() : nullptr)
    follow->pullInLayers = ~static_cast<int>(mapLayers);
  // The icons' spheres are for presses on the map only: nothing in the town meets them.
  if (Physics* physics = engine.Get<Physics>())
    for (int layer = 0; layer < 32; ++layer) physics->IgnoreLayerCollision(kMapViewIconLayer, layer);

  GameObject& root = engine.CreateObject("DriveMap");
  GameObject& minimapObject = engine.CreateObject("Minimap Camera", &root);
  auto& minimapCamera = minimapObject.AddComponent<minimap::MinimapCamera>();
  minimapCamera.mapLayers = Bit(kMapLayer) | Bit(kMinimapIconLayer);
  minimapCamera.headingFrom = drive.Cam;
  minimapCamera.background = Vec4(kMapLandColour[0], kMapLandColour[1], kMapLandColour[2], kMapLandColour[3]);

  GameObject& mapCamObject = engine.CreateObject("Map Camera", &root);
  auto& mapCam = mapCamObject.AddComponent<Camera>();
  mapCam.projection = Camera::Projection::Orthographic;
  mapCam.clearFlags = Camera::ClearFlags::SolidColor;
  mapCam.backgroundColor = minimapCamera.background;
  mapCam.cullingMask = Bit(kMapLayer) | Bit(kMapViewIconLayer);
  mapCam.renderShadows = false;
  mapCam.renderEffects = false;
  mapCam.nearClipPlane = 1.0f;
  mapCam.farClipPlane = 2000.0f;  // map cameras draw what lies this near their eye: the whole town
  mapCam.depth = 10.0f;           // over the drive's view
  mapCam.SetEnabled(false);
  auto& scaler = mapCamObject.AddComponent<CameraScaler>();
  scaler.cam = &mapCam;

  GameObject& route = engine.CreateObject("Map Route", &root);
  route.layer = kMapLayer;
  route.AddComponent<minimap::MapLine>().source = drive.line;

  GameObject& icons = engine.CreateObject("Map Icons", &root);
  Icons(engine, icons, kMinimapIcons, &minimapCamera);
  Icons(engine, icons, kMapViewIcons, nullptr);

  auto& toggle = root.AddComponent<minimap::MapViewToggle>();
  toggle.view = hud.mapView;
  toggle.camera = &mapCam;
  for (const Ref<GameObject>& part : {hud.minimapPanel, hud.gpButtons, hud.rccButtons, hud.FairObject, hud.SmilyObj,
                                      hud.Coins, hud.XP, hud.redLightParent, hud.deliveredNotice})
    toggle.fadedWhileOpen.push_back(Group(part.get()));
  toggle.fadedWhileOpen.push_back(Group(hud.dashboard ? &hud.dashboard->gameObject() : nullptr));
  toggle.fadedWhileOpen.push_back(Group(hud.timerText && hud.timerText->transform().parent()
                                            ? &hud.timerText->transform().parent()->gameObject()
                                            : nullptr));
  MapPositions* taps = nullptr;
  if (hud.mapView) {
    taps = &hud.mapView->AddComponent<MapPositions>();
    taps->cam = &mapCam;
    taps->_layer = static_cast<int>(Bit(kMapViewIconLayer));
    hud.mapView->AddComponent<ChangeCameraCanvas>();
  }
  auto& rig = root.AddComponent<MinimapRig>();
  rig.minimapCamera = &minimapCamera;
  rig.minimapImage = hud.minimapImage;
  rig.toggle = &toggle;
  rig.mapPositions = taps;
  rig.scaler = &scaler;
  minimap::MapViewToggle* t = &toggle;
  if (hud.mapButton) hud.mapButton->onClick.AddListener([t] { t->Open(); });
  if (hud.mapCloseButton) hud.mapCloseButton->onClick.AddListener([t] { t->Close(); });
  return root;
}

}  // namespace ks
