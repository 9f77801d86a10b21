// The headless autopilot killed at random moments, and the instant a trip is reported, again and
// again on one data directory: nothing committed is ever lost or damaged. 50 kills here;
// KERBSIDE_KILLS asks for more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "outside_view.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks::test {
namespace {

int KillCount() {
  const char* asked = std::getenv("KERBSIDE_KILLS");
  return asked && std::atoi(asked) > 0 ? std::atoi(asked) : 50;
}

// Files a kill must never leave behind once the store has opened again: set-aside copies (the
// file was never damaged) and temporaries of a write cut short. (SQLite may keep a journal that
// is no longer hot; its next commit reuses it.)
std::vector<std::string> Leftovers(const std::filesystem::path& dir) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") != std::string::npos || name.find(".tmp") != std::string::npos)
      found.push_back(entry.path().string());
  }
  return found;
}

TEST(KillLoop, KillsAtAnyMomentLoseNothingCommitted) {
  if (kSanitizedBuild) GTEST_SKIP() << "whole trips of the program: played in the optimised build";
  TempDir dir;
  const std::string d = dir.path().string();
  const std::filesystem::path report = dir / "report.jsonl";
  std::mt19937 random(27);
  Dump last;
  int trips = 0, atTheLine = 0;
  const int kills = KillCount();
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    std::filesystem::remove(report);
    RunningKerbside game({"--headless", "--autopilot", "--trips", "1000", "--seed", std::to_string(kill), "--data-dir",
                          d, "--report", report.string()});
    if (kill % 5 == 4) {
      // The instant a trip is reported: its credit must already be on disk.
      atTheLine += PollUntil([&] { return ReportCount(report, "levelComplete") > 0; }, 300);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(random() % 1500));
    }
    game.Stop(SIGKILL);

    bool opens = false;
    const Dump now = DumpPrefs(d, &opens);
    ASSERT_TRUE(opens);
    for (const auto& [key, was] : last) {
      const auto it = now.find(key);
      ASSERT_NE(it, now.end()) << key << " was lost";
      EXPECT_EQ(it->second.type, was.type) << key;
    }
    const int reported = ReportCount(report, "levelComplete");
    trips += reported;
    EXPECT_GE(IntKey(now, "CustomerDrop"), IntKey(last, "CustomerDrop") + reported) << "a reported trip was lost";
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().extension() == ".dat") {
        EXPECT_EQ(RunKerbside({"record", "show", entry.path().string()}).status, 0) << entry.path();
      }
    }
    last = now;
  }
  EXPECT_GE(IntKey(last, "CustomerDrop"), trips);
  std::printf("kill loop: %d kills, %d of them at a levelComplete line; %d trips reported, CustomerDrop %d\n", kills,
              atTheLine, trips, IntKey(last, "CustomerDrop"));
}

// A stop signal while the first scene loads is still a clean quit with 128 + its number.
TEST(KillLoop, SignalsAtLoadQuitCleanly) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    TempDir dir;
    const std::string d = dir.path().string();
    RunningKerbside game({"--headless", "--autopilot", "--trips", "5", "--data-dir", d});
    ASSERT_TRUE(PollUntil([&] { return std::filesystem::exists(dir / "prefs.db"); }, 20));
    const KerbsideResult r = game.Stop(sig);
    EXPECT_EQ(r.status, 128 + sig) << "signal " << sig;
    bool opens = false;
    DumpPrefs(d, &opens);
    EXPECT_TRUE(opens) << "signal " << sig << ": the lock was released";
  }
}

}  // namespace
}  // namespace ks::test
