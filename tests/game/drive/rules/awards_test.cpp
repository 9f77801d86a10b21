// XP, earnings and the drop-off achievements by their cases.
#include "game/drive/rules/awards.h"

#include <gtest/gtest.h>

namespace ks::rules {
namespace {

TEST(Awards, ATripsXpIsDrawnFromOneHundredUpToItsDistance) {
  const DrawRange range = XpAwardRange(150);
  EXPECT_EQ(range.min, 100);
  EXPECT_EQ(range.max, 150);  // exclusive: 100 … 149
  EXPECT_EQ(XpAwardRange(100).max, 100);
}

TEST(Awards, XpIsDeductedOnlyWhenThatMuchIsThere) {
  struct Case {
    int xp, a;
    std::optional<int> left;
  };
  const Case cases[] = {{500, 50, 450}, {50, 50, 0}, {49, 50, std::nullopt}, {0, 50, std::nullopt}, {7, 0, 7}};
  for (const Case& c : cases) EXPECT_EQ(XpAfterDeduction(c.xp, c.a), c.left) << c.xp << " - " << c.a;
  EXPECT_EQ(kTrafficContactXp, 50);
}

TEST(Awards, EachTripCountsAThousandTowardsTheEarningsAchievementAtFiveThousand) {
  int earnings = 0;
  for (int trip = 1; trip <= 6; ++trip) {
    earnings = EarningsAfterTrip(earnings);
    EXPECT_EQ(earnings, trip * 1000);
    EXPECT_EQ(EarningsAchievementReached(earnings), trip >= 5) << "trip " << trip;
  }
  EXPECT_EQ(kEarningsAchievement, 5);
}

TEST(Awards, TheTenthAndFifteenthDropOffsMakeTheirAchievementsAvailable) {
  for (int drops = 0; drops <= 20; ++drops) {
    const std::optional<int> achievement = DropAchievement(drops);
    if (drops == 10)
      EXPECT_EQ(achievement, 0);
    else if (drops == 15)
      EXPECT_EQ(achievement, 4);
    else
      EXPECT_FALSE(achievement) << drops;
  }
}

TEST(Awards, ADoubleRewardPaysTwiceTheFare) {
  EXPECT_EQ(DoubleRewardCoins(225), 450);
  EXPECT_EQ(DoubleRewardCoins(0), 0);
}

}  // namespace
}  // namespace ks::rules
