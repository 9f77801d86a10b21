// A damaged preferences file is set aside with one warning and the game starts fresh.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"
#include "engine/prefs/prefs_test_files.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

using test::DamagedCopy;
using test::RawSql;
using test::ReadBytes;
using test::WriteBytes;

class PrefsDamageTest : public ::testing::Test {
 public:  // the damage table's functions use these
  std::filesystem::path File() const { return dir_ / kPrefsFileName; }

  // A real file written by the store, big enough to span several pages.
  void WriteRealFile(int keys = 3) {
    Log log;
    PrefsStore store(log);
    ASSERT_TRUE(store.Open(File()));
    for (int i = 0; i < keys; ++i) {
      store.SetInt("int" + std::to_string(i), i);
      // With 200 keys these strings alone take 20,000 bytes, more than four pages of 4096. The
      // default of 3 keys is enough for cases that change a single row.
      store.SetString("string" + std::to_string(i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store.Save());
  }

  // Everything above Info counts, so an error would upset the expected number too. The pointers
  // lead into the log's entries: use them before the log grows or goes away.
  std::vector<const LogEntry*> Warnings(const Log& log) const {
    std::vector<const LogEntry*> lines;
    for (const LogEntry& entry : log.entries()) {
      if (entry.level != LogLevel::Info) lines.push_back(&entry);
    }
    return lines;
  }

  // Opens the damaged file and checks that it went aside as copy `n`, byte for byte, with one
  // warning naming both paths, that the fresh file starts with the `salvaged` keys that still
  // read cleanly (kAny: however many the damage left, each with the value WriteRealFile gave it),
  // and that it works.
  static constexpr int kAny = -1;
  void ExpectSetAsideAs(int n, int salvaged = 0) {
    const std::string damaged = ReadBytes(File());
    Log log;
    {
      PrefsStore store(log);
      ASSERT_TRUE(store.Open(File()));
      const std::vector<PrefEntry> kept = store.Entries();
      if (salvaged != kAny) {
        EXPECT_EQ(static_cast<int>(kept.size()), salvaged);
      }
      for (const PrefEntry& entry : kept) {
        const int i = std::stoi(entry.key.substr(entry.key.find_first_of("0123456789")));
        if (entry.key.starts_with("int"))
          EXPECT_EQ(entry.intValue, i) << entry.key;
        else
          EXPECT_EQ(entry.stringValue, std::string(100, static_cast<char>('a' + i % 26))) << entry.key;
      }
      const auto warnings = Warnings(log);
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0]->level, LogLevel::Warning);
      EXPECT_NE(warnings[0]->text.find(File().string() + " "), std::string::npos) << warnings[0]->text;
      EXPECT_NE(warnings[0]->text.find(DamagedCopy(File(), n).string()), std::string::npos) << warnings[0]->text;
      EXPECT_EQ(ReadBytes(DamagedCopy(File(), n)), damaged);
      EXPECT_NE(warnings[0]->text.find("starting fresh with the " + std::to_string(kept.size()) + " keys"),
                std::string::npos)
          << warnings[0]->text;
      // The saved keys are in the fresh file at once.
      Log peek;
      PrefsStore fresh(peek);
      ASSERT_TRUE(fresh.Open(File()));
      EXPECT_EQ(fresh.Entries().size(), kept.size());
      EXPECT_FALSE(std::filesystem::exists(DamagedCopy(File(), n + 1)));

      store.SetInt("fresh", 1);
      ASSERT_TRUE(store.Save());
    }
    Log again;
    PrefsStore reopened(again);
    ASSERT_TRUE(reopened.Open(File()));
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_TRUE(Warnings(again).empty());
  }

  test::TempDir dir_;
};

TEST_F(PrefsDamageTest, DamagedFilesAreSetAsideAndReplaced) {
  const struct {
    const char* what;
    std::function<void(PrefsDamageTest&)> damage;
    int salvaged;  // keys that still read cleanly
  } cases[] = {
      {"garbage bytes",
       [](PrefsDamageTest& t) {
         std::string bytes;
         for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>(i * 7919 % 251));
         WriteBytes(t.File(), bytes);
       },
       0},
      {"a truncated database",
       [](PrefsDamageTest& t) {
         t.WriteRealFile(200);
         const std::string bytes = ReadBytes(t.File());
         WriteBytes(t.File(), bytes.substr(0, bytes.size() / 2));
       },
       kAny},
      {"a page overwritten",
       [](PrefsDamageTest& t) {
         t.WriteRealFile(200);
         std::string bytes = ReadBytes(t.File());
         ASSERT_GT(bytes.size(), 4u * 4096);
         bytes.replace(2 * 4096, 4096, std::string(4096, '\x5a'));
         WriteBytes(t.File(), bytes);
       },
       kAny},
      {"another program's tables",
       [](PrefsDamageTest& t) { ASSERT_EQ(RawSql(t.File(), "CREATE TABLE scores(name TEXT, points INTEGER)"), ""); },
       0},
      {"a prefs table of another shape",
       [](PrefsDamageTest& t) {
         ASSERT_EQ(
             RawSql(t.File(), "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a', 1)"), "");
       },
       0},
      {"an extra table beside ours",
       [](PrefsDamageTest& t) {
         t.WriteRealFile();
         ASSERT_EQ(RawSql(t.File(), "CREATE TABLE extra(x)"), "");
       },
       6},
      {"an unknown type tag",
       [](PrefsDamageTest& t) {
         t.WriteRealFile();
         ASSERT_EQ(RawSql(t.File(), "UPDATE prefs SET type = 7 WHERE key = 'int1'"), "");
       },
       5},
      {"an int stored as text",
       [](PrefsDamageTest& t) {
         t.WriteRealFile();
         ASSERT_EQ(RawSql(t.File(), "UPDATE prefs SET value = '12' WHERE key = 'int1'"), "");
       },
       5},
      {"a string stored as a number",
       [](PrefsDamageTest& t) {
         t.WriteRealFile();
         ASSERT_EQ(RawSql(t.File(), "UPDATE prefs SET value = 12 WHERE key = 'string1'"), "");
       },
       5},
      {"an int beyond 32 bits",
       [](PrefsDamageTest& t) {
         t.WriteRealFile();
         ASSERT_EQ(RawSql(t.File(), "UPDATE prefs SET value = 4294967296 WHERE key = 'int1'"), "");
       },
       5},
      {"a float beyond float range",
       [](PrefsDamageTest& t) {
         t.WriteRealFile();
         ASSERT_EQ(RawSql(t.File(), "UPDATE prefs SET type = 2, value = 1e300 WHERE key = 'int1'"), "");
       },
       5},
      {"an empty key",
       [](PrefsDamageTest& t) {
         t.WriteRealFile();
         ASSERT_EQ(RawSql(t.File(), "UPDATE prefs SET key = '' WHERE key = 'int1'"), "");
       },
       5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    c.damage(*this);
    ExpectSetAsideAs(1, c.salvaged);
  }
}

// One zeroed page in the middle of a big file costs the rows on it, not the player's coins and
// every other key: the rows on both sides of it are read from either end of the key order.
TEST_F(PrefsDamageTest, OneDamagedPageCostsOnlyItsRows) {
  WriteRealFile(206);
  {
    Log log;
    PrefsStore store(log);
    ASSERT_TRUE(store.Open(File()));
    store.SetInt("Coins", 356);
    store.SetInt("CustomerDrop", 12);
    ASSERT_TRUE(store.Save());
    ASSERT_EQ(store.Entries().size(), 414u);
  }
  std::string bytes = ReadBytes(File());
  ASSERT_GT(bytes.size(), 5u * 4096);
  bytes.replace(3 * 4096, 4096, std::string(4096, '\0'));
  WriteBytes(File(), bytes);

  Log log;
  PrefsStore store(log);
  ASSERT_TRUE(store.Open(File()));
  EXPECT_EQ(store.GetInt("Coins"), 356);
  EXPECT_EQ(store.GetInt("CustomerDrop"), 12);
  const size_t kept = store.Entries().size();
  EXPECT_GT(kept, 300u);
  EXPECT_LT(kept, 414u);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].text.find("starting fresh with the " + std::to_string(kept) + " keys that read cleanly"),
            std::string::npos)
      << log.entries()[0].text;
  EXPECT_EQ(ReadBytes(DamagedCopy(File(), 1)), bytes);
}

// Something other than a file where the preferences go: a pipe would block the first read for
// ever, a device would feed it zeros. Each is moved aside like a damaged file.
TEST_F(PrefsDamageTest, WhatIsNotARegularFileIsSetAside) {
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"a directory", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
      {"a FIFO", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
      {"a symlink to /dev/zero",
       [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directories(dir_.path());
    c.make(File());
    Log log;
    PrefsStore store(log);
    ASSERT_TRUE(store.Open(File()));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_NE(log.entries()[0].text.find("(it is not a regular file)"), std::string::npos) << log.entries()[0].text;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(DamagedCopy(File(), 1))));
    store.SetInt("fresh", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File())));
  }
}

TEST_F(PrefsDamageTest, EarlierDamagedCopiesAreKept) {
  // Number 1 is taken beforehand, so the two damaged files that follow must become 2 and 3.
  WriteBytes(DamagedCopy(File(), 1), "kept from an earlier run");
  WriteBytes(File(), "not a database, second time");
  ExpectSetAsideAs(2);
  WriteBytes(File(), "not a database, third time");
  ExpectSetAsideAs(3);
  EXPECT_EQ(ReadBytes(DamagedCopy(File(), 1)), "kept from an earlier run");
}

// Damage that appears while the game runs: memory holds every value, so a fresh file gets all
// of them, not only the keys changed since the last commit.
TEST_F(PrefsDamageTest, FileDamagedWhileRunningIsReplacedWithEveryValue) {
  Log log;
  PrefsStore store(log);
  ASSERT_TRUE(store.Open(File()));
  store.SetInt("old", 1);
  ASSERT_TRUE(store.Save());

  // Overwrites the file at its full length, header included, behind the back of the open store.
  WriteBytes(File(), std::string(ReadBytes(File()).size(), '\x33'));
  store.SetInt("new", 2);
  // Only "new" has changed since the last commit, yet the save must succeed and write "old" as
  // well.
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(std::filesystem::exists(DamagedCopy(File(), 1)));
  // The healthy opening and the first save log nothing; the single entry belongs to the
  // replacement.
  EXPECT_EQ(log.entries().size(), 1u);

  Log again;
  PrefsStore reopened(again);
  ASSERT_TRUE(reopened.Open(File()));
  EXPECT_EQ(reopened.GetInt("old"), 1);
  EXPECT_EQ(reopened.GetInt("new"), 2);
}

}  // namespace
}  // namespace ks
