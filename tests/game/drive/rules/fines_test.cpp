// The fines by their cases: what each costs, that no fine takes the balance below 0, and who
// pays which.
#include "game/drive/rules/fines.h"

#include <gtest/gtest.h>

namespace ks::rules {
namespace {

TEST(Fines, CostTheirCoinsUnderTheirReportedReasons) {
  struct Case {
    Offence offence;
    int coins;
    const char* reason;
  };
  const Case cases[] = {
      {Offence::RedLight, 20, "red light"},
      {Offence::Speeding, 20, "speeding"},
      {Offence::Crash, 10, "crash"},
  };
  for (const Case& c : cases) {
    const Fine fine = FineFor(c.offence);
    EXPECT_EQ(fine.coins, c.coins) << c.reason;
    EXPECT_EQ(fine.reason, c.reason);
  }
}

TEST(Fines, NeverTakeTheBalanceBelowZero) {
  struct Case {
    int fine, balance, taken;
  };
  const Case cases[] = {
      {20, 500, 20}, {20, 20, 20}, {10, 5, 5}, {10, 0, 0}, {20, -7, 0}, {0, 100, 0}, {-5, 100, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CoinsTaken(c.fine, c.balance), c.taken) << c.fine << " of " << c.balance;
}

TEST(Fines, ARedLightCostsOnlyWithAPassengerWhoMindsThem) {
  const RideWishes none, minds{.redLights = true}, calm{.calmRide = true}, both{true, true};
  EXPECT_FALSE(RedLightFined(nullptr));  // no one aboard
  EXPECT_FALSE(RedLightFined(&none));
  EXPECT_TRUE(RedLightFined(&minds));
  EXPECT_FALSE(RedLightFined(&calm));
  EXPECT_TRUE(RedLightFined(&both));
}

TEST(Fines, SpeedingCostsOnlyWithAPassengerWhoWantsACalmRideAtSeventyOrMore) {
  const RideWishes none, calm{.calmRide = true}, redLights{.redLights = true};
  struct Case {
    const RideWishes* aboard;
    float kmh;
    bool coolingDown, fined;
  };
  const Case cases[] = {
      {&calm, 70.0f, false, true},     {&calm, 120.0f, false, true},  {&calm, 69.9f, false, false},
      {&calm, 90.0f, true, false},     {&none, 150.0f, false, false}, {&redLights, 150.0f, false, false},
      {nullptr, 150.0f, false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SpeedingFined(c.aboard, c.kmh, c.coolingDown), c.fined)
        << c.kmh << " km/h, cooling down " << c.coolingDown << ", calm " << (c.aboard && c.aboard->calmRide);
}

TEST(Fines, ACollisionAboveFiveKmhIsACrashAndCrashesCostOnlyInTheCareer) {
  EXPECT_FALSE(IsCrash(0.0f));
  EXPECT_FALSE(IsCrash(5.0f));
  EXPECT_TRUE(IsCrash(5.01f));
  EXPECT_TRUE(IsCrash(60.0f));
  EXPECT_TRUE(CrashesCost(NewGameMode::CareerMode));
  EXPECT_FALSE(CrashesCost(NewGameMode::FreeMode));
}

}  // namespace
}  // namespace ks::rules
