/*
 * Checks that vehicle tunings are read from JSON and that faulty input costs as little as
 * possible. Problems go to the Log passed in, and the caller still gets a complete VehicleTuning:
 * a bad field falls back alone, while an unreadable, malformed or oversized file gives the
 * defaults throughout. The shipped presets must load without a single log entry.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "packages/vehicle/vehicle_tuning.h"
#include "support/temp_dir.h"

namespace ks::vehicle {
namespace {

TEST(Tuning, EveryPresetReadsCleanlyAndDiffers) {
  std::vector<VehicleTuning> presets;
  // The checks below index the presets by this order: 0 city_cab, 1 van, 2 limousine, 3
  // sports_car.
  for (const char* name : {"city_cab", "van", "limousine", "sports_car"}) {
    Log log;
    presets.push_back(LoadVehicleTuning(std::string(KERBSIDE_VEHICLE_DATA) + "/" + name + ".json", log));
    // ADD_FAILURE does not stop the test, so one run reports the complaints about every preset.
    for (const auto& e : log.entries()) ADD_FAILURE() << name << ": " << e.text;
  }
  // The built-in default carries this name too, so a failed load would also pass here; it is the
  // empty log that shows the file was read.
  EXPECT_EQ(presets[0].name, "City cab");
  EXPECT_GT(presets[1].body.massKg, presets[0].body.massKg);
  EXPECT_EQ(presets[3].wheels.drive, DriveWheels::Rear);
  // The distance between the axles, from their positions along the car.
  EXPECT_GT(presets[2].wheels.frontAxleM - presets[2].wheels.rearAxleM, 4.0f);
}

struct BadCase {
  const char* text;
  const char* logLine;  // after "t.json"
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.text; }
};

class BadTuning : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadTuning, IsReportedWithFileAndFieldAndKeepsTheDefault) {
  Log log;
  VehicleTuning defaults;
  const VehicleTuning t = ParseVehicleTuning(GetParam().text, "t.json", log, defaults);
  // Appends the first log entry to a failure, guarding against an empty log, where indexing would
  // be invalid.
  EXPECT_TRUE(log.Contains(std::string("t.json") + GetParam().logLine))
      << (log.entries().empty() ? "" : log.entries()[0].text);
  // All three are compared in every row, so a row also catches a fault in one field that spoils
  // another.
  EXPECT_EQ(t.body.massKg, defaults.body.massKg);
  EXPECT_EQ(t.engine.torqueCurveNm, defaults.engine.torqueCurveNm);
  EXPECT_EQ(t.gearbox.ratios, defaults.gearbox.ratios);
}

// Some faults reject the whole text, others one field. 1e400 is too large for a double, so parsing
// itself fails and no range check is reached, whereas -4 parses and then falls outside 50 to
// 40000. The last row is an array like [1, 2, 3], but its depth is reported first.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTuning,
    ::testing::Values(
        BadCase{"{\"body\": {\"massKg\": \"heavy\"}}",
                ": field 'body.massKg' is not a number; using the built-in default"},
        BadCase{"{\"body\": {\"massKg\": -4}}",
                ": field 'body.massKg' is out of range (50 to 40000); using the built-in default"},
        BadCase{"{\"body\": {\"massKg\": 1e400}}", ": not a JSON object; using the built-in defaults"},
        BadCase{"{\"body\": {\"mass\": 1200}}", ": unknown field 'body.mass' ignored"},
        BadCase{"{\"turbo\": true}", ": unknown field 'turbo' ignored"},
        BadCase{"{\"engine\": {\"torqueCurveNm\": [[1000, 100], [900, 120]]}}",
                ": field 'engine.torqueCurveNm' has rpm values that do not rise; using the built-in default"},
        BadCase{"{\"gearbox\": {\"ratios\": [1.0, 2.0]}}",
                ": field 'gearbox.ratios' has ratios that do not fall from first gear up; using the built-in default"},
        BadCase{"{\"gearbox\": {\"upshiftRpm\": 9000}}",
                ": field 'gearbox.upshiftRpm' must lie above downshiftRpm and not above engine.redlineRpm; using the "
                "built-in default"},
        BadCase{"{\"wheels\": {\"drive\": \"sideways\"}}",
                ": field 'wheels.drive' is not \"front\", \"rear\" or \"all\"; using the built-in default"},
        BadCase{"[1, 2, 3]", ": not a JSON object; using the built-in defaults"},
        BadCase{"{\"body\": ", ": not a JSON object; using the built-in defaults"},
        BadCase{"[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]", ": nested too deeply; using the built-in defaults"}));

TEST(Tuning, GoodFieldsSurviveABadNeighbour) {
  Log log;
  const VehicleTuning t = ParseVehicleTuning(R"({"body": {"massKg": 2000, "dragAreaM2": "slippery"}})", "t.json", log);
  EXPECT_EQ(t.body.massKg, 2000.0f);
  EXPECT_EQ(t.body.dragAreaM2, VehicleTuning{}.body.dragAreaM2);
  // Exactly one entry: the good mass is taken silently, and only the bad drag area is reported.
  EXPECT_EQ(log.entries().size(), 1u);
}

TEST(Tuning, MissingAndOversizedFilesGiveTheDefaults) {
  test::TempDir dir;
  Log log;
  const VehicleTuning missing = LoadVehicleTuning(dir / "none.json", log);
  EXPECT_EQ(missing.name, "City cab");
  EXPECT_TRUE(log.Contains((dir / "none.json").string() + ": cannot be read; using the built-in defaults"));

  const auto big = dir / "big.json";
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // it is loaded. The text is valid JSON and the name alone fills the limit, so the quotes and
  // braces push it over: only the size can be the reason for refusal.
  std::ofstream(big) << "{\"name\": \"" << std::string(kMaxTuningBytes, 'x') << "\"}";
  // Drops the missing file's message, so the log holds only what the second load reports.
  log.Clear();
  EXPECT_EQ(LoadVehicleTuning(big, log).name, "City cab");
  EXPECT_TRUE(log.Contains(big.string() + ": larger than 65536 bytes; using the built-in defaults"));
}

}  // namespace
}  // namespace ks::vehicle
