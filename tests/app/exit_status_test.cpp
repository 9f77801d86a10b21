// How a run ends, as a script sees it: the exit status tells a finished run from an interrupted
// one and from one whose progress was lost, and headless runs say why on standard error.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/kerbside_process.h"
#include "support/temp_dir.h"

namespace ks::test {
namespace {

bool WaitForFile(const std::filesystem::path& file) {
  for (int i = 0; i < 1000; ++i) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string Dump(const std::string& dir) { return RunKerbside({"prefs", "dump", "--data-dir", dir}).out; }

TEST(ExitStatus, HeadlessRunsEchoWarningsAndErrorsButNotInfo) {
  TempDir dir;
  std::ofstream(dir / "prefs.db") << "not a database, and longer than a header would be: " << std::string(600, 'x');
  const KerbsideResult r = RunKerbside({"--headless", "--frames", "30", "--data-dir", dir.path().string()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: Preferences file " + (dir / "prefs.db").string() + " was damaged"), std::string::npos)
      << r.err;
  std::istringstream lines(r.err);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) << line;
}

TEST(ExitStatus, AFinalSaveThatFailsExitsOneWithTheReason) {
  TempDir dir;
  const std::string d = dir.path().string();
  ASSERT_EQ(RunKerbside({"--headless", "--frames", "10", "--data-dir", d}).status, 0);
  const std::string before = Dump(d);
  // Choosing the free mode writes "Mode"; a one-byte file-size limit stands for a full disk.
  const KerbsideResult full =
      RunKerbside({"--headless", "--frames", "10", "--mode", "free", "--data-dir", d}, {.fileSize = 1});
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_NE(full.err.find("error: Preferences could not be saved to " + d + "/prefs.db"), std::string::npos)
      << full.err;
  EXPECT_NE(full.err.find("kerbside: progress could not be saved to " + d + "/prefs.db: "), std::string::npos)
      << full.err;
  EXPECT_EQ(Dump(d), before);
  // With room again the same run saves and ends well.
  EXPECT_EQ(RunKerbside({"--headless", "--frames", "10", "--mode", "free", "--data-dir", d}).status, 0);
  EXPECT_EQ(RunKerbside({"prefs", "get", "Mode", "--data-dir", d}).out, "0\n");
}

// A failure names the file and what was being done with it.
TEST(ExitStatus, ADataDirectoryThatIsNoneIsNamed) {
  const KerbsideResult r = RunKerbside({"--headless", "--frames", "1", "--data-dir", "/dev/null"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kerbside: cannot use the data directory /dev/null: Not a directory\n");
}

TEST(ExitStatus, AStopSignalQuitsCleanlyWithOneHundredTwentyEightPlusItsNumber) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    TempDir dir;
    const std::string d = dir.path().string();
    RunningKerbside game({"--headless", "--autopilot", "--trips", "50", "--data-dir", d});
    ASSERT_TRUE(WaitForFile(dir / "prefs.db"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const KerbsideResult r = game.Stop(sig);
    EXPECT_EQ(r.status, 128 + sig) << "signal " << sig;
    // The quit path committed the first-start settings, and the lock is free again.
    EXPECT_EQ(RunKerbside({"prefs", "get", "CF1", "--data-dir", d}).out, "1\n") << "signal " << sig;
    EXPECT_EQ(RunKerbside({"--headless", "--frames", "1", "--data-dir", d}).status, 0) << "signal " << sig;
  }
}

}  // namespace
}  // namespace ks::test
