// A file the store cannot write: values stay in memory, one error line is logged, and a retry
// after the fault is gone commits them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/prefs/prefs_test_files.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

enum class FaultKind { ReadOnlyDirectory, FileSizeLimit };

const char* Name(FaultKind kind) {
  return kind == FaultKind::ReadOnlyDirectory ? "ReadOnlyDirectory" : "FileSizeLimit";
}
void PrintTo(FaultKind kind, std::ostream* out) { *out << Name(kind); }

// Makes writes to the preferences file fail until Clear() (or destruction).
class StorageFault {
 public:
  StorageFault(FaultKind kind, std::filesystem::path dir, const std::filesystem::path& file)
      : kind_(kind), dir_(std::move(dir)), journal_(file.string() + "-journal") {}
  ~StorageFault() { Clear(); }

  void Inject() {
    if (kind_ == FaultKind::ReadOnlyDirectory) {
      ASSERT_EQ(::chmod(dir_.c_str(), 0555), 0);
      readOnly_ = true;
      if (WritesStillWork()) {
        // Running as root, permissions do not stop writes. The commit needs its journal, so a
        // directory standing where the journal goes stops it just the same.
        ::chmod(dir_.c_str(), 0755);
        readOnly_ = false;
        ASSERT_TRUE(std::filesystem::create_directory(journal_));
        blockedJournal_ = true;
      }
    } else {
      // Writes past the limit then fail with EFBIG instead of killing the process. They fail for
      // every regular file, this program's output included if it goes to a file; CTest reads it
      // through a pipe.
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &savedLimit_), 0);
      savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
      rlimit lowered = savedLimit_;
      lowered.rlim_cur = 0;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
      limited_ = true;
    }
  }

  void Clear() {
    if (readOnly_) ::chmod(dir_.c_str(), 0755);
    if (blockedJournal_) std::filesystem::remove(journal_);
    if (limited_) {
      ::setrlimit(RLIMIT_FSIZE, &savedLimit_);
      ::signal(SIGXFSZ, savedHandler_);
    }
    readOnly_ = blockedJournal_ = limited_ = false;
  }

 private:
  bool WritesStillWork() const {
    const std::filesystem::path probe = dir_ / "probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
  }

  FaultKind kind_;
  std::filesystem::path dir_;
  std::filesystem::path journal_;
  bool readOnly_ = false;
  bool blockedJournal_ = false;
  bool limited_ = false;
  rlimit savedLimit_{};
  sighandler_t savedHandler_ = SIG_DFL;
};

class PrefsFaultTest : public ::testing::TestWithParam<FaultKind> {
 protected:
  std::filesystem::path File() const { return dir_ / kPrefsFileName; }

  int SaveErrors() const {
    const std::string start = "Preferences could not be saved to " + File().string() + ": ";
    const std::string end = "; keeping them in memory and retrying";
    int count = 0;
    for (const LogEntry& entry : log_.entries()) {
      const std::string& t = entry.text;
      EXPECT_EQ(entry.level, LogLevel::Error) << t;
      if (t.starts_with(start) && t.ends_with(end) && t.size() > start.size() + end.size()) ++count;
    }
    EXPECT_EQ(count, static_cast<int>(log_.entries().size()));
    return count;
  }

  std::unique_ptr<PrefsStore> Reopen() {
    auto store = std::make_unique<PrefsStore>(otherLog_);
    EXPECT_TRUE(store->Open(File()));
    EXPECT_TRUE(otherLog_.entries().empty()) << otherLog_.entries().front().text;
    return store;
  }

  test::TempDir dir_;
  Log log_;
  Log otherLog_;
  StorageFault fault_{GetParam(), dir_.path(), File()};
};

TEST_P(PrefsFaultTest, FailedCommitKeepsValuesAndRetriesQuietly) {
  PrefsStore store(log_);
  ASSERT_TRUE(store.Open(File()));
  store.SetInt("a", 1);
  store.SetString("s", "old");
  ASSERT_TRUE(store.Save());

  fault_.Inject();
  store.SetInt("a", 2);
  store.SetString("s", "new");
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.dirty());
  EXPECT_FALSE(store.lastError().empty());
  EXPECT_EQ(store.GetInt("a"), 2);
  EXPECT_EQ(store.GetString("s"), "new");
  EXPECT_EQ(SaveErrors(), 1);

  store.Tick(2.5);  // a retry that fails again, silently
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(SaveErrors(), 1);

  fault_.Clear();
  store.Tick(1.0);  // the clock restarted at the last Save()
  EXPECT_TRUE(store.dirty());
  store.Tick(1.5);
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(store.lastError().empty());
  {
    const auto reopened = Reopen();
    EXPECT_EQ(reopened->GetInt("a"), 2);
    EXPECT_EQ(reopened->GetString("s"), "new");
  }
  EXPECT_FALSE(std::filesystem::exists(test::DamagedCopy(File(), 1)));

  // A success re-arms the report: the next fault is logged again.
  fault_.Inject();
  store.SetInt("a", 3);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(SaveErrors(), 2);
}

TEST_P(PrefsFaultTest, FileThatCannotBeCreatedIsRetried) {
  fault_.Inject();
  PrefsStore store(log_);
  EXPECT_FALSE(store.Open(File()));
  store.SetInt("a", 5);
  EXPECT_EQ(store.GetInt("a"), 5);
  EXPECT_FALSE(store.Save());
  store.Tick(2.0);
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(SaveErrors(), 1);

  fault_.Clear();
  store.Tick(2.0);
  EXPECT_FALSE(store.dirty());
  EXPECT_EQ(Reopen()->GetInt("a"), 5);
}

INSTANTIATE_TEST_SUITE_P(Faults, PrefsFaultTest,
                         ::testing::Values(FaultKind::ReadOnlyDirectory, FaultKind::FileSizeLimit),
                         [](const ::testing::TestParamInfo<FaultKind>& info) { return Name(info.param); });

// A file that exists but cannot be read at start is not an empty one: the run plays on in memory
// and never writes the file, even once it could, so a balance counted from nothing never lands
// over the player's. (Here its journal path is blocked, so SQLite cannot tell whether a commit
// was interrupted.)
TEST(PrefsUnreadableAtStartTest, TheRunPlaysDetachedAndNeverWritesTheFile) {
  test::TempDir dir;
  const std::filesystem::path file = dir / kPrefsFileName;
  {
    Log log;
    PrefsStore store(log);
    ASSERT_TRUE(store.Open(file));
    store.SetInt("Coins", 356);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = test::ReadBytes(file);
  const std::filesystem::path journal = file.string() + "-journal";
  ASSERT_TRUE(std::filesystem::create_directory(journal));

  Log log;
  PrefsStore store(log);
  EXPECT_FALSE(store.Open(file));
  EXPECT_TRUE(store.detached());
  ASSERT_EQ(log.entries().size(), 1u);
  const std::string& line = log.entries().front().text;
  EXPECT_EQ(log.entries().front().level, LogLevel::Error);
  EXPECT_TRUE(line.starts_with("Preferences in " + file.string() + " could not be read (")) << line;
  EXPECT_TRUE(line.ends_with("); this run's progress will not be saved")) << line;
  store.SetInt("Coins", 162);
  EXPECT_FALSE(store.Save());
  std::filesystem::remove(journal);
  store.Tick(kAutoCommitSeconds);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(store.dirty());
  EXPECT_EQ(log.entries().size(), 1u);
  EXPECT_EQ(test::ReadBytes(file), before);
  Log again;
  PrefsStore reopened(again);
  ASSERT_TRUE(reopened.Open(file));
  EXPECT_EQ(reopened.GetInt("Coins"), 356);
}

// Another program holding the file for a moment is waited for, not taken for a lost file.
TEST(PrefsUnreadableAtStartTest, AShortLockIsWaitedFor) {
  test::TempDir dir;
  const std::filesystem::path file = dir / kPrefsFileName;
  ASSERT_EQ(test::RawSql(file,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT "
                         "NULL) WITHOUT ROWID; INSERT INTO prefs VALUES('Coins', 1, 356)"),
            "");
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  std::thread release([holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  });
  Log log;
  PrefsStore store(log);
  EXPECT_TRUE(store.Open(file));
  release.join();
  sqlite3_close(holder);
  EXPECT_FALSE(store.detached());
  EXPECT_EQ(store.GetInt("Coins"), 356);
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
}  // namespace ks
