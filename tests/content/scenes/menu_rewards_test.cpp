// The menu's store, watch-videos tiers and achievements as the game assembles them, paid through
// the game's own video card.
#include <gtest/gtest.h>

#include "content/scenes/menu_handles.h"
#include "content/scenes/scenes.h"
#include "engine/audio/audio.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/menu_back.h"
#include "game/progress/keys.h"
#include "game/rewards/screens/achievements_manager.h"
#include "game/rewards/screens/store_script.h"
#include "game/rewards/screens/watch_video_store.h"
#include "packages/dailyrewards/daily_rewards.h"
#include "support/game_services.h"

namespace ks {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct MenuRewards : ::testing::Test {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  UiSystem& ui = InstallUi(e);

  void SetUp() override {
    InstallAudio(e, /*headless=*/true);
    prefs.SetString(keys::PPAccepted, "Yes");
    prefs.SetInt(keys::Coins, 1000);
    prefs.SetString(keys::LastRewardTime, "2199-01-01T00:00:00Z");  // no daily prize pops up
  }
  void Start() {
    RegisterScenes(e, {"", nullptr});
    e.scenes().LoadScene(0);
    e.RunFrames(4);
    ASSERT_NE(MainMenu::instance.get(), nullptr);
  }
  MenuUi& Ui() { return MainMenu::instance->gameObject().GetComponent<MenuHandles>()->ui; }
  void RunSeconds(double seconds) {
    for (double t = 0.0; t < seconds; t += kFrame) e.Step(kFrame);
  }
  void WatchToTheEnd() { RunSeconds(RewardedAdsController::kVideoSeconds + 0.2); }
  bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
  int Coins() { return prefs.GetInt(keys::Coins); }
};

TEST_F(MenuRewards, EveryStoreButtonOpensTheOneStoreWithTodaysBalance) {
  Start();
  struct Opener {
    const char* what;
    Ref<Button> MenuUi::*button;
    bool viaVehicleScreen;
  };
  const Opener openers[] = {{"main panel", &MenuUi::store, false},
                            {"header", &MenuUi::headerStore, false},
                            {"vehicle screen", &MenuUi::vehicleStore, true}};
  for (const Opener& o : openers) {
    if (o.viaVehicleScreen) Ui().vehiclePanel->SetActive(true);
    (Ui().*o.button)->Press();
    e.RunFrames(1);
    ASSERT_TRUE(Shown(Ui().storePanel)) << o.what;
    EXPECT_EQ(StoreScript::instance.get(), Ui().storeScreen.script.get());
    EXPECT_EQ(Ui().storeScreen.script->watchvideoCount[2]->text, "0 / 3");
    EXPECT_EQ(Ui().storeScreen.script->rewardText[5]->text, "1800");
    Ui().storeBack->Press();
    e.RunFrames(1);
    EXPECT_FALSE(Shown(Ui().storePanel)) << o.what;
    EXPECT_EQ(Shown(Ui().vehiclePanel), o.viaVehicleScreen) << "the vehicle screen's store closes back onto it";
    Ui().vehiclePanel->SetActive(false);
  }
}

TEST_F(MenuRewards, AnOfferWatchedToTheEndPaysAndEveryCoinLabelShowsIt) {
  Start();
  Ui().store->Press();
  e.RunFrames(1);
  Ui().storeScreen.watch[0]->Press();
  e.RunFrames(1);
  EXPECT_EQ(Coins(), 1000) << "nothing is paid within the request";
  WatchToTheEnd();
  EXPECT_EQ(Coins(), 1100);
  EXPECT_EQ(Ui().storeScreen.script->money->text, "1100");
  EXPECT_EQ(Ui().coinsLabel->text, "1100");
  EXPECT_EQ(MainMenuScript::_instance->totalCoins, 1100) << "the header's own count";
  EXPECT_EQ(Ui().storeScreen.script->watchvideoCount[0]->text, "0 / 1");
  EXPECT_TRUE(Shown(Ui().storePanel));
}

TEST_F(MenuRewards, EscDuringTheVideoSkipsItAndLeavesTheStoreOpen) {
  Start();
  Ui().store->Press();
  e.RunFrames(1);
  Ui().storeScreen.watch[1]->Press();
  RunSeconds(1.0);
  ui.InjectKey(UiKey::Cancel);
  RunSeconds(0.2);
  EXPECT_FALSE(RewardedAdsController::Instance->showing());
  EXPECT_TRUE(Shown(Ui().storePanel));
  WatchToTheEnd();
  EXPECT_EQ(prefs.GetInt(keys::GetWatchVideo(2)), 0);
  ui.InjectKey(UiKey::Cancel);
  e.RunFrames(1);
  EXPECT_FALSE(Shown(Ui().storePanel)) << "with no video up, Esc closes the store";
}

TEST_F(MenuRewards, TheStoreSlidesToItsSecondPageAndBack) {
  Start();
  Ui().store->Press();
  e.RunFrames(1);
  RectTransform& strip = *Ui().storeScreen.strip->GetComponent<RectTransform>();
  EXPECT_EQ(strip.anchoredPosition.x, -100.0f);
  EXPECT_FALSE(Ui().storeScreen.left->interactable);
  Ui().storeScreen.right->Press();
  RunSeconds(1.0);
  EXPECT_EQ(strip.anchoredPosition.x, -1400.0f);
  EXPECT_TRUE(Ui().storeScreen.left->interactable);
  EXPECT_FALSE(Ui().storeScreen.right->interactable);
}

TEST_F(MenuRewards, ATierWatchedToTheEndPaysItsCoins) {
  Start();
  MainMenuScript::_instance->WatchVideoStore();
  e.RunFrames(1);
  ASSERT_TRUE(Shown(Ui().watchVideoPanel));
  EXPECT_EQ(Ui().tiers->watchVideo10->text, "0/10");
  Ui().tierWatch[1]->Press();
  WatchToTheEnd();
  EXPECT_EQ(Ui().tiers->watchVideo2->text, "1/2");
  Ui().tierWatch[1]->Press();
  WatchToTheEnd();
  EXPECT_EQ(Coins(), 1150);
  EXPECT_EQ(Ui().tiers->watchVideo2->text, "0/2");
  EXPECT_EQ(Ui().coinsLabel->text, "1150");
}

TEST_F(MenuRewards, TheBadgeStaysInSightWhileTheDailyPrizeIsOpen) {
  prefs.DeleteKey(keys::LastRewardTime);  // a first start: the day 1 prize pops up
  prefs.SetInt(keys::AchievementAvailable(0), 1);
  Start();
  const Ref<DailyRewards>& calendar = MainMenu::instance->dailyRewards;
  ASSERT_TRUE(calendar && Shown(calendar->window));
  ASSERT_TRUE(Shown(Ui().achievementsBadge));
  const UiRect card =
      calendar->window->transform().GetChild(0).gameObject().GetComponent<RectTransform>()->canvasRect();
  const UiRect badge = Ui().achievementsBadge->GetComponent<RectTransform>()->canvasRect();
  const bool overlap =
      badge.x < card.max().x && card.x < badge.max().x && badge.y < card.max().y && card.y < badge.max().y;
  EXPECT_FALSE(overlap) << "badge at (" << badge.x << ", " << badge.y << "), card from y " << card.y;
}

TEST_F(MenuRewards, TheBadgeShowsOnTheMenuAndFollowsTheClaims) {
  prefs.SetInt(keys::AchievementAvailable(0), 1);
  prefs.SetInt(keys::AchievementAvailable(5), 1);
  Start();
  EXPECT_TRUE(Shown(Ui().achievementsBadge));
  Ui().achievements->Press();
  e.RunFrames(1);
  ASSERT_TRUE(Shown(Ui().achievementsPanel));
  Ui().claimButtons[0]->Press();
  EXPECT_EQ(Coins(), 1500);
  EXPECT_EQ(Ui().coinsLabel->text, "1500");
  EXPECT_TRUE(Shown(Ui().achievementsBadge));
  Ui().claimButtons[5]->Press();
  EXPECT_EQ(Coins(), 3000);
  EXPECT_FALSE(Shown(Ui().achievementsBadge));
  ui.InjectKey(UiKey::Cancel);
  e.RunFrames(1);
  EXPECT_FALSE(Shown(Ui().achievementsPanel));
  EXPECT_TRUE(Shown(Ui().mainPanel));
}

}  // namespace
}  // namespace ks
