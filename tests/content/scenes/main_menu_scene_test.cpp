// The first scene and the main menu as the game assembles them, played by keys, pad and mouse.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>

#include "content/scenes/menu_handles.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/privacy_policy.h"
#include "game/frontend/level_selection_handler.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/menu_back.h"
#include "game/frontend/scene_names.h"
#include "game/progress/keys.h"
#include "packages/dailyrewards/daily_rewards.h"
#include "support/game_services.h"

namespace ks {
namespace {

struct MenuRun {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  UiSystem& ui = InstallUi(e);

  MenuRun() { InstallAudio(e, /*headless=*/true); }
  void Start(bool accepted = true) {
    if (accepted) prefs.SetString(keys::PPAccepted, "Yes");
    RegisterScenes(e, {"", nullptr});
    e.scenes().LoadScene(0);
    e.RunFrames(4);
  }
  MenuHandles& Handles() {
    EXPECT_NE(MainMenu::instance.get(), nullptr);
    return *MainMenu::instance->gameObject().GetComponent<MenuHandles>();
  }
  MenuUi& Ui() { return Handles().ui; }
  DailyRewards& Calendar() { return *Handles().dailyRewards; }
  Button* Accept() {
    for (PrivacyPolicy* p : e.FindObjectsOfType<PrivacyPolicy>())
      if (auto* h = p->gameObject().GetComponent<ConsentHandles>()) return h->acceptButton.get();
    return nullptr;
  }
  std::string Front() {
    if (Ui().quitPanel->activeInHierarchy()) return "quit";
    GameObject* front = Handles().back->Front();
    return front ? front->name : "main";
  }
};

struct Menu : ::testing::Test, MenuRun {};

TEST(MenuScene, BackPressesWalkBackToTheExitDialog) {
  struct Case {
    const char* what;
    std::function<void(MenuRun&)> open;
    std::vector<std::string> fronts;  // after each press of Esc
  };
  const Case cases[] = {
      {"main", [](MenuRun&) {}, {"quit", "main", "quit"}},
      {"mode panel", [](MenuRun& m) { m.Ui().play->Press(); }, {"main", "quit"}},
      {"missions",
       [](MenuRun& m) {
         m.prefs.SetInt(keys::UnlockedMissionMode, 1);
         m.Ui().play->Press();
         m.e.RunFrames(1);
         m.Ui().missionMode->Press();
       },
       {"ModePanel", "main", "quit"}},
      // A purchase without the coins opens the watch-videos panel: three backs to the dialog.
      {"watch videos",
       [](MenuRun& m) {
         m.Ui().play->Press();
         m.e.RunFrames(1);
         m.Ui().careerUnlock->Press();
         m.Ui().purchaseBuy->Press();
       },
       {"ModePanel", "main", "quit"}},
      {"purchase dialog",
       [](MenuRun& m) {
         m.Ui().play->Press();
         m.e.RunFrames(1);
         m.Ui().missionUnlock->Press();
       },
       {"ModePanel", "main"}},
      {"settings", [](MenuRun& m) { m.Ui().settings->Press(); }, {"main", "quit"}},
      {"calendar", [](MenuRun& m) { m.Ui().dailyPrize->Press(); }, {"main"}},
      {"career levels",
       [](MenuRun& m) {
         m.prefs.SetInt(keys::UnlockedCareerMode, 1);
         m.Ui().careerLevels->interactable = true;
         m.Ui().careerLevels->Press();
       },
       {"main", "quit"}},
  };
  for (const Case& c : cases) {
    MenuRun m;
    m.prefs.SetString(keys::LastRewardTime, "2199-01-01T00:00:00Z");  // no prize due
    m.Start();
    c.open(m);
    m.e.RunFrames(2);
    std::vector<std::string> fronts;
    for (size_t i = 0; i < c.fronts.size(); ++i) {
      m.ui.InjectKey(UiKey::Cancel);
      m.e.RunFrames(2);
      fronts.push_back(m.Front());
    }
    EXPECT_EQ(fronts, c.fronts) << c.what;
    EXPECT_FALSE(m.e.quitRequested()) << c.what;
  }
}

// One route a player takes: accept, close the calendar, buy the missions, open their list, then
// back three times to the exit dialog; `press` presses one button the way the route is taken.
struct Route {
  std::function<void(Button&)> press;
  std::function<void()> back;
};

void TakeRoute(MenuRun& m, const Route& route) {
  m.prefs.SetInt(keys::Coins, 1000);
  m.Start(/*accepted=*/false);
  ASSERT_EQ(m.e.scenes().GetActiveScene()->name(), scenes::Boot);
  Button* accept = m.Accept();
  ASSERT_NE(accept, nullptr);

  EXPECT_EQ(m.ui.focused(), accept);  // the consent opens on Accept, its frame showing
  EXPECT_TRUE(m.ui.focusVisible());
  route.press(*accept);
  m.e.RunFrames(4);
  ASSERT_EQ(m.e.scenes().GetActiveScene()->name(), scenes::HomeMenu);
  EXPECT_EQ(m.prefs.GetString(keys::PPAccepted), "Yes");
  ASSERT_TRUE(m.Calendar().window->activeInHierarchy());  // a first prize is due
  EXPECT_EQ(m.ui.focused(), m.Calendar().claimButton.get());
  route.press(*m.Calendar().closeButton);
  EXPECT_EQ(m.ui.focused(), m.Ui().play.get());
  route.press(*m.Ui().play);
  EXPECT_EQ(m.ui.focused(), m.Ui().freeMode.get());
  route.press(*m.Ui().missionUnlock);
  EXPECT_EQ(m.ui.focused(), m.Ui().purchaseBuy.get());
  route.press(*m.Ui().purchaseBuy);
  EXPECT_EQ(m.prefs.GetInt(keys::UnlockedMissionMode), 1);
  EXPECT_EQ(m.prefs.GetInt(keys::Coins), 0);
  route.press(*m.Ui().missionMode);
  EXPECT_TRUE(m.Ui().missionSelectionPannel->activeInHierarchy());
  EXPECT_EQ(m.ui.focused(), m.Ui().missionButtons[0].get());  // the first open level
  for (int i = 0; i < 3; ++i) route.back();
  EXPECT_TRUE(m.Ui().quitPanel->activeInHierarchy());
  EXPECT_EQ(m.ui.focused(), m.Ui().quitNo.get());
  EXPECT_FALSE(m.e.quitRequested());
  EXPECT_FALSE(m.prefs.HasKey(dailyrewards::keys::LastReward));  // the prize was left unclaimed
}

// Moves the focus with `move` towards `target` until it is there, then `submit`s.
void ByFocus(MenuRun& m, Button& target, const std::function<void(UiKey)>& key) {
  for (int tries = 0; tries < 24 && m.ui.focused() != &target; ++tries) {
    Selectable* f = m.ui.focused();
    if (!f) {
      key(UiKey::Down);
      continue;
    }
    const Vec2 d = target.gameObject().GetComponent<RectTransform>()->screenRect().center() -
                   f->gameObject().GetComponent<RectTransform>()->screenRect().center();
    if (std::abs(d.x) > std::abs(d.y))
      key(d.x > 0 ? UiKey::Right : UiKey::Left);
    else
      key(d.y > 0 ? UiKey::Down : UiKey::Up);
  }
  ASSERT_EQ(m.ui.focused(), &target) << target.gameObject().name;
  key(UiKey::Submit);
}

TEST_F(Menu, TheRouteByKeys) {
  auto key = [this](UiKey k) {
    ui.InjectKey(k);
    e.RunFrames(2);
  };
  TakeRoute(*this, {[&](Button& b) { ByFocus(*this, b, key); }, [&] { key(UiKey::Cancel); }});
}

TEST_F(Menu, TheRouteByClicks) {
  auto click = [this](Button& b) {
    ui.LayoutNow();
    const Vec2 c = b.gameObject().GetComponent<RectTransform>()->screenRect().center();
    ui.InjectClick(c.x, c.y);
    e.RunFrames(2);
  };
  int backs = 0;
  TakeRoute(*this, {click, [&] {
                      Button* buttons[] = {Ui().missionsBack.get(), Ui().modeBack.get(), Ui().quit.get()};
                      click(*buttons[backs++]);
                    }});
}

TEST_F(Menu, TheRouteByAPad) {
  SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_GameController* pad = SDL_GameControllerOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);
  auto pump = [this] {
    SDL_JoystickUpdate();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) ui.HandlePlatformEvent(ev);
    e.RunFrames(2);
  };
  auto button = [&](SDL_GameControllerButton b) {
    SDL_JoystickSetVirtualButton(stick, b, 1);
    pump();
    SDL_JoystickSetVirtualButton(stick, b, 0);
    pump();
  };
  auto key = [&](UiKey k) {
    switch (k) {
      case UiKey::Up:
        return button(SDL_CONTROLLER_BUTTON_DPAD_UP);
      case UiKey::Down:
        return button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
      case UiKey::Left:
        return button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
      case UiKey::Right:
        return button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
      case UiKey::Submit:
        return button(SDL_CONTROLLER_BUTTON_A);
      default:
        return button(SDL_CONTROLLER_BUTTON_B);
    }
  };
  pump();
  TakeRoute(*this, {[&](Button& b) { ByFocus(*this, b, key); }, [&] { key(UiKey::Cancel); }});
  SDL_GameControllerClose(pad);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(Menu, TheLevelListsKnowWhichOfTheTownsLevelsCanStart) {
  Start();
  const auto* handler = Ui().modePanel->GetComponent<LevelSelectionHandler>();
  ASSERT_NE(handler, nullptr);
  // The shipped town plays every level: one entry each, none closed.
  EXPECT_EQ(handler->whyMissionClosed, std::vector<std::string>(Ui().missionButtons.size()));
  EXPECT_EQ(handler->whyTestClosed, std::vector<std::string>(Ui().testButtons.size()));
  EXPECT_EQ(handler->whyMissionClosed.size(), 5u);
  EXPECT_EQ(handler->whyTestClosed.size(), 3u);
}

TEST_F(Menu, CareerLevelsOpenOnceCareerIsBoughtAndTheMenuKeepsTheCareerLevelsList) {
  prefs.SetInt(keys::Coins, 500);
  Start();
  EXPECT_FALSE(Ui().careerLevels->interactable);
  Calendar().Close();
  Ui().play->Press();
  e.RunFrames(1);
  Ui().careerUnlock->Press();
  Ui().purchaseBuy->Press();
  Ui().modeBack->Press();
  EXPECT_TRUE(Ui().careerLevels->interactable);
  Ui().careerLevels->Press();
  e.RunFrames(2);
  EXPECT_TRUE(Ui().levelPage->activeInHierarchy());
  EXPECT_TRUE(Ui().levelButtons[0]->interactable);
  EXPECT_FALSE(Ui().levelButtons[1]->interactable);
}

TEST_F(Menu, AClaimFromTheMenuPaysThePrizeAndSaysWhatItWas) {
  prefs.SetInt(keys::Coins, 10);
  Start();
  ASSERT_TRUE(Calendar().window->activeInHierarchy());
  Calendar().claimButton->Press();
  e.RunFrames(2);
  EXPECT_EQ(prefs.GetInt(keys::Coins), 1010);
  EXPECT_EQ(Ui().coinsLabel->text, "1010");
  EXPECT_TRUE(Ui().prizeBox->activeInHierarchy());
  e.RunFrames(120);
  EXPECT_EQ(Ui().prizeText->text, "You won 1000 coins!");
  EXPECT_EQ(prefs.GetInt(dailyrewards::keys::LastReward), 1);
}

}  // namespace
}  // namespace ks
