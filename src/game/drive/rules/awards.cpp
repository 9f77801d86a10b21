#include "game/drive/rules/awards.h"

namespace ks::rules {

DrawRange XpAwardRange(int tripDistance) { return {kXpAwardFrom, tripDistance}; }

std::optional<int> XpAfterDeduction(int xp, int a) {
  if (xp < a) return std::nullopt;
  return xp - a;
}

int EarningsAfterTrip(int earnings) { return earnings + kEarningsPerTrip; }

bool EarningsAchievementReached(int earnings) { return earnings >= kEarningsAchievementAt; }

std::optional<int> DropAchievement(int drops) {
  if (drops == 10) return 0;
  if (drops == 15) return 4;
  return std::nullopt;
}

int DoubleRewardCoins(int fare) { return 2 * fare; }

}  // namespace ks::rules
