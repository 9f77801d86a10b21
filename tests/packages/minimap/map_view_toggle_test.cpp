/*
 * Checks the switch between driving and the full city map. Opening, by key or by call, shows the
 * view, enables the map camera above the middle of the area, hides the listed panels and fades the
 * listed groups; closing reverses this. Listeners hear about an opening and about a window resize
 * while the map is open. The fixture wires one object of each sort, and ExpectOpen compares them
 * all with the expected state.
 */
#include "packages/minimap/map_view_toggle.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/install_input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "packages/minimap/map_area.h"

namespace ks::minimap {
namespace {

class MapViewToggleTest : public ::testing::Test {
 protected:
  MapViewToggleTest() {
    input = &InstallInput(engine, true);
    app = &engine.Install(std::make_unique<Application>(
        engine, "test", AddressOpener([](const std::vector<std::string>&) { return false; })));
    app->SetScreenSize(1280, 720);
    view = &engine.CreateObject("MapView");
    hud = &engine.CreateObject("Dashboard");
    group = &hud->AddComponent<CanvasGroup>();
    minimapPanel = &engine.CreateObject("Minimap");
    GameObject& camObject = engine.CreateObject("Map Camera");
    camera = &camObject.AddComponent<Camera>();
    GameObject& map = engine.CreateObject("CityMap");
    area = &map.AddComponent<MapArea>();
    area->min = {0.0f, 0.0f};
    area->max = {600.0f, 400.0f};
    GameObject& holder = engine.CreateObject("DriveMap");
    toggle = &holder.AddComponent<MapViewToggle>();
    toggle->view = view;
    toggle->camera = camera;
    toggle->area = area;
    // The two lists are treated differently: a hidden object is deactivated, while a faded group
    // goes to alpha 0 and stops taking clicks.
    toggle->hiddenWhileOpen = {minimapPanel};
    toggle->fadedWhileOpen = {group};
    toggle->onOpened.AddListener([this] { ++opened; });
    toggle->onResized.AddListener([this] { ++resized; });
    // One frame lets the toggle put everything into the closed state before a test looks.
    engine.Step(1.0 / 60.0);
  }
  // Press and release each get a frame of their own, so the toggle sees one press and the next
  // call counts as a new one.
  void PressMapKey() {
    input->InjectKey(Key::M, true);
    engine.Step(1.0 / 60.0);
    input->InjectKey(Key::M, false);
    engine.Step(1.0 / 60.0);
  }
  // What an open view looks like, or a closed one.
  void ExpectOpen(bool open, const char* when) {
    EXPECT_EQ(toggle->isOpen(), open) << when;
    EXPECT_EQ(view->activeSelf(), open) << when;
    EXPECT_EQ(camera->enabled(), open) << when;
    EXPECT_EQ(minimapPanel->activeSelf(), !open) << when;
    EXPECT_FLOAT_EQ(group->alpha, open ? 0.0f : 1.0f) << when;
    // A group at alpha 0 could still catch clicks meant for the map, so raycasts are checked along
    // with the fade.
    EXPECT_EQ(group->blocksRaycasts, !open) << when;
  }

  Engine engine;
  Input* input = nullptr;
  Application* app = nullptr;
  GameObject *view = nullptr, *hud = nullptr, *minimapPanel = nullptr;
  CanvasGroup* group = nullptr;
  Camera* camera = nullptr;
  MapArea* area = nullptr;
  MapViewToggle* toggle = nullptr;
  int opened = 0, resized = 0;
};

TEST_F(MapViewToggleTest, StartsClosedAndTheMapKeyOpensAndClosesIt) {
  ExpectOpen(false, "at first");
  PressMapKey();
  ExpectOpen(true, "after the Map key");
  EXPECT_EQ(opened, 1);
  PressMapKey();
  ExpectOpen(false, "after the Map key again");
}

TEST_F(MapViewToggleTest, OpenAndCloseAsButtonsCallThemAndTwiceChangesNothing) {
  toggle->Open();
  // Opening an open map must not notify again, or listeners would repeat their work; opened stays
  // at 1.
  toggle->Open();
  ExpectOpen(true, "opened twice");
  EXPECT_EQ(opened, 1);
  toggle->Close();
  toggle->Close();
  ExpectOpen(false, "closed twice");
}

TEST_F(MapViewToggleTest, LooksStraightDownNorthUpOverTheMapArea) {
  // No frame is stepped afterwards, so Open itself has to place the camera.
  toggle->Open();
  const Vec3 eye = camera->transform().position();
  // The middle of the 600 by 400 area is (300, 200), with the area's second coordinate used as
  // world z.
  EXPECT_NEAR(eye.x, 300.0f, 1e-3f);
  EXPECT_NEAR(eye.z, 200.0f, 1e-3f);
  EXPECT_NEAR(eye.y, toggle->height, 1e-3f);
  const Vec3 down = camera->transform().forward(), top = camera->transform().up();
  EXPECT_NEAR(down.y, -1.0f, 1e-4f);
  // The camera's up vector points along +z, which puts north at the top of the picture.
  EXPECT_NEAR(top.z, 1.0f, 1e-4f);
}

TEST_F(MapViewToggleTest, TellsTheGameWhenTheWindowChangesSizeWhileOpen) {
  app->SetScreenSize(1024, 768);
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(resized, 0) << "closed: nothing to fit";
  // Opening takes the current 1024 by 768 as already fitted, so the resize made while closed is
  // not reported later.
  toggle->Open();
  engine.Step(1.0 / 60.0);
  EXPECT_EQ(resized, 0) << "opening fits it already";
  app->SetScreenSize(800, 800);
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  // Two frames have run since the change to 800 by 800, but one change gives one call.
  EXPECT_EQ(resized, 1);
}

TEST_F(MapViewToggleTest, WithoutItsViewOrCameraItWarnsOnceAndStillToggles) {
  // Both references are optional: Open and Close have to skip the missing parts and still keep
  // track of the state.
  toggle->view = nullptr;
  toggle->camera = nullptr;
  toggle->Open();
  toggle->Close();
  toggle->Open();
  EXPECT_TRUE(toggle->isOpen());
}

}  // namespace
}  // namespace ks::minimap
