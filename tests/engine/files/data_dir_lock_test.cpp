/*
 * Tests that a data directory has one holder at a time and that ownership ends with the lock
 * object or with its process. The tests take the lock, then try again from this process to learn
 * whether it is free. Refusals are checked for a reason that names the path.
 */
#include "engine/files/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/temp_dir.h"

extern char** environ;

namespace ks {
namespace {

std::string HeldText(const std::filesystem::path& dir) {
  return "another Kerbside is already running with the data directory " + dir.string();
}

// A successful probe lets go again at once, because the temporary optional dies with the return
// statement.
bool CanAcquire(const std::filesystem::path& dir) {
  std::string reason;
  return DataDirLock::TryAcquire(dir, &reason).has_value();
}

TEST(DataDirLockTest, SecondAcquireIsRefusedUntilTheHolderIsGone) {
  test::TempDir dir;
  std::string reason;
  std::optional<DataDirLock> first = DataDirLock::TryAcquire(dir.path(), &reason);
  ASSERT_TRUE(first) << reason;

  EXPECT_FALSE(DataDirLock::TryAcquire(dir.path(), &reason));
  EXPECT_EQ(reason, HeldText(dir.path()));

  // Moving the lock must hand it over, not drop it.
  DataDirLock moved = std::move(*first);
  // Destroys the moved-from object, which must not release what moved now holds.
  first.reset();
  EXPECT_FALSE(CanAcquire(dir.path()));

  { DataDirLock gone = std::move(moved); }
  EXPECT_TRUE(CanAcquire(dir.path()));
}

TEST(DataDirLockTest, KilledHolderReleasesIt) {
  test::TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string reason;
    std::optional<DataDirLock> lock = DataDirLock::TryAcquire(dir.path(), &reason);
    const char held = lock ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    // Never returns into the test runner, so only the kill can end the child and no destructor
    // runs.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char held = 0;
  // Blocks until the child has reported, so the parent cannot try for the lock first.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(held, 'y');

  std::string reason;
  EXPECT_FALSE(DataDirLock::TryAcquire(dir.path(), &reason));
  EXPECT_EQ(reason, HeldText(dir.path()));

  ::kill(child, SIGKILL);
  // kill only sends the signal; waiting makes sure the child has ended before the next probe.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  EXPECT_TRUE(CanAcquire(dir.path()));
}

// The game starts other programs (a browser through xdg-open); they must not keep the lock once
// the game has let go of it.
TEST(DataDirLockTest, StartedProgramsDoNotInheritIt) {
  test::TempDir dir;
  std::optional<DataDirLock> lock = DataDirLock::TryAcquire(dir.path(), nullptr);
  ASSERT_TRUE(lock);
  char sleepName[] = "sleep";
  char seconds[] = "60";
  char* argv[] = {sleepName, seconds, nullptr};
  pid_t sleeper = 0;
  ASSERT_EQ(::posix_spawnp(&sleeper, "sleep", nullptr, nullptr, argv, environ), 0);

  // The sleeper is still running here, so anything it had inherited would keep the directory
  // locked.
  lock.reset();
  EXPECT_TRUE(CanAcquire(dir.path()));

  ::kill(sleeper, SIGKILL);
  ::waitpid(sleeper, nullptr, 0);
}

TEST(DataDirLockTest, MissingDirectoryGivesAReason) {
  test::TempDir dir;
  std::string reason;
  EXPECT_FALSE(DataDirLock::TryAcquire(dir / "missing", &reason));
  EXPECT_NE(reason.find((dir / "missing" / kDataDirLockFileName).string()), std::string::npos) << reason;
}

}  // namespace
}  // namespace ks
