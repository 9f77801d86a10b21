// The drive's maps in the real town: the minimap over the taxi, the icons on both maps, the map
// view opened and closed by its button, its close button and the "Map" key, taps on its icons
// routing the taxi, and the town's kerb strips and beacons.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "content/city_scene/city_map_layer.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/drive/active_object.h"
#include "game/drive/active_path_object.h"
#include "game/drive/city_roots.h"
#include "game/drive/customer_destination_target.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/game_play_script.h"
#include "game/drive/service_station_number.h"
#include "game/drive/spawn_handler.h"
#include "packages/minimap/map_area.h"
#include "packages/minimap/map_view_toggle.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/minimap_icon.h"
#include "packages/minimap/minimap_tracker.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

// Each test gets its own town from the fixture, which sets up a screen, waits for passengers and
// looks up the map objects. Game time moves only when a test steps it, so a click, tap or key
// press is followed by at least one frame before its result is read. Layers tell the two maps
// apart: an icon sits on the minimap's or the map view's layer, and each camera's culling mask
// says which it draws. The controller, taxi and route are reached through statics, which the
// fixture resets at the end.
constexpr int kWidth = 1280, kHeight = 720;

class DriveMapTest : public ::testing::Test {
 protected:
  DriveMapTest() : town(dir.path()) {
    Engine& e = town.engine();
    // The screen the taps are measured on, as the game's own run installs it.
    e.Install(
         std::make_unique<Application>(e, "test", AddressOpener([](const std::vector<std::string>&) { return false; })))
        .SetScreenSize(kWidth, kHeight);
    // TapAt computes its pixels from the same two constants, so the input's window has to match
    // the screen size installed above.
    e.Get<Input>()->SetWindowSize(kWidth, kHeight);
    // A constructor cannot use ASSERT macros, so the outcome is stored and the tests assert it
    // themselves. The lookups below run either way and can leave null pointers.
    ready = town.WaitForPassengers();
    GameObject* holder = e.Find("DriveMap");
    toggle = holder ? holder->GetComponent<minimap::MapViewToggle>() : nullptr;
    minimap = e.FindObjectOfType<minimap::MinimapCamera>();
    city = CityRoots::Find(e);
  }
  // A destructor's body runs before the members are destroyed, so the statics are cleared while
  // the town still exists.
  ~DriveMapTest() override { ResetRunStatics(); }

  // Steps are fixed at a sixtieth of a second whatever the real clock does: Frames(30) is half a
  // second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) town.engine().Step(1.0 / 60.0);
  }
  // The icons (of any tracker) on `layer` that follow `o`.
  std::vector<GameObject*> IconsOf(const GameObject* o, int layer) {
    std::vector<GameObject*> out;
    // Trackers are searched together, and the layer picks the map. Entries without an icon are
    // skipped before their layer is read. Callers expect exactly one result, so a doubled icon
    // fails them as a missing one does.
    for (auto* t : town.engine().FindObjectsOfType<minimap::MinimapTracker>())
      for (const auto& e : t->entries())
        if (e.followed.get() == o && e.icon && e.icon->layer == layer) out.push_back(e.icon.get());
    return out;
  }
  // A finger on the map view where its camera sees `world`.
  void TapAt(Vec3 world) {
    const Vec3 at = toggle->camera->WorldToScreenPoint(world, kWidth, kHeight);
    // The camera's screen point counts y from the bottom and the touch counts it from the top,
    // hence the flip: a point at y 200 becomes pixel row 720 - 200 = 520.
    const Vec2 pixel{at.x, kHeight - at.y};
    Input* input = town.engine().Get<Input>();
    input->InjectTouch(1, PointerAction::Down, pixel);
    // Press and release are stepped separately under the same finger number, so the input sees a
    // whole tap over two frames. The second step also lets the release take effect before the
    // caller looks.
    Frames(1);
    input->InjectTouch(1, PointerAction::Up, pixel);
    Frames(1);
  }
  // Gives null both when the view has no "Close" child and when that child has no Button. The
  // toggle itself must have been found.
  Button* CloseButton() {
    Transform* close = toggle->view->transform().Find("Close");
    return close ? close->gameObject().GetComponent<Button>() : nullptr;
  }

  // Must stay declared before the town: members are built in this order and destroyed in reverse,
  // so the folder is there when the town takes its path and outlives it.
  test::TempDir dir;
  test::TownDrive town;
  bool ready = false;
  minimap::MapViewToggle* toggle = nullptr;
  minimap::MinimapCamera* minimap = nullptr;
  const CityRoots* city = nullptr;
};

TEST_F(DriveMapTest, TheMinimapFollowsTheTaxiAndOnlyTheMapCamerasDrawTheMap) {
  ASSERT_TRUE(ready);
  ASSERT_NE(minimap, nullptr);
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  ASSERT_NE(taxi, nullptr);
  Frames(2);
  EXPECT_EQ(minimap->target.get(), taxi);
  const Vec3 eye = minimap->transform().position(), at = taxi->transform().position();
  // Only x and z are compared, as the camera's height differs from the taxi's. Half a metre is
  // allowed between them.
  EXPECT_NEAR(eye.x, at.x, 0.5f);
  EXPECT_NEAR(eye.z, at.z, 0.5f);
  const Vec3 f = taxi->transform().forward();
  // With x as the first argument the angle is measured from +z towards +x: a forward of (0, 0, 1)
  // gives 0 degrees and (1, 0, 0) gives 90.
  EXPECT_NEAR(minimap->heading(), glm::degrees(std::atan2(f.x, f.z)), 1.0f);

  // Layers are numbers but culling masks are bit sets, so each layer number is turned into its
  // bit.
  const uint32_t map = 1u << kMapLayer, minimapIcons = 1u << kMinimapIconLayer, viewIcons = 1u << kMapViewIconLayer;
  const Camera* drive = GamePlayScript::_instance->Cam->GetComponent<Camera>();
  EXPECT_EQ(drive->cullingMask & (map | minimapIcons | viewIcons), 0u) << "the chase view shows the town, not its map";
  // Compared for equality, not just for the wanted bits: a further layer added to this camera,
  // even a harmless one, fails here.
  EXPECT_EQ(minimap->camera()->cullingMask, map | minimapIcons);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->camera->cullingMask, map | viewIcons);
  EXPECT_FALSE(toggle->camera->enabled()) << "the map camera draws only while the view is open";

  // The taxi's arrow on both maps, turning with it.
  for (int layer : {kMinimapIconLayer, kMapViewIconLayer}) {
    const auto arrows = IconsOf(taxi, layer);
    ASSERT_EQ(arrows.size(), 1u) << "layer " << layer;
    EXPECT_TRUE(arrows[0]->GetComponent<minimap::MinimapIcon>()->turnWithFollow);
  }
  // Every waiting passenger has a dot.
  for (const Ref<GameObject>& p : GamePlayScript::_instance->customersList)
    EXPECT_EQ(IconsOf(p.get(), kMinimapIconLayer).size(), 1u) << p->name;
}

TEST_F(DriveMapTest, TheMapButtonTheCloseButtonAndTheMapKeyOpenAndCloseTheView) {
  ASSERT_TRUE(ready);
  ASSERT_NE(toggle, nullptr);
  Button* mapButton = nullptr;
  for (Button* b : town.engine().FindObjectsOfType<Button>())
    if (b->gameObject().name == "Map") mapButton = b;
  ASSERT_NE(mapButton, nullptr);
  ASSERT_NE(CloseButton(), nullptr);
  // These two are not each other's opposite. Each needs the toggle, the view object, the camera
  // and the canvas mode to agree, so a view that is only half switched is neither open nor closed.
  const auto open = [this] {
    return toggle->isOpen() && toggle->view->activeInHierarchy() && toggle->camera->enabled() &&
           GamePlayScript::_instance->_canvas->renderMode == CanvasRenderMode::Camera;
  };
  const auto closed = [this] {
    return !toggle->isOpen() && !toggle->view->activeInHierarchy() && !toggle->camera->enabled() &&
           GamePlayScript::_instance->_canvas->renderMode == CanvasRenderMode::ScreenOverlay;
  };
  EXPECT_TRUE(closed());
  // Invoke runs the button's listeners directly, without a touch. This checks what the button is
  // wired to, not whether a finger can hit it.
  mapButton->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(open()) << "the map button";
  // Sized by its CameraScaler for the screen: the whole town shows, a margin around it.
  const float size = toggle->camera->orthographicSize;
  const Vec2 extent = toggle->area->size();
  // The orthographic size is half the visible height. A size of 90 would show 180 of height and
  // 180 * 1280 / 720 = 320 of width. The float comes first in the product, so the integer screen
  // sizes are not divided as integers.
  EXPECT_GE(size * 2.0f, extent.y);
  EXPECT_GE(size * 2.0f * kWidth / kHeight, extent.x);
  // The upper bound keeps the fit tight: fewer than 60 units of height may be left over, top and
  // bottom together.
  EXPECT_LT(size * 2.0f, extent.y + 60.0f);
  CloseButton()->onClick.Invoke();
  Frames(1);
  EXPECT_TRUE(closed()) << "the close button";

  Input* input = town.engine().Get<Input>();
  // One key does both jobs, so the first round starts from closed and the second from open. The
  // release gets its own frame to make the second press a new one.
  for (const bool expectOpen : {true, false}) {
    input->InjectKey(Key::M, true);
    Frames(1);
    input->InjectKey(Key::M, false);
    Frames(1);
    EXPECT_EQ(open(), expectOpen) << "the Map key";
    EXPECT_EQ(closed(), !expectOpen) << "the Map key";
  }
  // A window of another shape while open: the camera is fitted again.
  mapButton->onClick.Invoke();
  town.engine().Get<Application>()->SetScreenSize(720, 720);
  Frames(2);
  // At 720 by 720 the visible width equals the visible height, so twice the size is compared with
  // the town's width with no aspect factor.
  EXPECT_GE(toggle->camera->orthographicSize * 2.0f, extent.x) << "a square window fits the town's width";
}

TEST_F(DriveMapTest, TappingAStationOrTheDestinationOnTheMapRoutesThere) {
  ASSERT_TRUE(ready);
  ASSERT_NE(city, nullptr);
  ASSERT_TRUE(town.PickUpFirstPassenger());
  GamePlayScript::_instance->OK_ButtonPressedClientPanel();
  Frames(30);
  DrawMapPath* route = DrawMapPath::_instance;
  ASSERT_NE(route, nullptr);
  // Kept before any tap, because the taps below replace the route's target and this is what the
  // marker must bring back.
  GameObject* aim = route->Target.get();
  ASSERT_NE(aim, nullptr);
  toggle->Open();
  Frames(2);

  // Each service station's map icon carries its number; a tap routes to that station.
  ASSERT_EQ(city->serviceStations.size(), 4u);
  // Station numbers start at 1 and the list at 0, so station 1 is element 0 and station 4 is
  // element 3.
  for (int n = 1; n <= 4; ++n) {
    GameObject* station = city->serviceStations[n - 1].get();
    ASSERT_NE(station, nullptr);
    const auto icons = IconsOf(station, kMapViewIconLayer);
    ASSERT_EQ(icons.size(), 1u);
    ASSERT_NE(icons[0]->GetComponent<ServiceStationNumber>(), nullptr);
    EXPECT_EQ(icons[0]->GetComponent<ServiceStationNumber>()->stationNo, n);
    TapAt(station->transform().position());
    EXPECT_EQ(route->Target.get(), station) << "station " << n;
  }

  // The destination marker's icon routes back to where the passenger wants to go.
  std::vector<GameObject*> markers = town.engine().FindGameObjectsWithTag("ReachPoint");
  ASSERT_FALSE(markers.empty());
  const auto icons = IconsOf(markers.front(), kMapViewIconLayer);
  ASSERT_EQ(icons.size(), 1u);
  ASSERT_NE(icons[0]->GetComponent<CustomerDestinationTarget>(), nullptr);
  TapAt(markers.front()->transform().position());
  // The last tap left station 4 as the target, so finding the first aim here shows that this tap
  // changed the route.
  EXPECT_EQ(route->Target.get(), aim);

  // A tap on bare map changes nothing; on the minimap the destination waits at the rim.
  const Vec3 nowhere = city->serviceStations[0]->transform().position() + Vec3(0.0f, 0.0f, 40.0f);
  TapAt(nowhere);
  EXPECT_EQ(route->Target.get(), aim);
  const auto pinned = IconsOf(markers.front(), kMinimapIconLayer);
  ASSERT_EQ(pinned.size(), 1u);
  const Vec3 p = pinned[0]->transform().position(), eye = minimap->transform().position();
  // Measured flat on the ground, without the height between icon and camera. The icon may lie on
  // the rim itself, hence the "or equal".
  EXPECT_LE(glm::length(Vec2(p.x - eye.x, p.z - eye.z)), minimap->viewSize);
}

TEST_F(DriveMapTest, ZonesShowTheirKerbStripWhileTheTaxisPickVolumeIsInside) {
  ASSERT_TRUE(ready);
  ASSERT_NE(city, nullptr);
  ASSERT_FALSE(city->zones.empty());
  for (const Ref<GameObject>& zone : city->zones) {
    // Checked for the whole list first, since the nearest and farthest zones are dereferenced
    // without a check further down.
    const auto* paths = zone->GetComponent<ActivePathObject>();
    ASSERT_NE(paths, nullptr) << zone->name;
    ASSERT_TRUE(paths->Path) << zone->name;
  }
  // The zone the taxi stands in shows its strip; one far away does not.
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  const Vec3 at = taxi->transform().position();
  // These point into the city's own list, so they hold only while it is unchanged. The final
  // checks contradict each other if both end on the same zone, so the town needs at least two at
  // different distances.
  const Ref<GameObject>* nearest = &city->zones.front();
  const Ref<GameObject>* farthest = nearest;
  for (const Ref<GameObject>& z : city->zones) {
    const float d = glm::length(z->transform().position() - at);
    if (d < glm::length((*nearest)->transform().position() - at)) nearest = &z;
    if (d > glm::length((*farthest)->transform().position() - at)) farthest = &z;
  }
  // Both were chosen from the position copied before this move. Afterwards the taxi stands in the
  // "farthest" zone, and the "nearest" is the one left behind.
  town.PutTaxi((*farthest)->transform().position(), (*farthest)->transform().eulerAngles().y);
  Frames(10);
  EXPECT_TRUE((*farthest)->GetComponent<ActivePathObject>()->Path->activeSelf());
  EXPECT_FALSE((*nearest)->GetComponent<ActivePathObject>()->Path->activeSelf());
}

TEST_F(DriveMapTest, PickPointsAndStationSignsShowTheirBeaconsOnlyNearTheCamera) {
  ASSERT_TRUE(ready);
  const auto beacons = town.engine().FindObjectsOfType<ActiveObject>(true);
  int picks = 0, signs = 0;
  for (const ActiveObject* a : beacons) {
    const std::string& name = a->gameObject().name;
    // rfind with position 0 can match only at the start, which makes it a prefix test, and the
    // bool adds 0 or 1. The trailing space matters: a name such as "PickPoints" is not counted.
    picks += name.rfind("Pick ", 0) == 0;
    signs += name.rfind("StationSign ", 0) == 0;
    ASSERT_TRUE(a->child) << name;
    EXPECT_EQ(a->child->name, "Beacon") << name;
  }
  EXPECT_GT(picks, 0);
  EXPECT_GE(signs, 4);
  Frames(2);
  const GameObject* cam = GamePlayScript::_instance->Cam.get();
  const float reach = static_cast<float>(GamePlayScript::_instance->Distance);
  int near = 0, far = 0;
  for (const ActiveObject* a : beacons) {
    // The list was asked for with true and may hold inactive objects. Those are left out, as their
    // beacon's state is not tied to the distance here.
    if (!a->gameObject().activeInHierarchy()) continue;
    const float d = glm::length(a->transform().position() - cam->transform().position());
    // The distance includes height, and the comparison is strict: a beacon exactly at the reach is
    // expected to be off.
    EXPECT_EQ(a->child->activeSelf(), d < reach) << a->gameObject().name << " at " << d << " m";
    (d < reach ? near : far)++;
  }
  // Without one beacon out of reach, the loop above would also pass in a town where they were
  // simply lit all the time.
  EXPECT_GT(far, 0) << "the town is bigger than the beacons' reach";
}

}  // namespace
}  // namespace ks
