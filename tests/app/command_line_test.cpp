/*
 * Feeds argument lists to ParseRunOptions and looks at which alternative of the returned variant
 * comes back. Accepted lists must give RunOptions, whose fields are then compared one by one,
 * while refused lists only have to give a UsageError, whatever its text. No game is started and
 * the tests share no state.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace ks {
namespace {

TEST(CommandLine, ReadsEveryRunOption) {
  auto parsed = ParseRunOptions(
      {"--headless", "--size", "800x600", "--data-dir", "d", "--scene", "CityDay", "--seed", "42", "--frames", "120"});
  ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
  const RunOptions& o = std::get<RunOptions>(parsed);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.dataDir, "d");
  EXPECT_EQ(o.scene, "CityDay");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.frames, 120);
  // An option that was not given stays empty instead of false, so the caller can tell no choice
  // from a choice.
  EXPECT_FALSE(o.fullscreen.has_value());
  // Parsed alone because --fullscreen and --screenshot are each refused together with --headless.
  // std::get throws on a UsageError, so a refusal fails the test here too.
  EXPECT_EQ(std::get<RunOptions>(ParseRunOptions({"--fullscreen"})).fullscreen, true);
  EXPECT_EQ(std::get<RunOptions>(ParseRunOptions({"--screenshot", "shot.png"})).screenshot, "shot.png");
}

TEST(CommandLine, ReadsADriveStart) {
  using Mode = DriveChoice::Mode;
  struct Case {
    std::string text;
    Mode mode;
    // The number after the colon, so mission:3 gives 3; modes written without a number give 0.
    int level;
  };
  for (const Case& c : std::vector<Case>{{"free", Mode::Free, 0},
                                         {"career", Mode::Career, 0},
                                         {"mission:3", Mode::Mission, 3},
                                         {"test:1", Mode::Test, 1}}) {
    auto parsed = ParseRunOptions({"--mode", c.text, "--vehicle", "7", "--report", "r.jsonl"});
    ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed)) << c.text;
    const RunOptions& o = std::get<RunOptions>(parsed);
    // Has to be an ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(o.drive.has_value());
    EXPECT_EQ(o.drive->mode, c.mode) << c.text;
    EXPECT_EQ(o.drive->level, c.level) << c.text;
    EXPECT_EQ(o.vehicle, 7);
    EXPECT_EQ(o.report, "r.jsonl");
  }
}

TEST(CommandLine, ReadsAnAutopilotRun) {
  const auto parsed = ParseRunOptions({"--headless", "--autopilot", "--trips", "3", "--mode", "career"});
  ASSERT_TRUE(std::holds_alternative<RunOptions>(parsed));
  const RunOptions& o = std::get<RunOptions>(parsed);
  EXPECT_TRUE(o.autopilot);
  EXPECT_EQ(o.trips, 3);
  // Without --trips the count stays empty, which differs from 0, a value the parser refuses.
  const auto endless = ParseRunOptions({"--autopilot"});
  ASSERT_TRUE(std::holds_alternative<RunOptions>(endless));
  EXPECT_FALSE(std::get<RunOptions>(endless).trips.has_value());
}

TEST(CommandLine, RefusesBadUsage) {
  // Numbers must use up their whole text, so 12x is not read as 12, nor 800x600x as 800x600.
  // Mission levels and trip counts start at 1, and --trips needs --autopilot beside it.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "12x"},
      {"--seed", "abc"},
      {"--size", "800"},
      {"--size", "0x0"},
      {"--size", "800x600x"},
      {"--data-dir"},
      {"--scene", ""},
      {"--what"},
      {"extra"},
      {"--headless", "--fullscreen"},
      {"--screenshot"},
      {"--headless", "--screenshot", "x.png"},
      {"--mode"},
      {"--mode", "racing"},
      {"--mode", "mission:"},
      {"--mode", "mission:0"},
      {"--mode", "test:x"},
      {"--vehicle", "-1"},
      {"--vehicle", "two"},
      {"--report"},
      {"--trips", "3"},
      {"--autopilot", "--trips"},
      {"--autopilot", "--trips", "0"},
      {"--autopilot", "--trips", "x"},
  };
  for (const auto& args : bad) {
    EXPECT_TRUE(std::holds_alternative<UsageError>(ParseRunOptions(args))) << ::testing::PrintToString(args);
  }
}

}  // namespace
}  // namespace ks
