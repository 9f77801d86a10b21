// A report line never claims what a crash can take back: the trip's credit is committed before
// its levelComplete line is written, so a kill the instant the line appears loses nothing.
#include <gtest/gtest.h>

#include "outside_view.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks::test {
namespace {

TEST(ReportCommit, AKillAtTheLevelCompleteLineLosesNoTrip) {
  if (kSanitizedBuild) GTEST_SKIP() << "whole trips of the program: played in the optimised build";
  TempDir dir;
  const std::string d = dir.path().string();
  for (int kill = 0; kill < 3; ++kill) {
    const std::filesystem::path report = dir / ("report-" + std::to_string(kill) + ".jsonl");
    const int before = IntKey(DumpPrefs(d), "CustomerDrop");
    RunningKerbside game({"--headless", "--autopilot", "--trips", "50", "--seed", std::to_string(11 + kill),
                          "--data-dir", d, "--report", report.string()});
    ASSERT_TRUE(PollUntil([&] { return ReportCount(report, "levelComplete") > 0; }, 180)) << "kill " << kill;
    EXPECT_EQ(game.Stop(SIGKILL).signal, SIGKILL);
    bool opens = false;
    const Dump after = DumpPrefs(d, &opens);
    EXPECT_TRUE(opens) << "kill " << kill;
    EXPECT_GE(IntKey(after, "CustomerDrop"), before + ReportCount(report, "levelComplete")) << "kill " << kill;
  }
}

}  // namespace
}  // namespace ks::test
