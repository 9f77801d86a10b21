// A ride in the real town, in a real window: the taxi stops beside the first waiting passenger,
// who walks to the door and gets in, and the drive sets off for the destination. Writes
// ride_panel.png (the passenger panel over the town) and ride_route.png (a few seconds into the
// ride: the route line on the road, the fare meter, the ride timer and both gauges), then checks
// that the drive's HUD shows what a ride shows.
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/line_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/text.h"
#include "game/drive/game_play_script.h"
#include "game/drive/timer_script.h"
#include "png_pixels.h"
#include "support/town_drive.h"

namespace {

int failures = 0;

void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

bool Shown(const ks::Ref<ks::GameObject>& o) { return o && o->activeInHierarchy(); }

bool Saved(ks::Window& window, const std::string& path) {
  std::string error;
  if (!window.SaveScreenshot(path, &error)) return false;
  SDL_Surface* image = IMG_Load(path.c_str());
  const bool real = image && ks::visual::Variance(image) > 100.0;
  if (image) SDL_FreeSurface(image);
  return real;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out / "ride-data");
  std::string error;
  ks::WindowOptions wo;
  wo.title = "Kerbside ride";
  wo.width = 1280;
  wo.height = 720;
  wo.vsync = false;
  auto window = ks::Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "ride_snapshot: %s\n", error.c_str());
    return 1;
  }
  {
    ks::test::TownDrive town(out / "ride-data", {.window = window.get()});
    Check(town.WaitForPassengers(), "someone waits at a pick point");
    Check(town.PickUpFirstPassenger(), "the passenger gets in");
    ks::GamePlayScript& drive = *ks::GamePlayScript::_instance.get();
    Check(Shown(drive.ClientPanel), "the passenger panel shows");
    Check(Saved(*window, (out / "ride_panel.png").string()), "ride_panel.png");
    drive.OK_ButtonPressedClientPanel();
    town.RunUntil([] { return false; }, 3.0f);
    Check(Shown(drive.FairObject), "the fare meter shows");
    Check(drive.line && drive.line->positionCount() >= 2, "the route line runs to the destination");
    Check(Shown(drive.fuelNeedle) && Shown(drive.DamageArrow), "both gauges show");
    auto* clock = drive.gameObject().GetComponent<ks::TimerScript>();
    ks::Text* timer = clock ? clock->timeText.get() : nullptr;
    Check(timer && timer->gameObject().activeInHierarchy() && !timer->text.empty(),
          "the ride timer shows " + (timer ? timer->text : std::string("nothing")));
    Check(Saved(*window, (out / "ride_route.png").string()), "ride_route.png");
  }
  return failures == 0 ? 0 : 1;
}
