#include "game/frontend/daily_prize.h"

#include "game/progress/database_manager.h"

namespace ks {

DailyPrize PrizeForDay(int day) {
  switch (day) {
    case 1:
      return {1000, {}};
    case 2:
      return {3000, {}};
    case 3:
      return {0, {3}};
    case 4:
      return {5000, {}};
    case 5:
      return {0, {5, 6}};
    case 6:
      return {10000, {}};
    case 7:
      return {0, {9}};
    default:
      return {};
  }
}

void PayPrize(const DailyPrize& prize, DatabaseManager& store) {
  if (prize.coins > 0) store.AddCoins(prize.coins);  // the store saturates at the largest balance
  for (int v : prize.vehicles) store.SetVehicleUnlocked(v);
}

}  // namespace ks
