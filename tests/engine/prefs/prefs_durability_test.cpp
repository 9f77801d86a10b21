// A game killed at any moment, a commit half done included, leaves every key holding the value
// of one whole commit: the last one it finished, or the one it was in the middle of.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/prefs/prefs_test_files.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

constexpr int kKeys = 40;
constexpr int kKills = 8;

std::string Text(int round) { return "round " + std::to_string(round); }

// Every round writes all keys (three types) with the round number and commits; after each
// commit the round is reported on `report`. Runs until killed.
[[noreturn]] void WriteRoundsForever(const std::filesystem::path& file, int report) {
  Log log;
  PrefsStore store(log);
  if (!store.Open(file)) ::_exit(3);
  for (int round = store.GetInt("round");;) {
    ++round;
    for (int i = 0; i < kKeys; ++i) {
      const std::string n = std::to_string(i);
      store.SetInt("int" + n, round);
      store.SetFloat("float" + n, static_cast<float>(round) + 0.5f);
      store.SetString("string" + n, Text(round));
    }
    store.SetInt("round", round);
    // Nothing here should make a commit fail; if one does, stopping shows it to the test.
    if (!store.Save()) ::_exit(4);
    if (::write(report, &round, sizeof round) != sizeof round) ::_exit(5);
  }
}

// The last round the child reported before it died, or -1 if none.
int LastReported(int report) {
  int last = -1;
  int round = 0;
  ssize_t got;
  while ((got = ::read(report, &round, sizeof round)) == sizeof round || (got < 0 && errno == EINTR)) {
    if (got == sizeof round) last = round;
  }
  return last;
}

TEST(PrefsDurabilityTest, KilledWriterLeavesOldOrNewValuesNeverDamage) {
  test::TempDir dir;
  const std::filesystem::path file = dir / kPrefsFileName;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 20000);

  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      WriteRoundsForever(file, report[1]);
    }
    ::close(report[1]);
    // Wait for one finished commit, so the kill lands among later ones.
    int first = 0;
    ASSERT_EQ(::read(report[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
    const int reported = std::max(first, LastReported(report[0]));
    ::close(report[0]);

    Log log;
    PrefsStore store(log);
    ASSERT_TRUE(store.Open(file));
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().text;
    EXPECT_FALSE(std::filesystem::exists(test::DamagedCopy(file, 1)));
    const int round = store.GetInt("round");
    EXPECT_TRUE(round == reported || round == reported + 1)
        << "file holds round " << round << ", last reported " << reported;
    for (int i = 0; i < kKeys; ++i) {
      const std::string n = std::to_string(i);
      ASSERT_EQ(store.GetInt("int" + n), round) << n;
      ASSERT_EQ(store.GetFloat("float" + n), static_cast<float>(round) + 0.5f) << n;
      ASSERT_EQ(store.GetString("string" + n), Text(round)) << n;
    }
  }
}

}  // namespace
}  // namespace ks
