// The stations' prices and the taxi's wear by their cases.
#include "game/drive/rules/condition_prices.h"

#include <gtest/gtest.h>

namespace ks::rules {
namespace {

TEST(ConditionPrices, RefuellingCostsTwentyOneLessTwentyTimesTheFuel) {
  struct Case {
    float fuel;
    int price;
  };
  const Case cases[] = {{0.0f, 21}, {0.5f, 11}, {0.98f, 1}, {0.25f, 16}, {0.01f, 20}, {1.0f, 1}};
  for (const Case& c : cases) EXPECT_EQ(RefuelPrice(c.fuel), c.price) << c.fuel;
}

TEST(ConditionPrices, ARepairCostsTwentyForAnyDamage) {
  struct Case {
    float damage;
    int price;
  };
  const Case cases[] = {{0.05f, 20}, {0.35f, 20}, {1.0f, 20}, {0.0f, 21}};
  for (const Case& c : cases) EXPECT_EQ(RepairPrice(c.damage), c.price) << c.damage;
}

TEST(ConditionPrices, ATankAtNinetyNineHundredthsIsFull) {
  EXPECT_TRUE(TankFull(1.0f));
  EXPECT_TRUE(TankFull(0.99f));
  EXPECT_FALSE(TankFull(0.985f));
  EXPECT_FALSE(TankFull(0.0f));
}

TEST(ConditionPrices, EachCrashAddsFiveHundredthsUpToAWriteOff) {
  float damage = 0.0f;
  int crashes = 0;
  while (!WrittenOff(damage) && crashes < 100) {
    damage = DamageAfterCrash(damage);
    ++crashes;
  }
  EXPECT_EQ(crashes, 20);  // twenty crashes take an intact taxi to full damage
  EXPECT_EQ(DamageAfterCrash(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(DamageAfterCrash(0.35f), 0.4f);
  EXPECT_FALSE(WrittenOff(0.95f));
}

}  // namespace
}  // namespace ks::rules
