// The menu's reward screens in a real window: the main panel with the achievements' badge, both
// pages of the coin store, the game's own video card, the achievements with one claimed and the
// watch-videos tiers. Writes rewards_*.png and checks what each screen shows.
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "content/scenes/menu_handles.h"
#include "engine/platform/preferences.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/main_menu_script.h"
#include "game/frontend/scene_names.h"
#include "game/progress/keys.h"
#include "game/rewards/screens/achievements_manager.h"
#include "game/rewards/screens/store_script.h"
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
  std::filesystem::create_directories(out / "rewards-data");
  auto window = ks::visual::OpenSnapshotWindow("rewards_snapshot", "Kerbside rewards");
  if (!window) return 1;
  {
    ks::test::TownDrive::Options options;
    options.city = ks::scenes::HomeMenu;
    options.coins = 2400;
    options.window = window.get();
    ks::test::TownDrive town(out / "rewards-data", options);
    ks::Preferences& prefs = town.prefs();
    prefs.SetString(ks::keys::LastRewardTime, "2199-01-01T00:00:00Z");  // no daily prize pops up
    prefs.SetInt(ks::keys::CustomerDrop, 10);
    prefs.SetInt(ks::keys::GameTime, 420);
    prefs.SetInt(ks::keys::AchievementAvailable(0), 1);
    prefs.SetInt(ks::keys::AchievementAvailable(5), 1);
    prefs.SetInt(ks::keys::GameEarnings, 5000);
    prefs.SetInt(ks::keys::GetWatchVideo(2), 1);
    prefs.SetInt(ks::keys::GetWatchVideo(5), 6);
    prefs.SetInt(ks::keys::WatchVideo(3), 2);
    prefs.SetInt(ks::keys::WatchVideo(10), 7);
    Check(town.RunUntil([] { return ks::MainMenu::instance.get() != nullptr; }, 10.0f), "the menu opens");
    if (!ks::MainMenu::instance) return 1;
    town.Run(1.5f);
    ks::MenuUi& ui = ks::MainMenu::instance->gameObject().GetComponent<ks::MenuHandles>()->ui;
    Check(Shown(ui.achievementsBadge), "the Achievements button wears the badge");
    Check(Saved(*window, (out / "rewards_menu_badge.png").string()), "rewards_menu_badge.png");

    ui.store->Press();
    town.Run(0.5f);
    ks::StoreScript& store = *ui.storeScreen.script;
    Check(Shown(ui.storePanel) && store.watchvideoCount[1]->text == "1 / 2" && store.money->text == "2400",
          "the store's first page: offer 2 reads " + store.watchvideoCount[1]->text);
    Check(Saved(*window, (out / "rewards_store_page1.png").string()), "rewards_store_page1.png");
    ui.storeScreen.right->Press();
    town.Run(1.2f);
    const float x = ui.storeScreen.strip->GetComponent<ks::RectTransform>()->anchoredPosition.x;
    Check(x == -1400.0f && store.watchvideoCount[4]->text == "6 / 7", "the second page: strip at " + std::to_string(x));
    Check(Saved(*window, (out / "rewards_store_page2.png").string()), "rewards_store_page2.png");

    ui.storeScreen.watch[4]->Press();
    town.Run(1.2f);
    Check(ks::RewardedAdsController::Instance->showing(), "the video card plays");
    Check(Saved(*window, (out / "rewards_video_card.png").string()), "rewards_video_card.png");
    town.Run(ks::RewardedAdsController::kVideoSeconds);
    Check(prefs.GetInt(ks::keys::Coins) == 2400 + 1100 && store.watchvideoCount[4]->text == "0 / 7",
          "the fifth offer's seventh video paid 1100: " + std::to_string(prefs.GetInt(ks::keys::Coins)) + " coins, " +
              store.watchvideoCount[4]->text);
    ui.storeBack->Press();
    town.Run(0.3f);

    ui.achievements->Press();
    town.Run(0.3f);
    ui.claimButtons[0]->Press();
    town.Run(0.5f);
    const auto& rows = ui.achievementsManager->achievements;
    Check(Shown(rows[0].claimedImage) && Shown(rows[5].claimButton) && Shown(ui.achievementsBadge),
          "achievement 0 claimed, 5 still claimable and the badge still lit: " +
              std::to_string(Shown(rows[0].claimedImage)) + std::to_string(Shown(rows[5].claimButton)) +
              std::to_string(Shown(ui.achievementsBadge)));
    Check(Saved(*window, (out / "rewards_achievements.png").string()), "rewards_achievements.png");
    ui.achievementsBack->Press();
    town.Run(0.3f);

    ks::MainMenuScript::_instance->WatchVideoStore();
    town.Run(0.5f);
    Check(Shown(ui.watchVideoPanel), "the watch-videos tiers show");
    Check(Saved(*window, (out / "rewards_tiers.png").string()), "rewards_tiers.png");
  }
  return failures == 0 ? 0 : 1;
}
