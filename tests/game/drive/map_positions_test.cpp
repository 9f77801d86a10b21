#include "game/drive/map_positions.h"

#include <gtest/gtest.h>

#include "engine/input/install_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "game/drive/customer_destination_target.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/service_station_number.h"

namespace ks {
namespace {

constexpr int kIconLayer = 9;
constexpr int kWidth = 1280, kHeight = 720;

// A map camera high above the town looking straight down; icons are boxes on their own layer.
class MapPositionsTest : public ::testing::Test {
 protected:
  MapPositionsTest() {
    InstallPhysics(engine);
    input = &InstallInput(engine, true);
    input->SetWindowSize(kWidth, kHeight);
    engine
        .Install(std::make_unique<Application>(engine, "test",
                                               AddressOpener([](const std::vector<std::string>&) { return false; })))
        .SetScreenSize(kWidth, kHeight);
    GameObject& camObject = engine.CreateObject("Map Camera");
    camObject.transform().SetPosition({0.0f, 200.0f, 0.0f});
    camObject.transform().SetRotation(Euler(90.0f, 0.0f, 0.0f));
    auto& camera = camObject.AddComponent<Camera>();
    camera.projection = Camera::Projection::Orthographic;
    camera.orthographicSize = 100.0f;
    GameObject& taxi = engine.CreateObject("Taxi");
    route = &taxi.AddComponent<DrawMapPath>();
    map = &engine.CreateObject("Map").AddComponent<MapPositions>();
    map->cam = &camera;
    map->_layer = 1 << kIconLayer;
    for (int i = 0; i < 4; ++i) {
      stations[i] = &engine.CreateObject("Station " + std::to_string(i + 1));
      stations[i]->transform().SetPosition({static_cast<float>(i) * 30.0f, 0.0f, -60.0f});
    }
    map->serviceStation1 = stations[0];
    map->serviceStation2 = stations[1];
    map->serviceStation3 = stations[2];
    map->serviceStation4 = stations[3];
    destination = &engine.CreateObject("Destination");
    route->Target = destination;
  }
  ~MapPositionsTest() override { ResetRunStatics(); }

  // An icon under the screen's centre: a box on the icon layer, at the town's ground.
  GameObject& Icon(int layer = kIconLayer, float height = 0.0f) {
    Engine::ConstructionScope scope(engine);  // the box's size is read when it wakes
    GameObject& icon = engine.CreateObject("Icon");
    icon.layer = layer;
    icon.transform().SetPosition({0.0f, height, 0.0f});
    icon.AddComponent<BoxCollider>().size = Vec3(6.0f, 1.0f, 6.0f);
    return icon;
  }
  // A mouse click at the centre of the screen (as the player sees it).
  void ClickCentre() { ClickAt({kWidth * 0.5f, kHeight * 0.5f}); }
  // A press and release at window pixels (from the top left), by mouse or by finger.
  void ClickAt(Vec2 pixel, bool finger = false) {
    engine.Step(1.0 / 60.0);  // the colliders join the world
    if (finger) {
      input->InjectTouch(1, PointerAction::Down, pixel);
    } else {
      input->InjectMouseMove(pixel);
      input->InjectMouseButton(MouseButton::Left, true);
    }
    engine.Step(1.0 / 60.0);
    if (finger) {
      input->InjectTouch(1, PointerAction::Up, pixel);
    } else {
      input->InjectMouseButton(MouseButton::Left, false);
    }
    engine.Step(1.0 / 60.0);
  }

  Engine engine;
  Input* input = nullptr;
  DrawMapPath* route = nullptr;
  MapPositions* map = nullptr;
  GameObject* stations[4] = {};
  GameObject* destination = nullptr;
};

TEST_F(MapPositionsTest, ServiceStationNumbersOneToFourOnlyRoute) {
  struct Case {
    int number;
    int station;  // -1: the target stays the destination
  };
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{0, -1}, Case{5, -1}, Case{-3, -1}}) {
    route->Target = destination;
    map->ServiceStation(c.number);
    EXPECT_EQ(route->Target.get(), c.station < 0 ? destination : stations[c.station]) << "station " << c.number;
  }
}

TEST_F(MapPositionsTest, TappingAStationIconRoutesThereByMouseOrFinger) {
  // The camera looks down with north (+z) at the top of the screen: 100 m above and below the
  // centre. An icon 50 m north sits a quarter of the height below the top; its mirror image to
  // the south is a decoy.
  GameObject& north = Icon();
  north.transform().SetPosition({0.0f, 0.0f, 50.0f});
  north.AddComponent<ServiceStationNumber>().stationNo = 3;
  GameObject& south = Icon();
  south.transform().SetPosition({0.0f, 0.0f, -50.0f});
  south.AddComponent<ServiceStationNumber>().stationNo = 1;
  for (const bool finger : {false, true}) {
    route->Target = destination;
    ClickAt({kWidth * 0.5f, kHeight * 0.25f}, finger);
    EXPECT_EQ(route->Target.get(), stations[2]) << (finger ? "finger" : "mouse");
  }
}

TEST_F(MapPositionsTest, TappingAStationNumberedOutsideOneToFourChangesNothing) {
  Icon().AddComponent<ServiceStationNumber>().stationNo = 7;
  ClickCentre();
  EXPECT_EQ(route->Target.get(), destination);
}

TEST_F(MapPositionsTest, AnIconWithBothTapsEndsRoutedToTheMarkersTarget) {
  GameObject& icon = Icon();
  icon.AddComponent<ServiceStationNumber>().stationNo = 2;
  GameObject& markerTarget = engine.CreateObject("Marker Target");
  icon.AddComponent<CustomerDestinationTarget>().target = &markerTarget;
  route->Target = nullptr;
  ClickCentre();
  EXPECT_EQ(route->Target.get(), &markerTarget);
}

TEST_F(MapPositionsTest, OnlyTheIconLayersAreHit) {
  // A roof above the icon, on another layer, must not swallow the tap.
  GameObject& roof = Icon(0, 30.0f);
  roof.AddComponent<ServiceStationNumber>().stationNo = 1;
  Icon().AddComponent<ServiceStationNumber>().stationNo = 4;
  ClickCentre();
  EXPECT_EQ(route->Target.get(), stations[3]);
}

TEST_F(MapPositionsTest, AMissOrAHeldButtonChangesNothing) {
  GameObject& icon = Icon();
  icon.transform().SetPosition({150.0f, 0.0f, 0.0f});  // off to the side of the press
  icon.AddComponent<ServiceStationNumber>().stationNo = 1;
  ClickCentre();
  EXPECT_EQ(route->Target.get(), destination);

  // Holding the button and sliding onto an icon is not a tap.
  Icon().AddComponent<ServiceStationNumber>().stationNo = 2;
  engine.Step(1.0 / 60.0);
  input->InjectMouseMove({10.0f, 10.0f});
  input->InjectMouseButton(MouseButton::Left, true);
  engine.Step(1.0 / 60.0);
  input->InjectMouseMove({kWidth * 0.5f, kHeight * 0.5f});
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(route->Target.get(), destination);
}

TEST_F(MapPositionsTest, WithoutACameraATapIsLoggedOnce) {
  Icon().AddComponent<ServiceStationNumber>().stationNo = 1;
  map->cam = nullptr;
  ClickCentre();
  ClickCentre();
  EXPECT_EQ(route->Target.get(), destination);
  EXPECT_EQ(engine.log().Count("MapPositions: no map camera, physics or screen to find a tapped icon"), 1);
}

}  // namespace
}  // namespace ks
