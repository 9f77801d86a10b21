#pragma once
// What a completed trip earns besides its fare, and what touching traffic costs. A trip's XP is
// drawn from 100 up to its distance (exclusive); XP is deducted only when that much is there.
// Each trip counts 1000 towards the earnings achievement (available at 5000); the 10th and the
// 15th drop-off make achievements 0 and 4 available. A double reward pays twice the fare.
#include <optional>

namespace ks::rules {

inline constexpr int kXpAwardFrom = 100;
inline constexpr int kEarningsPerTrip = 1000;
inline constexpr int kEarningsAchievement = 5;
inline constexpr int kEarningsAchievementAt = 5000;
inline constexpr int kTrafficContactXp = 50;  // deducted for touching traffic

// Integers from `min` up to `max` (exclusive), for the drive's random generator to draw from.
struct DrawRange {
  int min, max;
};

DrawRange XpAwardRange(int tripDistance);

// The XP left after deducting `a` from `xp`; none when there is too little to deduct.
std::optional<int> XpAfterDeduction(int xp, int a);

int EarningsAfterTrip(int earnings);
bool EarningsAchievementReached(int earnings);

// The achievement that the `drops`-th completed drop-off makes available, if any.
std::optional<int> DropAchievement(int drops);

int DoubleRewardCoins(int fare);

}  // namespace ks::rules
