#include "game/rewards/screens/achievements_manager.h"

#include <gtest/gtest.h>

#include "game/progress/keys.h"
#include "rewards_fixture.h"

namespace ks {
namespace {

constexpr int kRewards[] = {500, 300, 1000, 600, 800, 1500, 2000};

struct AchievementsFixture : test::RewardsFixture {
  GameObject& menuPanel = engine.CreateObject("mainPanel");
  GameObject& badge = engine.CreateObject("Badge", &menuPanel);
  GameObject& panelObject = engine.CreateObject("AchievementsPanel");
  AchievementsManager& panel = MakePanel();

  AchievementsManager& MakePanel() {
    panelObject.SetActive(false);
    AchievementsManager& m = panelObject.AddComponent<AchievementsManager>();
    for (int n = 0; n < AchievementsManager::kCount; ++n) {
      Achievements row;
      row.claimButton = &engine.CreateObject("Claim" + std::to_string(n), &panelObject);
      row.claimedImage = &engine.CreateObject("Claimed" + std::to_string(n), &panelObject);
      row.reward = kRewards[n];
      row.progressText = &MakeLabel("Progress" + std::to_string(n), &panelObject);
      m.achievements.push_back(row);
    }
    m.achievements[0].counter = std::string(keys::CustomerDrop);
    m.achievements[0].goal = 10;
    m.achievements[1].counter = std::string(keys::GameTime);
    m.achievements[1].unit = 60;
    m.achievements[1].goal = 10;
    m.notification = &badge;
    badge.SetActive(false);  // as the menu is built
    menuPanel.AddComponent<AchievementsBadge>().panel = &m;
    return m;
  }
  bool ButtonShown(int n) { return panel.achievements[static_cast<size_t>(n)].claimButton->activeSelf(); }
  bool StampShown(int n) { return panel.achievements[static_cast<size_t>(n)].claimedImage->activeSelf(); }
  void Earn(int n, int value = 1) { prefs.SetInt(keys::AchievementAvailable(n), value); }
  void ShowMenu() {
    menuPanel.SetActive(false);
    menuPanel.SetActive(true);
  }
};

TEST_F(AchievementsFixture, AFreshInstallShowsNothingToClaim) {
  panelObject.SetActive(true);
  for (int n = 0; n < 7; ++n) {
    EXPECT_FALSE(ButtonShown(n)) << n;
    EXPECT_FALSE(StampShown(n)) << n;
  }
  EXPECT_FALSE(badge.activeSelf());
  EXPECT_EQ(panel.achievements[0].progressText->text, "0 / 10");
}

TEST_F(AchievementsFixture, ClaimingPaysOnceAndTheBadgeFollowsWhatIsLeft) {
  prefs.SetInt(keys::CustomerDrop, 7);
  prefs.SetInt(keys::GameTime, 250);
  Earn(0);
  Earn(5);
  ShowMenu();  // the main panel shows: the badge is lit without the panel being opened
  EXPECT_TRUE(badge.activeSelf());
  panelObject.SetActive(true);
  EXPECT_TRUE(ButtonShown(0));
  EXPECT_TRUE(ButtonShown(5));
  EXPECT_FALSE(ButtonShown(1));
  EXPECT_EQ(panel.achievements[0].progressText->text, "10 / 10");
  EXPECT_EQ(panel.achievements[1].progressText->text, "4 / 10");

  panel.ClaimAchievement(0);
  EXPECT_EQ(Coins(), 500);
  EXPECT_TRUE(StampShown(0));
  EXPECT_FALSE(ButtonShown(0));
  EXPECT_TRUE(badge.activeSelf()) << "5 is still claimable";
  EXPECT_EQ(prefs.GetInt(keys::AchievementClaimed(0)), 1);
  EXPECT_EQ(prefs.GetInt(keys::AchievementAvailable(0)), 0);
  EXPECT_FALSE(prefs.store().dirty()) << "a claim is committed at once";

  panel.ClaimAchievement(0);  // a double press, or a stale binding
  EXPECT_EQ(Coins(), 500);

  panel.ClaimAchievement(5);
  EXPECT_EQ(Coins(), 2000);
  EXPECT_FALSE(badge.activeSelf());
}

TEST_F(AchievementsFixture, OnlyAnEarnedUnclaimedAchievementInTheListPays) {
  Earn(2, 2);  // a stored value other than 1 is not earned
  Earn(3);
  prefs.SetInt(keys::AchievementClaimed(3), 1);  // claimed already: the earning was stale
  panelObject.SetActive(true);
  EXPECT_FALSE(ButtonShown(2));
  EXPECT_FALSE(ButtonShown(3));
  EXPECT_TRUE(StampShown(3));
  EXPECT_FALSE(badge.activeSelf());
  for (int i : {2, 3, -1, 7, 100}) panel.ClaimAchievement(i);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(prefs.HasKey(keys::AchievementClaimed(2)));
}

}  // namespace
}  // namespace ks
