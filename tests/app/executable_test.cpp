// The real executable, run as players and scripts run it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "support/kerbside_process.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

using test::KerbsideResult;
using test::RunKerbside;
using test::RunningKerbside;

using Result = KerbsideResult;

TEST(Executable, HelpVersionAndUsageErrors) {
  Result help = RunKerbside({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("kerbside prefs dump|get KEY|set KEY int|float|string VALUE|reset [--data-dir DIR]"),
            std::string::npos);
  Result version = RunKerbside({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("kerbside ", 0), 0u);
  Result bad = RunKerbside({"--frames", "x"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("usage:"), std::string::npos);
}

TEST(Executable, HeadlessRunWritesFirstStartSettingsAndPrefsRoundTrip) {
  test::TempDir dir;
  const std::string d = dir.path().string();
  EXPECT_EQ(RunKerbside({"--headless", "--frames", "120", "--data-dir", d}).status, 0);
  // Each command is a new process, so these values can only have come from the data directory. The
  // whole dump is compared, including its order and the tabs between name, type and value.
  EXPECT_EQ(RunKerbside({"prefs", "dump", "--data-dir", d}).out,
            "CF1\tint\t1\nTilitVal\tfloat\t1\nsound\tfloat\t0.5\n");
  EXPECT_EQ(RunKerbside({"prefs", "set", "Coins", "int", "5", "--data-dir", d}).status, 0);
  EXPECT_EQ(RunKerbside({"prefs", "get", "Coins", "--data-dir", d}).out, "5\n");
}

TEST(Executable, UnknownSceneFailsWithOneLine) {
  test::TempDir dir;
  Result r = RunKerbside({"--headless", "--frames", "1", "--scene", "Atlantis", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kerbside: there is no scene named Atlantis\n");
}

// A drive started from the command line respects what the player owns and has bought.
TEST(Executable, DriveStartsOnlyWhatThePlayerMayStart) {
  test::TempDir dir;
  const std::string d = dir.path().string();
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const std::vector<Case> refused = {
      {{"--mode", "career"}, "the career mode has not been bought"},
      {{"--mode", "free", "--vehicle", "3"}, "vehicle 3 is not owned"},
      {{"--mode", "free", "--vehicle", "12"}, "there is no vehicle 12 (0 … 11)"},
      {{"--mode", "mission:1"}, "the missions have not been bought"},
  };
  for (const Case& c : refused) {
    std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", d};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Result r = RunKerbside(args);
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_EQ(r.err.rfind("kerbside: " + c.reason + "\nusage:", 0), 0u) << r.err;
  }
  RunKerbside({"prefs", "set", "UnlockedMissionMode", "int", "1", "--data-dir", d});
  Result locked = RunKerbside({"--headless", "--frames", "1", "--data-dir", d, "--mode", "mission:2"});
  EXPECT_EQ(locked.status, 2);
  EXPECT_EQ(locked.err.rfind("kerbside: mission 2 is not unlocked yet", 0), 0u) << locked.err;

  RunKerbside({"prefs", "set", "Vehicle3", "int", "1", "--data-dir", d});
  RunKerbside({"prefs", "set", "UnlockedCareerMode", "int", "1", "--data-dir", d});
  const std::string report = (dir.path() / "report.jsonl").string();
  Result ok = RunKerbside(
      {"--headless", "--frames", "30", "--data-dir", d, "--mode", "career", "--vehicle", "3", "--report", report});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(RunKerbside({"prefs", "get", "CurrentVehicle", "--data-dir", d}).out, "3\n");
  EXPECT_EQ(RunKerbside({"prefs", "get", "Mode", "--data-dir", d}).out, "1\n");
  EXPECT_EQ(access(report.c_str(), F_OK), 0);
}

// A game left running with no frame limit, stopped by a signal like a desktop session would.
struct RunningGame : RunningKerbside {
  explicit RunningGame(const std::string& dataDir) : RunningKerbside({"--headless", "--data-dir", dataDir}) {}
};

bool WaitForFile(const std::string& path) {
  // Polls every 10 ms, up to 500 times, so it gives up after about five seconds.
  for (int i = 0; i < 500; ++i) {
    if (access(path.c_str(), F_OK) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(Executable, SecondInstanceIsRefusedAndSigtermQuitsCleanly) {
  test::TempDir dir;
  const std::string d = dir.path().string();
  RunningGame game(d);
  ASSERT_TRUE(WaitForFile(d + "/prefs.db"));
  Result second = RunKerbside({"--headless", "--frames", "1", "--data-dir", d});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
  Result prefsWrite = RunKerbside({"prefs", "set", "Coins", "int", "9", "--data-dir", d});
  EXPECT_EQ(prefsWrite.status, 1);
  // A stop signal quits cleanly but says the run was cut short: 128 + SIGTERM.
  EXPECT_EQ(game.Stop(SIGTERM).status, 128 + SIGTERM);
  // The quit path committed the first-start settings, and the lock is free again.
  EXPECT_EQ(RunKerbside({"prefs", "get", "CF1", "--data-dir", d}).out, "1\n");
}

TEST(Executable, KilledGameNeverBlocksTheNextStart) {
  test::TempDir dir;
  const std::string d = dir.path().string();
  RunningGame game(d);
  ASSERT_TRUE(WaitForFile(d + "/prefs.db"));
  // SIGKILL cannot be caught, so no quit code runs and the next start has to cope with whatever
  // was left on disk.
  game.Stop(SIGKILL);
  EXPECT_EQ(RunKerbside({"--headless", "--frames", "1", "--data-dir", d}).status, 0);
}

}  // namespace
}  // namespace ks
