// The first start and the main menu in a real window, as a new player meets them: the consent
// screen, the menu with the daily calendar up, the main panel, the mode panel and the mission
// list, each written as a PNG (menu_consent.png, menu_calendar.png, menu_main.png,
// menu_modes.png, menu_missions.png) and checked: not blank, and each screen's main button is
// drawn where the layout put it, in its colour, with the focus frame round it.
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/play_services.h"
#include "content/hud/hud_kit.h"
#include "content/scenes/menu_handles.h"
#include "content/scenes/scenes.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/ads/privacy_policy.h"
#include "game/frontend/main_menu.h"
#include "game/progress/keys.h"
#include "packages/dailyrewards/daily_rewards.h"
#include "png_pixels.h"
#include "snapshot_kit.h"
#include "support/game_services.h"

namespace {

using ks::visual::At;
using ks::visual::Pixel;

using ks::visual::Check;
using ks::visual::failures;

bool Near(Pixel p, ks::Vec4 c, int tolerance = 40) {
  const auto d = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255.0f)); };
  return d(p.r, c.r) < tolerance && d(p.g, c.g) < tolerance && d(p.b, c.b) < tolerance;
}

struct Shooter {
  ks::Engine& engine;
  ks::Window& window;
  std::filesystem::path out;

  void Run(int frames) {
    for (int f = 0; f < frames; ++f) {
      engine.Step(1.0 / 60.0);
      window.Swap();
    }
  }
  // Writes `name`, checks it is not blank and that `button` shows in `colour` inside its
  // rectangle and the focus frame's amber just outside its top edge.
  void Shoot(const std::string& name, ks::Button* button, ks::Vec4 colour) {
    Run(2);
    const std::string path = (out / name).string();
    std::string error;
    if (!window.SaveScreenshot(path, &error)) {
      Check(false, name + ": " + error);
      return;
    }
    SDL_Surface* s = IMG_Load(path.c_str());
    Check(s != nullptr, name + " reads back");
    if (!s) return;
    Check(ks::visual::Variance(s) > 100.0, name + " is not blank");
    if (button) {
      const ks::UiRect r = button->gameObject().GetComponent<ks::RectTransform>()->screenRect();
      const int x = static_cast<int>(r.x + r.width * 0.12f), y = static_cast<int>(r.y + r.height * 0.5f);
      Check(Near(At(s, x, y), colour), name + ": " + button->gameObject().name + " is drawn where it was laid out");
      const int fy = static_cast<int>(r.y) - 2, fx = static_cast<int>(r.x + r.width * 0.5f);
      Check(fy >= 0 && Near(At(s, fx, fy), ks::hud::kAmber, 70), name + ": the focus frame shows round it");
    }
    SDL_FreeSurface(s);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::filesystem::path out = argv[1];
  std::filesystem::remove_all(out / "menu-data");
  std::filesystem::create_directories(out / "menu-data");
  auto window = ks::visual::OpenSnapshotWindow("menu_snapshot", "Kerbside menu");
  if (!window) return 1;
  {
    ks::Engine engine({5, false});
    ks::Preferences& prefs = ks::test::InstallPrefs(engine);  // a fresh install
    ks::InstallPlayServices(engine, out / "menu-data", /*headless=*/false);
    engine.Get<ks::Renderer>()->AttachWindow(window.get());
    ks::RegisterScenes(engine, {"", nullptr});
    engine.scenes().LoadScene(0);
    Shooter shots{engine, *window, out};
    shots.Run(3);

    ks::Button* accept = nullptr;
    for (ks::PrivacyPolicy* p : engine.FindObjectsOfType<ks::PrivacyPolicy>())
      if (auto* h = p->gameObject().GetComponent<ks::ConsentHandles>()) accept = h->acceptButton.get();
    Check(accept != nullptr, "a fresh start shows the consent screen");
    shots.Shoot("menu_consent.png", accept, ks::hud::kGreen);
    if (accept) accept->Press();
    shots.Run(10);

    const ks::MainMenu* menu = ks::MainMenu::instance;
    const ks::MenuHandles* handles = menu ? menu->gameObject().GetComponent<ks::MenuHandles>() : nullptr;
    Check(handles != nullptr, "Accept leads on to the main menu");
    if (handles) {
      const ks::MenuUi& ui = handles->ui;
      ks::DailyRewards& calendar = *handles->dailyRewards;
      Check(calendar.window->activeInHierarchy(), "the calendar pops up with the first prize due");
      shots.Shoot("menu_calendar.png", calendar.claimButton.get(), {0.16f, 0.64f, 0.32f, 1.0f});
      calendar.Close();
      shots.Shoot("menu_main.png", ui.play.get(), ks::hud::kGreen);
      ui.play->Press();
      shots.Run(3);
      shots.Shoot("menu_modes.png", ui.freeMode.get(), ks::hud::kGreen);
      prefs.SetInt(ks::keys::UnlockedMissionMode, 1);
      prefs.SetInt(ks::keys::UnlockedMission, 3);
      ui.missionMode->interactable = true;
      ui.missionMode->Press();
      shots.Run(3);
      shots.Shoot("menu_missions.png", ui.missionButtons[0].get(), ks::hud::kViolet);
    }
    engine.Get<ks::Renderer>()->ReleaseWindow();
    engine.Shutdown();
  }
  return failures == 0 ? 0 : 1;
}
