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
#include "snapshot_kit.h"
#include "support/town_drive.h"

namespace {

using ks::visual::Check;
using ks::visual::failures;

using ks::visual::Saved;
using ks::visual::Shown;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out / "ride-data");
  auto window = ks::visual::OpenSnapshotWindow("ride_snapshot", "Kerbside ride");
  if (!window) return 1;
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
