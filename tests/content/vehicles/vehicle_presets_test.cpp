#include "content/vehicles/vehicle_presets.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace ks {
namespace {

TEST(VehiclePresets, EveryPresetReadsCleanAndTheyDiffer) {
  Log log;
  std::vector<vehicle::VehicleTuning> all;
  for (std::string_view name : VehiclePresetNames()) all.push_back(VehiclePreset(name, log));
  EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;  // no field fell back to a default
  ASSERT_EQ(all.size(), 12u);
  // A van is heavier than a cab, a sports car lighter than a limousine.
  EXPECT_GT(all[1].body.massKg, all[0].body.massKg);
  EXPECT_LT(all[3].body.massKg, all[2].body.massKg);
  EXPECT_EQ(all[0].name, "City cab");
}

TEST(VehiclePresets, UnknownNameGivesTheCityCabWithALogLine) {
  Log log;
  const vehicle::VehicleTuning t = VehiclePreset("hovercraft", log);
  EXPECT_EQ(t.name, vehicle::VehicleTuning{}.name);
  EXPECT_TRUE(log.Contains("vehicle: no tuning preset named hovercraft; using the city cab"));
}

}  // namespace
}  // namespace ks
