// The drive's interface alone in a window, each screen and panel in turn over the driving
// view, drawn with SDL's own renderer from the UI service's draw lists. Writes one PNG per
// view into the folder given, or steps through them with any key (Esc quits).
//   hud_view [--out DIR] [--size WxH]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/hud/drive_hud.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/controls_type.h"
#include "game/frontend/set_controls.h"
#include "packages/vehicle/on_screen_wheel.h"
#include "sdl_ui_draw.h"

namespace {

using namespace ks;

using tools::Draw;
using tools::TextureCache;

// A stand-in for the 3D view behind the interface: sky, town and road.
void DrawScenery(SDL_Renderer* r, int w, int h) {
  SDL_SetRenderDrawColor(r, 128, 182, 230, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, 96, 104, 118, 255);
  // Each x multiplies before it divides, so rounding does not build up along the row. The tops
  // cycle through three heights: in a 720 high window y is 240, 189 and 138 for i % 3 of 0, 1 and
  // 2.
  for (int i = 0; i < 9; ++i) {
    const SDL_Rect block{i * w / 9 + 8, h / 3 - (i % 3) * h / 14, w / 9 - 16, h / 3};
    SDL_RenderFillRect(r, &block);
  }
  SDL_SetRenderDrawColor(r, 58, 60, 66, 255);
  const SDL_Rect road{0, h * 55 / 100, w, h * 45 / 100};
  SDL_RenderFillRect(r, &road);
  SDL_SetRenderDrawColor(r, 240, 240, 240, 255);
  // In a 1280 wide window an 80 pixel dash starts every 160, so gaps and dashes are equal. The + 1
  // keeps a dash visible when h is under 90.
  for (int x = 0; x < w; x += w / 8) {
    const SDL_Rect dash{x, h * 75 / 100, w / 16, h / 90 + 1};
    SDL_RenderFillRect(r, &dash);
  }
}

struct View {
  std::string name;
  std::function<void(DriveHud&)> show;  // what to switch on over the driving view
};

// The driving view as it looks mid-trip, with sample numbers where the drive writes them.
void MidTrip(DriveHud& h) {
  // Every view but start runs this first and then adds its own changes, so an edit here shows up
  // in nearly all the pictures.
  h.LoadingatStart->SetActive(false);
  h.FairObject->SetActive(true);
  h.FairText->text = "148";
  h.SmilyObj->SetActive(true);
  h.SmilieImgGameplay->sprite = h.smilies[1];
  h.EmojiMode->text = "Scared";
  h.Coins->SetActive(true);
  // The number is taken to be the Text on the second child, here and for XP, so the child order in
  // the built interface matters.
  h.Coins->children()[1]->GetComponent<Text>()->text = "-10";
  h.XP->SetActive(true);
  h.XP->children()[1]->GetComponent<Text>()->text = "+120";
  h.timerText->gameObject().parent()->SetActive(true);
  h.timerText->text = "3 : 59";
  h.speedText->text = "47";
  h.gearText->text = "3";
  // A reading of 0.62 on a 135 degree sweep turns the needle to -83.7 degrees; 0.35 of 100 puts
  // the arrow at -35.
  h.fuelNeedle->transform().SetLocalEulerAngles({0, 0, -135.0f * 0.62f});
  h.DamageArrow->transform().SetLocalEulerAngles({0, 0, -100.0f * 0.35f});
}

std::vector<View> Views(Engine& engine) {
  auto only = [](Ref<GameObject> DriveHud::*screen) {
    return [screen](DriveHud& h) {
      MidTrip(h);
      (h.*screen)->SetActive(true);
    };
  };
  return {
      {"start", [](DriveHud&) {}},
      {"drive", MidTrip},
      {"stop_to_board",
       [&engine](DriveHud& h) {
         MidTrip(h);
         h.parkingImg->gameObject().SetActive(true);
         h.parkingImg->fillAmount = 0.6f;
         engine.Instantiate(h.crashedPrefab, Vec3(0.0f), Quat(1, 0, 0, 0), h.redLightParent.get());
         h.deliveredNotice->SetActive(true);
         h.deliveredText->text = "Delivered 2 of 5";
       }},
      {"layout_2_wheel",
       [](DriveHud& h) {
         MidTrip(h);
         for (auto& l : h.controlsType->Controls) l->SetActive(false);
         h.controlsType->Controls[2]->SetActive(true);
         h.layouts[2]->steeringWheel->gameObject().transform().SetLocalEulerAngles({0, 0, -40});
       }},
      {"layout_1_mirrored",
       [](DriveHud& h) {
         MidTrip(h);
         for (auto& l : h.controlsType->Controls) l->SetActive(false);
         h.controlsType->Controls[1]->SetActive(true);
       }},
      {"layout_5_tilt",
       [](DriveHud& h) {
         MidTrip(h);
         for (auto& l : h.controlsType->Controls) l->SetActive(false);
         h.controlsType->Controls[5]->SetActive(true);
       }},
      {"client_panel",
       [](DriveHud& h) {
         MidTrip(h);
         h.ClientPanel->SetActive(true);
         h.overspeedBadge->SetActive(true);
         h.clientNameText->text = "Martha Quill";
         h.clientTypeText->text = "Business traveller";
         h.destinationText->text = "Destination: Harbour Street";
       }},
      {"objective",
       [](DriveHud& h) {
         MidTrip(h);
         h.objectiveScreen->SetActive(true);
         h.objectiveText->text = "Hey! Pick and Drop a Customer waiting. Hurry Up!";
       }},
      {"level_complete",
       [](DriveHud& h) {
         MidTrip(h);
         h.levelcompleteScreen->SetActive(true);
         h.LevelCompleteCoinsText->text = "148";
         h.DistanceTraveledText->text = "148";
         h.XpText->text = "131";
         h.LevelCompleteTotalCoinsText->text = "296";
       }},
      {"level_fail", only(&DriveHud::levelfailScreen)},
      {"pause",
       [](DriveHud& h) {
         MidTrip(h);
         h.pauseScreen->SetActive(true);
       }},
      {"rate", only(&DriveHud::rateScreen)},
      {"vip", only(&DriveHud::VipCarPanel)},
      {"fuel",
       [](DriveHud& h) {
         MidTrip(h);
         h.FuelPanel->SetActive(true);
         h.fuelPrice->text = "-11";
       }},
      {"full_fuel", only(&DriveHud::FullFuelPanel)},
      {"repair", only(&DriveHud::DemagePanel)},
      {"up_to_date", only(&DriveHud::CarUptoDatePanel)},
      {"store", only(&DriveHud::StorePanel)},
      {"loading", only(&DriveHud::loading)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  int width = 1280, height = 720;
  for (int i = 1; i < argc; ++i) {
    // --size is scanned inside its condition, so 800x600 matches twice and needs no body, while
    // 800 matches once and drops to the usage text, as does a flag with no value after it.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc &&
               std::sscanf(argv[++i], "%dx%d", &width, &height) == 2) {
    } else {
      std::fprintf(stderr, "usage: hud_view [--out DIR] [--size WxH]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "hud_view: %s\n", SDL_GetError()), 1;
  SDL_Window* window = SDL_CreateWindow("Kerbside drive HUD", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // A failed window leaves the renderer null too, so the one check below covers both.
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return std::fprintf(stderr, "hud_view: %s\n", SDL_GetError()), 1;
  // Untextured triangles (plain-colour panels, the dimmed backdrops) blend too.
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  int failures = 0;
  {
    // This engine only serves to count the views; none of their show functions run on it.
    Engine probe(Engine::Options{1, false});
    const size_t count = Views(probe).size();
    for (size_t v = 0; v < count && failures == 0; ++v) {
      // A fresh interface for every view, so one view's switches never leak into the next.
      Engine engine(Engine::Options{1, false});
      UiSystem& ui = InstallUi(engine);
      DriveHud hud = BuildDriveHud(engine);
      // The list is built again because its lambdas can refer to the engine they were made with;
      // the order is fixed, so v names the same view each time.
      const View view = Views(engine)[v];
      view.show(hud);
      // Starts empty with each new interface, since its textures are keyed by image id.
      TextureCache cache{renderer, {}};
      bool next = false;
      for (int frame = 0; !next && !engine.quitRequested(); ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          ui.HandlePlatformEvent(event);
          if (event.type == SDL_QUIT) return SDL_Quit(), 0;
          if (event.type == SDL_KEYDOWN) next = true;
          if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) return SDL_Quit(), 0;
        }
        // A fixed step, not the real elapsed time, makes the saved frame show the same moment on
        // each run.
        engine.Step(1.0 / 60);
        int w = 0, h = 0;
        // Pixels, not window units: on a high density display the two can differ, and layout and
        // screenshot need the same size.
        SDL_GetRendererOutputSize(renderer, &w, &h);
        std::vector<const UiDrawList*> lists;
        ui.CollectUiDrawLists(w, h, lists);
        DrawScenery(renderer, w, h);
        for (const UiDrawList* l : lists) Draw(renderer, cache, *l);
        // The third frame is saved, after 0.05 seconds of interface time, which leaves changes
        // made by show a few steps to take effect.
        if (!out.empty() && frame == 2) {
          SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
          // Read before the present below, since the back buffer's content is undefined
          // afterwards.
          SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
          const std::string file = out + "/hud_" + view.name + ".png";
          if (IMG_SavePNG(shot, file.c_str()) != 0) {
            std::fprintf(stderr, "hud_view: %s\n", IMG_GetError());
            // One failed save also stops the outer loop, and the program then exits with 1.
            ++failures;
          }
          SDL_FreeSurface(shot);
          next = true;
        }
        SDL_RenderPresent(renderer);
        SDL_Delay(out.empty() ? 15 : 0);
      }
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return failures ? 1 : 0;
}
