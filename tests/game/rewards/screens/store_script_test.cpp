#include "game/rewards/screens/store_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/progress/keys.h"
#include "rewards_fixture.h"

namespace ks {
namespace {

// The offers as the game's store has them.
const std::vector<int> kVideos{1, 2, 3, 5, 7, 10};
const std::vector<int> kCoins{100, 250, 400, 750, 1100, 1800};

struct StoreFixture : test::RewardsFixture {
  GameObject& screen = engine.CreateObject("StorePanel");
  StoreScript& store = MakeStore(screen);
  Text* money = nullptr;
  Text* cash = nullptr;

  StoreScript& MakeStore(GameObject& object) {
    object.SetActive(false);
    StoreScript& s = object.AddComponent<StoreScript>();
    s.numberOfvideo = kVideos;
    s.reward = kCoins;
    for (size_t i = 0; i < kVideos.size(); ++i) {
      s.watchvideoCount.push_back(&MakeLabel("Count" + std::to_string(i), &object));
      s.rewardText.push_back(&MakeLabel("Reward" + std::to_string(i), &object));
    }
    s.money = &MakeLabel("money", &object);
    s.cashtext = &MakeLabel("cashtext");
    return s;
  }
  std::string CountLabel(StoreScript& s, int slot) { return s.watchvideoCount[static_cast<size_t>(slot)]->text; }
  // Offer n's Watch button, and its video watched to the end.
  void WatchOffer(StoreScript& s, int n) {
    s.ShowRewardedAd(n);
    Watched(Data_GP::AdType);
  }
};

TEST_F(StoreFixture, EachSlotsButtonKeyAndLabelAreTheSameOffer) {
  // slot, the number its button passes, the key its count lives under, its opening label
  struct Row {
    int slot, number;
    const char* key;
    int stored;
    const char* label;
    const char* reward;
  };
  const Row rows[] = {{0, 1, "GetWatchVideo1", 0, "0 / 1", "100"},  {1, 2, "GetWatchVideo2", 1, "1 / 2", "250"},
                      {2, 3, "GetWatchVideo3", 2, "2 / 3", "400"},  {3, 4, "GetWatchVideo4", 4, "4 / 5", "750"},
                      {4, 5, "GetWatchVideo5", 3, "3 / 7", "1100"}, {5, 6, "GetWatchVideo6", 9, "9 / 10", "1800"}};
  for (const Row& r : rows) prefs.SetInt(r.key, r.stored);
  screen.SetActive(true);
  for (const Row& r : rows) {
    EXPECT_EQ(CountLabel(store, r.slot), r.label) << r.key;
    EXPECT_EQ(store.rewardText[static_cast<size_t>(r.slot)]->text, r.reward);
    EXPECT_EQ(keys::GetWatchVideo(r.number), r.key);
  }
  // A video on each button counts toward its own slot's key and label (and pays the one it
  // completes: 2 → 3 of 3, 4 → 5 of 5, 9 → 10 of 10).
  for (const Row& r : rows) {
    const int before = Coins();
    WatchOffer(store, r.number);
    const int after = r.stored + 1;
    const bool pays = after >= kVideos[static_cast<size_t>(r.slot)];
    EXPECT_EQ(prefs.GetInt(r.key), pays ? 0 : after) << r.key;
    EXPECT_EQ(Coins() - before, pays ? kCoins[static_cast<size_t>(r.slot)] : 0) << r.key;
    EXPECT_EQ(CountLabel(store, r.slot),
              std::to_string(pays ? 0 : after) + " / " + std::to_string(kVideos[static_cast<size_t>(r.slot)]));
  }
}

TEST_F(StoreFixture, TheThreeVideoOfferPaysOnceOnItsThirdVideo) {
  screen.SetActive(true);
  WatchOffer(store, 3);
  WatchOffer(store, 3);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(CountLabel(store, 2), "2 / 3");
  WatchOffer(store, 3);
  EXPECT_EQ(Coins(), 400);
  EXPECT_EQ(CountLabel(store, 2), "0 / 3");
  EXPECT_EQ(store.money->text, "400");
  EXPECT_EQ(store.cashtext->text, "400");
  EXPECT_EQ(prefs.GetInt(keys::GetWatchVideo(3)), 0);
  EXPECT_FALSE(prefs.store().dirty()) << "a payment is committed at once";
}

TEST_F(StoreFixture, ACountStoredAboveTheNeedPaysAtTheNextVideo) {
  prefs.SetInt(keys::GetWatchVideo(2), 9);
  screen.SetActive(true);
  WatchOffer(store, 2);
  EXPECT_EQ(Coins(), 250);
  EXPECT_EQ(CountLabel(store, 1), "0 / 2");
}

TEST_F(StoreFixture, DamagedCountsReadAsNone) {
  prefs.SetInt(keys::GetWatchVideo(1), -5);
  prefs.SetFloat(keys::GetWatchVideo(2), 1.5f);
  screen.SetActive(true);
  EXPECT_EQ(CountLabel(store, 0), "0 / 1");
  EXPECT_EQ(CountLabel(store, 1), "0 / 2");
  WatchOffer(store, 2);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(prefs.GetInt(keys::GetWatchVideo(2)), 1);
}

TEST_F(StoreFixture, AnOfferOutsideTheListPaysNothing) {
  screen.SetActive(true);
  for (int n : {0, 7, -1}) {
    WatchOffer(store, n);
    EXPECT_EQ(engine.log().Count("Store offer " + std::to_string(n) + " does not exist"), 1);
  }
  EXPECT_EQ(Coins(), 0);
  for (int n = 0; n <= 7; ++n) EXPECT_FALSE(prefs.HasKey(keys::GetWatchVideo(n))) << n;
}

TEST_F(StoreFixture, AReopenedStoreShowsTheBalanceOfNow) {
  screen.SetActive(true);
  EXPECT_EQ(store.money->text, "0");
  screen.SetActive(false);
  db.AddCoins(1234);
  prefs.SetInt(keys::GetWatchVideo(4), 3);
  screen.SetActive(true);
  EXPECT_EQ(store.money->text, "1234");
  EXPECT_EQ(CountLabel(store, 3), "3 / 5");
}

TEST_F(StoreFixture, EachStoreIsPaidInItsOwnLabels) {
  // The menu's store, then a drive's: a payment reaches the store that asked.
  screen.SetActive(true);
  GameObject& driveScreen = engine.CreateObject("Drive StorePanel");
  StoreScript& driveStore = MakeStore(driveScreen);
  driveScreen.SetActive(true);
  WatchOffer(driveStore, 1);
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(driveStore.money->text, "100");
  EXPECT_EQ(store.money->text, "0");
  WatchOffer(store, 1);
  EXPECT_EQ(store.money->text, "200");

  // The asking store gone, its payment finds no screen and pays nothing.
  driveStore.ShowRewardedAd(1);
  engine.Destroy(driveScreen);
  engine.Step(1.0 / 60.0);
  Watched(6);
  EXPECT_EQ(Coins(), 200);
  EXPECT_EQ(engine.log().Count("Reward not paid: no live screen for kind 6"), 1);
}

}  // namespace
}  // namespace ks
