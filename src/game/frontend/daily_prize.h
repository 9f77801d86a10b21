#pragma once
// What each day of the daily-reward calendar pays: coins, or vehicles unlocked.
#include <vector>

namespace ks {

class DatabaseManager;

struct DailyPrize {
  int coins = 0;
  std::vector<int> vehicles;  // vehicle indices unlocked
};

// Days 1–7; any other day gives nothing.
DailyPrize PrizeForDay(int day);
// Pays it through the progress store.
void PayPrize(const DailyPrize& prize, DatabaseManager& store);

}  // namespace ks
