#include "content/hud/store_screen.h"

#include <string>

#include "content/hud/hud_kit.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/rewards/screens/store_handler.h"
#include "game/rewards/screens/store_script.h"

namespace ks::hud {

namespace {

constexpr float kViewWidth = 1300.0f;
constexpr float kViewHeight = 470.0f;
constexpr float kOfferWidth = 390.0f;
// Each page's width: the strip rests at −100 and −1400, 1300 apart.
constexpr float kPage = StoreHandler::kFirstPageX - StoreHandler::kSecondPageX;
static_assert(kPage == kViewWidth, "a rest position shows one whole page");

std::string Videos(int n) { return std::to_string(n) + (n == 1 ? " video" : " videos"); }

// One offer's card on the strip: its coins, how many videos, the progress and the Watch button.
Button& Offer(Kit& kit, GameObject& strip, int slot, StoreScript& script) {
  const int page = slot / 3;
  const float x = -StoreHandler::kFirstPageX + kPage * static_cast<float>(page) +
                  kViewWidth / 3.0f * (static_cast<float>(slot % 3) + 0.5f);
  GameObject& card =
      kit.Box(strip, "Offer" + std::to_string(slot + 1), {{0.0f, 0.5f}, {x, 0.0f}, {kOfferWidth, 450.0f}});
  kit.Paint(card, kit.Rounded(28), kCardRaised);
  kit.IconAt(card, "Coin", {{0.5f, 1.0f}, {0.0f, -30.0f}, {90.0f, 90.0f}, {0.5f, 1.0f}}, kit.Icon(UiIcon::Coin),
             kAmber);
  script.rewardText.push_back(
      &kit.LabelAt(card, "Reward", {{0.5f, 1.0f}, {0.0f, -130.0f}, {360.0f, 70.0f}, {0.5f, 1.0f}}, "", 60.0f, kAmber));
  kit.LabelAt(card, "Need", {{0.5f, 1.0f}, {0.0f, -205.0f}, {360.0f, 50.0f}, {0.5f, 1.0f}},
              "for " + Videos(StoreScreen::kVideos[static_cast<size_t>(slot)]), 32.0f, kMuted);
  script.watchvideoCount.push_back(
      &kit.LabelAt(card, "Progress", {{0.5f, 0.0f}, {0.0f, 140.0f}, {360.0f, 56.0f}, {0.5f, 0.0f}}, "", 42.0f, kWhite));
  Button& watch = kit.TextButton(card, "Watch", {{0.5f, 0.0f}, {0.0f, 68.0f}, {320.0f, 90.0f}}, "Watch", kGreen,
                                 kit.Icon(UiIcon::Play));
  const int number = slot + 1;
  watch.onClick.AddListener([&script, number] { script.ShowRewardedAd(number); });
  return watch;
}

}  // namespace

StoreScreen BuildStoreScreen(Kit& kit, GameObject& canvas, const Ref<Text>& cashtext) {
  StoreScreen s;
  GameObject& screen = kit.Screen(canvas, "StorePanel");
  s.screen = &screen;
  GameObject& card = kit.Card(screen, "Card", {1640.0f, 820.0f}, kAmber);
  kit.Title(card, "Coin Store", kAmber);
  kit.LabelAt(card, "About", {{0.5f, 1.0f}, {0.0f, -130.0f}, {1200.0f, 50.0f}, {0.5f, 1.0f}},
              "Watch videos to earn coins", 34.0f, kMuted);

  StoreScript& script = screen.AddComponent<StoreScript>();
  s.script = &script;
  script.numberOfvideo.assign(StoreScreen::kVideos.begin(), StoreScreen::kVideos.end());
  script.reward.assign(StoreScreen::kCoins.begin(), StoreScreen::kCoins.end());
  script.cashtext = cashtext;
  GameObject& balance = kit.Box(card, "Balance", {{0.0f, 1.0f}, {70.0f, -70.0f}, {300.0f, 76.0f}, {0.0f, 1.0f}});
  kit.Paint(balance, kit.Rounded(38), kGlass);
  kit.IconAt(balance, "Coin", {{0.0f, 0.5f}, {44.0f, 0.0f}, {56.0f, 56.0f}}, kit.Icon(UiIcon::Coin), kAmber);
  script.money = &kit.LabelAt(balance, "money", {{0.0f, 0.5f}, {90.0f, 0.0f}, {196.0f, 70.0f}, {0.0f, 0.5f}}, "0",
                              40.0f, kWhite, TextAnchor::MiddleLeft);

  // The window onto the strip; only one page shows at a time.
  GameObject& view = kit.Box(card, "View", {{0.5f, 0.5f}, {0.0f, -40.0f}, {kViewWidth, kViewHeight}});
  view.AddComponent<RectMask>();
  GameObject& strip = kit.Box(view, "Strip",
                              {{0.0f, 0.5f},
                               {StoreHandler::kFirstPageX, 0.0f},
                               {-StoreHandler::kFirstPageX + 2.0f * kPage, kViewHeight},
                               {0.0f, 0.5f}});
  s.strip = &strip;
  for (int slot = 0; slot < 6; ++slot) s.watch[static_cast<size_t>(slot)] = &Offer(kit, strip, slot, script);

  s.left = &kit.RoundButton(card, "Left", {{0.5f, 0.5f}, {-kViewWidth / 2.0f - 80.0f, -40.0f}, {110.0f, 110.0f}},
                            kit.Arrow(UiArrow::Left), kBlue);
  s.right = &kit.RoundButton(card, "Right", {{0.5f, 0.5f}, {kViewWidth / 2.0f + 80.0f, -40.0f}, {110.0f, 110.0f}},
                             kit.Arrow(UiArrow::Right), kBlue);
  s.left->interactable = false;  // the first page shows first
  StoreHandler& handler = screen.AddComponent<StoreHandler>();
  handler.left = s.left;
  handler.right = s.right;
  handler.storePannel = &strip;
  s.handler = &handler;

  s.close = &kit.TextButton(card, "Close", {{0.5f, 0.0f}, {0.0f, 70.0f}, {360.0f, 90.0f}}, "Close", kGrey);
  return s;
}

}  // namespace ks::hud
