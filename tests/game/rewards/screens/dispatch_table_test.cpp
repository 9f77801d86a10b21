// Every kind of reward through the one dispatcher, with the store and the tiers as the game has
// them and stand-ins for the screens of other folders (which pay what their screens pay).
#include <gtest/gtest.h>

#include <array>

#include "engine/ui/ui_system.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/progress/game_constants.h"
#include "game/rewards/screens/store_script.h"
#include "game/rewards/screens/watch_video_store.h"
#include "rewards_fixture.h"

namespace ks {
namespace {

constexpr double kFrame = 1.0 / 60.0;

struct DispatchTable : test::RewardsFixture {
  std::array<int, 9> calls{};  // callbacks run, by kind
  StoreScript& store = engine.CreateObject("StorePanel").AddComponent<StoreScript>();
  WatchVideoStore& tiers = engine.CreateObject("WatchVideoStore").AddComponent<WatchVideoStore>();

  void SetUp() override {
    Data_GP::SetRewardHandler(2, [this] { ++calls[2], db.AddCoins(300); });
    Data_GP::SetRewardHandler(3, [this] { ++calls[3]; });
    Data_GP::SetRewardHandler(4, [this] { ++calls[4]; });
    Data_GP::SetRewardHandler(5, [this] { ++calls[5], db.AddCoins(2 * 70); });
    store.numberOfvideo = {1};
    store.reward = {100};
    store.CurrentVideoNo = 1;
    Data_GP::SetRewardHandler(6, [this] { ++calls[6], store.WatchStatus(); });
    GameConstants::watchVideoAdCount = 1;
  }
};

TEST_F(DispatchTable, EachKindRunsItsCallbackAndPaysItsCoins) {
  struct Row {
    int kind;
    bool runs;
    int coins;
  };
  const Row rows[] = {{-1, false, 0}, {0, false, 0},  {1, false, 0},  {2, true, 300}, {3, true, 0},
                      {4, true, 0},   {5, true, 140}, {6, true, 100}, {7, false, 50}, {8, false, 0}};
  for (const Row& r : rows) {
    const int before = Coins();
    const std::array<int, 9> was = calls;
    Watched(r.kind);
    EXPECT_EQ(Coins() - before, r.coins) << "kind " << r.kind;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(calls[k], was[k] + (k == r.kind && r.runs ? 1 : 0)) << r.kind << " " << k;
  }
  EXPECT_EQ(prefs.GetInt("WatchVideo1"), 0);
  EXPECT_EQ(prefs.GetInt("GetWatchVideo1"), 0);
}

TEST_F(DispatchTable, AKindWhoseScreenIsGonePaysNothing) {
  engine.Destroy(tiers.gameObject());
  engine.Step(kFrame);
  Watched(7);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(engine.log().Count("Reward not paid: no live screen for kind 7"), 1);
}

struct ThroughTheVideo : DispatchTable {
  UiSystem& ui = InstallUi(engine);
  RewardedAdsController& video = engine.CreateObject("RewardedAdsController").AddComponent<RewardedAdsController>();
  void RunRealSeconds(double seconds) {
    const double until = engine.time().unscaledTime + seconds;
    while (engine.time().unscaledTime + 1e-9 < until) engine.Step(kFrame);
  }
};

TEST_F(ThroughTheVideo, ATierIsPaidEndToEndOnALaterFrame) {
  tiers.WatchVideoAd(2);
  tiers.ShowRewardedAd();
  tiers.WatchVideoAd(2);
  tiers.ShowRewardedAd();  // asked again while the card is up: ignored
  EXPECT_EQ(prefs.GetInt("WatchVideo2"), 0) << "nothing is paid within the request";
  RunRealSeconds(RewardedAdsController::kVideoSeconds + 0.1);
  EXPECT_EQ(prefs.GetInt("WatchVideo2"), 1);
  tiers.ShowRewardedAd();
  RunRealSeconds(RewardedAdsController::kVideoSeconds + 0.1);
  EXPECT_EQ(Coins(), 150);
  EXPECT_EQ(engine.log().Count("Toast: Reward hase added"), 2);
}

TEST_F(ThroughTheVideo, TheKindSetJustAfterTheRequestIsTheOnePaid) {
  // As the repair and the refuel do: ask, then set the kind.
  Data_GP::AdType = 2;
  RewardedAdsController::ShowRewardedAd();
  Data_GP::AdType = 3;
  RunRealSeconds(RewardedAdsController::kVideoSeconds + 0.1);
  EXPECT_EQ(calls[3], 1);
  EXPECT_EQ(calls[2], 0);
}

TEST_F(ThroughTheVideo, ASkippedVideoPaysNothing) {
  tiers.WatchVideoAd(1);
  tiers.ShowRewardedAd();
  RunRealSeconds(1.0);
  video.Skip();
  RunRealSeconds(RewardedAdsController::kVideoSeconds);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(prefs.GetInt("WatchVideo1"), 0);
}

}  // namespace
}  // namespace ks
