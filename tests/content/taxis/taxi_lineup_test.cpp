/*
 * Checks the table of taxis against itself and against the tuning presets it names. Each preset
 * name is turned into a tuning through VehiclePreset, with a fresh Log beside it to show whether
 * reading it raised a complaint. The tests need no engine and share no objects. Several checks
 * rely on fixed places in the table (0, 6, 9 and 11), so reordering the taxis means revisiting
 * them.
 */
#include "content/taxis/taxi_lineup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/vehicles/vehicle_presets.h"
#include "engine/core/log.h"

namespace ks {
namespace {

TEST(TaxiLineup, PricesStartFreeAndRiseThroughToTheVipCars) {
  const auto& lineup = TaxiLineup();
  EXPECT_EQ(lineup[0].price, 0);
  for (size_t i = 1; i < lineup.size(); ++i) EXPECT_GT(lineup[i].price, lineup[i - 1].price) << "taxi " << i;
  for (size_t i = 0; i < lineup.size(); ++i) EXPECT_EQ(lineup[i].vip, i >= 6u) << "taxi " << i;
  // Prices rise strictly, so these two ends bound the whole VIP range: entry 6 is its cheapest and
  // entry 11 its dearest.
  EXPECT_GE(lineup[6].price, 9000);
  EXPECT_LE(lineup[11].price, 25000);
}

TEST(TaxiLineup, EveryTaxiHasItsOwnNameAndAPresetThatReadsClean) {
  std::set<std::string_view> names, presets;
  const auto known = VehiclePresetNames();
  for (const TaxiInfo& t : TaxiLineup()) {
    names.insert(t.displayName);
    presets.insert(t.preset);
    EXPECT_NE(std::find(known.begin(), known.end(), t.preset), known.end()) << t.preset;
    Log log;
    VehiclePreset(t.preset, log);
    // The message after << is built only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.entries().empty()) << t.preset << ": " << log.entries().front().text;
  }
  EXPECT_EQ(names.size(), TaxiLineup().size());
  EXPECT_EQ(presets.size(), TaxiLineup().size());  // no two taxis drive alike
}

// The bar's figures come from the tunings, so they must agree with them and with each other.
TEST(TaxiLineup, SpecsTellTheTruthAboutTheTuning) {
  for (const TaxiInfo& t : TaxiLineup()) {
    SCOPED_TRACE(std::string(t.displayName));
    Log log;
    const vehicle::VehicleTuning tuning = VehiclePreset(t.preset, log);
    // Adding 0.5 before the cast rounds to the nearest kilogram: 1499.6 gives 1500.
    EXPECT_EQ(t.specs.Weight, static_cast<int>(tuning.body.massKg + 0.5f));
    // The margin of 1 lets HP be rounded either way: a Power of 100 gives 134.1, so 134 and 135
    // both pass.
    EXPECT_NEAR(static_cast<float>(t.specs.HP), t.specs.Power * 1.341f, 1.0f);
    EXPECT_GT(t.specs.Power, 50.0f);
    EXPECT_LT(t.specs.Power, 400.0f);
    for (const std::string& text : t.specTexts) EXPECT_FALSE(text.empty());
    EXPECT_EQ(t.specTexts[0], t.specs.VehicleType);
    EXPECT_EQ(t.specTexts[1], "HP " + std::to_string(t.specs.HP));
    EXPECT_EQ(t.specTexts[4], "Weight " + std::to_string(t.specs.Weight) + " kg");
    const size_t gears = tuning.gearbox.ratios.size();
    const std::string box = gears == 1 ? "Single-speed" : std::to_string(gears) + "-speed";
    EXPECT_NE(t.specs.TransmissionType.find(box), std::string::npos) << t.specs.TransmissionType;
  }
  // The flagship limousine outguns the starter hatchback.
  EXPECT_GT(TaxiAt(11).specs.HP, TaxiAt(0).specs.HP * 2);
  EXPECT_EQ(TaxiAt(9).specs.TransmissionType, "Single-speed, rear drive");
}

TEST(TaxiLineup, AnIndexOutsideTheRankGivesTheStarterCab) {
  EXPECT_FALSE(IsTaxiIndex(-1));
  EXPECT_FALSE(IsTaxiIndex(kTaxiCount));
  EXPECT_TRUE(IsTaxiIndex(11));
  // Comparing addresses shows that the fallback is the table's own first entry and not a copy.
  EXPECT_EQ(&TaxiAt(12), &TaxiAt(0));
  EXPECT_EQ(&TaxiAt(-3), &TaxiAt(0));
}

}  // namespace
}  // namespace ks
