// The minimap and the whole-map view in the real town, in a real window. During a ride it writes
// map_ride.png (the chase view with the route on the road, and the round minimap with the route,
// the taxi and the destination), then opens the map with the "Map" key and writes map_view.png
// (the whole town with the station icons), taps service station 1 and checks the route now
// leads there, and closes the view with its close button.
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/hud/hud_minimap.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/window.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "game/drive/city_roots.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/game_play_script.h"
#include "packages/minimap/map_view_toggle.h"
#include "png_pixels.h"
#include "snapshot_kit.h"
#include "support/town_drive.h"

namespace {

using ks::visual::At;
using ks::visual::Pixel;

using ks::visual::Check;
using ks::visual::failures;

// Near an icon colour of the map (0 … 1), within a tolerance per channel.
bool Near(Pixel p, ks::Vec4 c, int tolerance = 40) {
  const auto d = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255.0f)); };
  return d(p.r, c.r) < tolerance && d(p.g, c.g) < tolerance && d(p.b, c.b) < tolerance;
}
bool RouteCyan(Pixel p) { return p.b > 180 && p.g > 150 && p.r < 150; }

// Pixels passing `test` in a circle (every second pixel).
template <class Test>
int CountInCircle(SDL_Surface* s, int cx, int cy, int r, Test test) {
  int n = 0;
  for (int y = cy - r; y <= cy + r; y += 2)
    for (int x = cx - r; x <= cx + r; x += 2)
      if (x >= 0 && y >= 0 && x < s->w && y < s->h && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
        n += test(At(s, x, y));
  return n;
}

template <class Test>
int CountInRect(SDL_Surface* s, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) n += test(At(s, x, y));
  return n;
}

SDL_Surface* Shot(ks::Window& window, const std::string& path) {
  std::string error;
  if (!window.SaveScreenshot(path, &error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return nullptr;
  }
  return IMG_Load(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out / "map-data");
  auto window = ks::visual::OpenSnapshotWindow("map_snapshot", "Kerbside map");
  if (!window) return 1;
  {
    ks::test::TownDrive town(out / "map-data", {.window = window.get()});
    ks::Engine& engine = town.engine();
    // The screen size the map's taps are measured against, as the game's own run installs it.
    engine.Install(std::make_unique<ks::Application>(
        engine, "map_snapshot", ks::AddressOpener([](const std::vector<std::string>&) { return false; })));
    Check(town.WaitForPassengers(), "someone waits at a pick point");
    Check(town.PickUpFirstPassenger(), "the passenger gets in");
    ks::GamePlayScript& drive = *ks::GamePlayScript::_instance.get();
    drive.OK_ButtonPressedClientPanel();
    town.RunUntil([] { return false; }, 3.0f);

    // The minimap: 300 canvas units at (36, 316) from the top left of 1920×1080, so a circle of
    // radius 100 around (124, 311) in 1280×720; the inner 88 is the map itself.
    if (SDL_Surface* ride = Shot(*window, (out / "map_ride.png").string())) {
      const int route = CountInCircle(ride, 124, 311, 88, RouteCyan);
      const int taxi = CountInCircle(ride, 124, 311, 12, [](Pixel p) { return Near(p, ks::hud::kMapTaxi); });
      const int target = CountInCircle(ride, 124, 311, 88, [](Pixel p) { return Near(p, ks::hud::kMapDestination); });
      const int road = CountInRect(ride, 400, 150, 880, 560, RouteCyan);
      Check(route > 20, "the minimap shows the route (" + std::to_string(route) + " px)");
      Check(taxi > 4, "the taxi's arrow stands in the middle of the minimap (" + std::to_string(taxi) + " px)");
      Check(target > 4, "the minimap shows the destination (" + std::to_string(target) + " px)");
      Check(road > 50, "the route line lies on the road in the chase view (" + std::to_string(road) + " px)");
      SDL_FreeSurface(ride);
    } else {
      Check(false, "map_ride.png");
    }

    ks::GameObject* holder = engine.Find("DriveMap");
    auto* toggle = holder ? holder->GetComponent<ks::minimap::MapViewToggle>() : nullptr;
    Check(toggle != nullptr, "the drive has its map view");
    if (!toggle) return 1;
    auto* input = engine.Get<ks::Input>();
    input->InjectKey(ks::Key::M, true);
    engine.Step(1.0 / 60.0);
    input->InjectKey(ks::Key::M, false);
    town.RunUntil([] { return false; }, 0.5f);
    Check(toggle->isOpen() && toggle->view->activeInHierarchy(), "the Map key opens the map view");

    const ks::CityRoots* city = ks::CityRoots::Find(engine);
    ks::Camera* cam = toggle->camera.get();
    if (SDL_Surface* map = Shot(*window, (out / "map_view.png").string())) {
      // The town fills the middle of the window (the legend on the left, the close button on the
      // right stay outside this).
      const int stations =
          CountInRect(map, 250, 90, 1040, 720, [](Pixel p) { return Near(p, ks::hud::kMapServiceStation, 30); });
      const int fuel =
          CountInRect(map, 250, 90, 1040, 720, [](Pixel p) { return Near(p, ks::hud::kMapGasStation, 30); });
      Check(stations > 40, "the map view shows the service stations (" + std::to_string(stations) + " px)");
      Check(fuel > 20, "the map view shows the fuel stations (" + std::to_string(fuel) + " px)");
      // Station 1's icon is where the map camera sees the station.
      if (city && cam && city->serviceStations.size() >= 1 && city->serviceStations[0]) {
        const ks::Vec3 at = cam->WorldToScreenPoint(city->serviceStations[0]->transform().position(), map->w, map->h);
        const int x = static_cast<int>(at.x), y = map->h - static_cast<int>(at.y);
        const int icon = CountInCircle(map, x, y, 8, [](Pixel p) { return Near(p, ks::hud::kMapServiceStation, 30); });
        Check(icon > 4, "station 1's icon shows at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
      }
      SDL_FreeSurface(map);
    } else {
      Check(false, "map_view.png");
    }

    // A tap on station 1's icon routes there.
    if (city && cam && !city->serviceStations.empty() && city->serviceStations[0]) {
      const ks::Vec3 at = cam->WorldToScreenPoint(city->serviceStations[0]->transform().position(), 1280, 720);
      // A finger, as on a phone (the window's own pointer stays where the desktop put it).
      const ks::Vec2 pixel{at.x, 720.0f - at.y};
      input->InjectTouch(1, ks::PointerAction::Down, pixel);
      engine.Step(1.0 / 60.0);
      input->InjectTouch(1, ks::PointerAction::Up, pixel);
      engine.Step(1.0 / 60.0);
      const ks::DrawMapPath* route = ks::DrawMapPath::_instance;
      Check(route && route->Target.get() == city->serviceStations[0].get(), "a tap on station 1 routes there");
      town.RunUntil([] { return false; }, 0.3f);
      if (SDL_Surface* routed = Shot(*window, (out / "map_view_routed.png").string())) SDL_FreeSurface(routed);
    }

    // The close button shuts it again and the minimap comes back.
    ks::Transform* close = toggle->view ? toggle->view->transform().Find("Close") : nullptr;
    auto* button = close ? close->gameObject().GetComponent<ks::Button>() : nullptr;
    if (button) button->onClick.Invoke();
    engine.Step(1.0 / 60.0);
    Check(button && !toggle->isOpen() && !toggle->view->activeSelf() && !cam->enabled(),
          "the close button shuts the map view");
  }
  return failures == 0 ? 0 : 1;
}
