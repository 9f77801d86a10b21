// The menu's reward screens, on the dialogs' canvas: the coin store (the template every store
// is made from), the watch-videos tiers and the seven achievements.
#include <array>
#include <string>

#include "content/hud/hud_kit.h"
#include "content/hud/store_screen.h"
#include "content/scenes/menu_ui.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/keys.h"
#include "game/rewards/screens/achievements_manager.h"
#include "game/rewards/screens/watch_video_store.h"

namespace ks::menu_ui_parts {

namespace {

using namespace hud;

// What each achievement says and pays, and the counter its row shows (slot n is achievement n).
struct AchievementLook {
  const char* title;
  const char* goal;
  UiIcon icon;
  int reward;
  std::string_view counter;  // empty: the row counts the achievement itself
  int unit;
  int goalCount;
};
const std::array<AchievementLook, 7> kAchievements{{
    {"Ten Fares", "Complete 10 trips", UiIcon::MapPin, 500, keys::CustomerDrop, 1, 10},
    {"On the Clock", "Drive for 10 minutes", UiIcon::Restart, 300, keys::GameTime, 60, 10},
    {"VIP Owner", "Buy a VIP car", UiIcon::Star, 1000, {}, 1, 1},
    {"Road Regular", "Drive for 20 minutes", UiIcon::Restart, 600, keys::GameTime, 60, 20},
    {"Fifteen Fares", "Complete 15 trips, or open 4 levels", UiIcon::MapPin, 800, keys::CustomerDrop, 1, 15},
    {"High Earner", "Earn 5000 coins in fares", UiIcon::Coin, 1500, keys::GameEarnings, 1, 5000},
    {"Level Master", "Open 14 levels", UiIcon::Play, 2000, keys::LevelsUnlocked, 1, 14},
}};

std::string Videos(int n) { return std::to_string(n) + (n == 1 ? " video" : " videos"); }

void BuildTiers(Kit& kit, GameObject& canvas, MenuUi& ui) {
  GameObject& screen = kit.Screen(canvas, "WatchVideoStore");
  ui.watchVideoPanel = &screen;
  GameObject& card = kit.Card(screen, "Card", {1500.0f, 860.0f}, kAmber);
  kit.Title(card, "Watch videos for coins", kAmber);
  WatchVideoStore& tiers = screen.AddComponent<WatchVideoStore>();
  ui.tiers = &tiers;
  Ref<Text>* labels[] = {&tiers.watchVideo1, &tiers.watchVideo2, &tiers.watchVideo3,
                         &tiers.watchVideo4, &tiers.watchVideo5, &tiers.watchVideo10};
  for (size_t i = 0; i < WatchVideoStore::kTiers.size(); ++i) {
    const WatchVideoStore::Tier& tier = WatchVideoStore::kTiers[i];
    const float x = -440.0f + 440.0f * static_cast<float>(i % 3);
    const float y = 140.0f - 290.0f * static_cast<float>(i / 3);
    GameObject& box = kit.Box(card, "Tier" + std::to_string(tier.videos), {{0.5f, 0.5f}, {x, y}, {400.0f, 250.0f}});
    kit.Paint(box, kit.Rounded(28), kCardRaised);
    kit.IconAt(box, "Coin", {{0.0f, 1.0f}, {70.0f, -60.0f}, {70.0f, 70.0f}}, kit.Icon(UiIcon::Coin), kAmber);
    kit.LabelAt(box, "Coins", {{0.0f, 1.0f}, {120.0f, -60.0f}, {260.0f, 70.0f}, {0.0f, 0.5f}},
                std::to_string(tier.coins), 54.0f, kAmber, TextAnchor::MiddleLeft);
    kit.LabelAt(box, "Need", {{0.5f, 1.0f}, {0.0f, -118.0f}, {360.0f, 44.0f}}, "for " + Videos(tier.videos), 30.0f,
                kMuted);
    *labels[i] = &kit.LabelAt(box, "Count", {{0.0f, 0.0f}, {90.0f, 55.0f}, {140.0f, 60.0f}}, "", 40.0f, kWhite);
    ui.tierWatch[i] = &kit.TextButton(box, "Watch", {{1.0f, 0.0f}, {-110.0f, 55.0f}, {200.0f, 80.0f}}, "Watch", kGreen);
  }
  ui.watchVideoBack = &kit.TextButton(card, "Back", {{0.5f, 0.0f}, {0.0f, 70.0f}, {360.0f, 90.0f}}, "Back", kBlue);
}

void BuildAchievements(Kit& kit, GameObject& canvas, MenuUi& ui) {
  GameObject& screen = kit.Screen(canvas, "AchievementsPanel");
  ui.achievementsPanel = &screen;
  GameObject& card = kit.Card(screen, "Card", {1500.0f, 1010.0f}, kBlue);
  kit.Title(card, "Achievements");
  AchievementsManager& manager = screen.AddComponent<AchievementsManager>();
  ui.achievementsManager = &manager;
  manager.notification = ui.achievementsBadge;
  for (size_t n = 0; n < kAchievements.size(); ++n) {
    const AchievementLook& look = kAchievements[n];
    GameObject& row = kit.Box(card, "Achievement" + std::to_string(n),
                              {{0.5f, 1.0f}, {0.0f, -185.0f - 104.0f * static_cast<float>(n)}, {1400.0f, 94.0f}});
    kit.Paint(row, kit.Rounded(22), kCardRaised);
    GameObject& badge = kit.Box(row, "Icon", {{0.0f, 0.5f}, {56.0f, 0.0f}, {72.0f, 72.0f}});
    kit.Paint(badge, kit.Disc(), kBlue).raycastTarget = false;
    kit.IconAt(badge, "Art", {{0.5f, 0.5f}, {0.0f, 0.0f}, {44.0f, 44.0f}}, kit.Icon(look.icon), kWhite);
    kit.LabelAt(row, "Title", {{0.0f, 0.5f}, {112.0f, 18.0f}, {520.0f, 44.0f}, {0.0f, 0.5f}}, look.title, 36.0f, kWhite,
                TextAnchor::MiddleLeft);
    kit.LabelAt(row, "Goal", {{0.0f, 0.5f}, {112.0f, -22.0f}, {560.0f, 36.0f}, {0.0f, 0.5f}}, look.goal, 26.0f, kMuted,
                TextAnchor::MiddleLeft);
    Achievements entry;
    entry.progressText =
        &kit.LabelAt(row, "Progress", {{0.5f, 0.5f}, {160.0f, 0.0f}, {260.0f, 60.0f}}, "", 36.0f, kWhite);
    kit.IconAt(row, "Coin", {{1.0f, 0.5f}, {-400.0f, 0.0f}, {48.0f, 48.0f}}, kit.Icon(UiIcon::Coin), kAmber);
    kit.LabelAt(row, "Reward", {{1.0f, 0.5f}, {-365.0f, 0.0f}, {130.0f, 60.0f}, {0.0f, 0.5f}},
                std::to_string(look.reward), 36.0f, kAmber, TextAnchor::MiddleLeft);
    Button& claim = kit.TextButton(row, "Claim", {{1.0f, 0.5f}, {-115.0f, 0.0f}, {190.0f, 74.0f}}, "Claim", kGreen);
    ui.claimButtons[n] = &claim;
    GameObject& stamp = kit.Box(row, "Claimed", {{1.0f, 0.5f}, {-115.0f, 0.0f}, {190.0f, 74.0f}});
    kit.Paint(stamp, kit.Rounded(20), {0.16f, 0.64f, 0.32f, 0.25f}).raycastTarget = false;
    kit.Label(stamp, "Text", "Claimed", 32.0f, kGreen);
    stamp.SetActive(false);
    entry.claimButton = &claim.gameObject();
    entry.claimedImage = &stamp;
    entry.reward = look.reward;
    entry.counter = std::string(look.counter);
    entry.unit = look.unit;
    entry.goal = look.goalCount;
    manager.achievements.push_back(entry);
  }
  ui.achievementsBack = &kit.TextButton(card, "Back", {{0.5f, 0.0f}, {0.0f, 66.0f}, {360.0f, 84.0f}}, "Back", kGrey);
}

}  // namespace

void BuildRewardDialogs(Engine& engine, MenuUi& ui) {
  Kit kit(engine);
  GameObject& canvas = *ui.dialogCanvasObject;
  ui.storeScreen = BuildStoreScreen(kit, canvas, ui.coinsLabel);
  ui.storePanel = ui.storeScreen.screen;
  ui.storeBack = ui.storeScreen.close;
  BuildTiers(kit, canvas, ui);
  BuildAchievements(kit, canvas, ui);
}

}  // namespace ks::menu_ui_parts
