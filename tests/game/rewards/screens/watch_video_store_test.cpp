#include "game/rewards/screens/watch_video_store.h"

#include <gtest/gtest.h>

#include <array>

#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "rewards_fixture.h"

namespace ks {
namespace {

struct TierFixture : test::RewardsFixture {
  GameObject& panel = engine.CreateObject("WatchVideoStore");
  std::array<Text*, 6> labels{};
  WatchVideoStore& tiers = MakeTiers();

  WatchVideoStore& MakeTiers() {
    panel.SetActive(false);
    WatchVideoStore& t = panel.AddComponent<WatchVideoStore>();
    Ref<Text>* fields[] = {&t.watchVideo1, &t.watchVideo2, &t.watchVideo3,
                           &t.watchVideo4, &t.watchVideo5, &t.watchVideo10};
    for (size_t i = 0; i < 6; ++i) {
      labels[i] = &MakeLabel("Tier" + std::to_string(i), &panel);
      *fields[i] = labels[i];
    }
    return t;
  }
  // A tier's Watch button and its video watched to the end, paid as kind 7.
  void WatchTier(int tier) {
    tiers.WatchVideoAd(tier);
    tiers.ShowRewardedAd();
    EXPECT_EQ(Data_GP::AdType.get(), WatchVideoStore::kRewardKind);
    Data_GP::RewardedAdWatched();
  }
};

TEST_F(TierFixture, LabelsShowEachTiersCountWithoutSpaces) {
  prefs.SetInt(keys::WatchVideo(3), 2);
  prefs.SetInt(keys::WatchVideo(10), -4);
  panel.SetActive(true);
  const char* expected[] = {"0/1", "0/2", "2/3", "0/4", "0/5", "0/10"};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(labels[i]->text, expected[i]);
  EXPECT_EQ(WatchVideoStore::wV3.get(), 2);
}

TEST_F(TierFixture, EachTierPaysItsCoinsOnceItHasItsVideos) {
  panel.SetActive(true);
  for (const WatchVideoStore::Tier& tier : WatchVideoStore::kTiers) {
    const int before = Coins();
    for (int v = 1; v < tier.videos; ++v) WatchTier(tier.videos);
    EXPECT_EQ(Coins(), before) << tier.videos;
    WatchTier(tier.videos);
    EXPECT_EQ(Coins() - before, tier.coins) << tier.videos;
    EXPECT_EQ(prefs.GetInt(keys::WatchVideo(tier.videos)), 0);
  }
  EXPECT_EQ(labels[5]->text, "0/10");
  EXPECT_FALSE(prefs.store().dirty());
}

TEST_F(TierFixture, TierTensTenthVideoPays5000) {
  prefs.SetInt(keys::WatchVideo(10), 9);
  panel.SetActive(true);
  EXPECT_EQ(labels[5]->text, "9/10");
  WatchTier(10);
  EXPECT_EQ(Coins(), 5000);
  EXPECT_EQ(labels[5]->text, "0/10");
}

TEST_F(TierFixture, AnUnknownTierKeepsTheSelectedOne) {
  panel.SetActive(true);
  tiers.WatchVideoAd(4);
  for (int a : {7, 0, -1, 6, 11}) tiers.WatchVideoAd(a);
  EXPECT_EQ(GameConstants::watchVideoAdCount.get(), 4);
  Watched(7);
  EXPECT_EQ(labels[3]->text, "1/4");
}

TEST_F(TierFixture, ACountStoredAboveTheNeedPays) {
  prefs.SetInt(keys::WatchVideo(2), 6);
  panel.SetActive(true);
  WatchTier(2);
  EXPECT_EQ(Coins(), 150);
}

TEST_F(TierFixture, WithoutAMenuTheCoinsArePaidAndOneLineSaysSo) {
  panel.SetActive(true);
  WatchTier(1);
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(engine.log().Count("No main menu in the scene: the coin labels stay as they were"), 1);
}

}  // namespace
}  // namespace ks
