#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/files/data_dir_lock.h"
#include "engine/prefs/prefs_store.h"
#include "engine/prefs/prefs_test_files.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// The two streams are kept apart so that a test can demand silence on one while checking the
// other.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// GoogleTest builds a new fixture for each test, so tests don't see each other's files, while
// commands within one test build on what earlier ones stored.
class PrefsCommandTest : public ::testing::Test {
 protected:
  // Runs `kerbside prefs WORDS --data-dir <the test's directory>`.
  Outcome Command(std::vector<std::string> words) {
    words.push_back("--data-dir");
    words.push_back(dir_.path().string());
    return CommandRaw(words);
  }

  Outcome CommandRaw(const std::vector<std::string>& words) {
    std::ostringstream out, err;
    const int status = RunPrefsCommand(words, out, err);
    return {status, out.str(), err.str()};
  }

  // Bypasses the command. The check is an EXPECT because ASSERT returns without a value and would
  // not compile in a function that returns a vector.
  std::vector<PrefEntry> Stored() {
    Log log;
    PrefsStore store(log);
    EXPECT_TRUE(store.Open(dir_ / kPrefsFileName));
    return store.Entries();
  }

  test::TempDir dir_;
};

TEST_F(PrefsCommandTest, SetStoresTypedValuesThatGetPrints) {
  // The type word decides what is stored, not the look of the value: "12" stays a string when
  // asked for as one. Floats print in their shortest form, so "1e10" comes back as "1e+10".
  const struct {
    const char* type;
    const char* value;
    PrefType stored;
    const char* printed;
  } cases[] = {
      {"int", "42", PrefType::Int, "42"},
      {"int", "-2147483648", PrefType::Int, "-2147483648"},
      {"float", "0.5", PrefType::Float, "0.5"},
      {"float", "1", PrefType::Float, "1"},
      {"float", "0.1", PrefType::Float, "0.1"},
      {"float", "1e10", PrefType::Float, "1e+10"},
      {"string", "hello world", PrefType::String, "hello world"},
      {"string", "12", PrefType::String, "12"},
      {"string", "", PrefType::String, ""},
  };
  // Every case sets the same key, so each one must replace both the value and the type left by the
  // case before it. That is why one entry is expected throughout.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.value);
    const Outcome set = Command({"set", "key", c.type, c.value});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(set.err, "");

    const Outcome get = Command({"get", "key"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, std::string(c.printed) + "\n");
    EXPECT_EQ(get.err, "");

    const std::vector<PrefEntry> stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].type, c.stored);
  }
}

TEST_F(PrefsCommandTest, DumpListsEveryKeySortedWithItsType) {
  for (const std::vector<std::string>& set : std::vector<std::vector<std::string>>{{"set", "b", "float", "0.5"},
                                                                                   {"set", "a", "int", "3"},
                                                                                   {"set", "c", "string", "x y"},
                                                                                   {"set", "B", "int", "1"}}) {
    ASSERT_EQ(Command(set).status, 0);
  }
  const Outcome dump = Command({"dump"});
  EXPECT_EQ(dump.status, 0);
  // Keys sort by character code, not alphabetically: 'B' is 66 and 'a' is 97, so B comes first.
  // Tabs part key, type and value, which lets a value hold spaces.
  EXPECT_EQ(dump.out, "B\tint\t1\na\tint\t3\nb\tfloat\t0.5\nc\tstring\tx y\n");
  EXPECT_EQ(dump.err, "");
}

TEST_F(PrefsCommandTest, ResetDeletesEveryKey) {
  ASSERT_EQ(Command({"set", "a", "int", "1"}).status, 0);
  ASSERT_EQ(Command({"set", "b", "string", "x"}).status, 0);
  const Outcome reset = Command({"reset"});
  EXPECT_EQ(reset.status, 0) << reset.err;
  EXPECT_EQ(Command({"dump"}).out, "");
  EXPECT_TRUE(Stored().empty());

  // A missing key is a failure, not bad usage: status 1, and no usage text.
  const Outcome get = Command({"get", "a"});
  EXPECT_EQ(get.status, 1);
  EXPECT_EQ(get.out, "");
  EXPECT_EQ(get.err, "kerbside: no preference named a\n");
}

TEST_F(PrefsCommandTest, DataDirMayStandAnywhere) {
  const std::string d = dir_.path().string();
  // The option may even split the words of a command: in the last row the value 3 comes after the
  // directory.
  const std::vector<std::vector<std::string>> runs = {
      {"--data-dir", d, "set", "k", "int", "1"},
      {"set", "--data-dir", d, "k", "int", "2"},
      {"set", "k", "int", "--data-dir", d, "3"},
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    ASSERT_EQ(CommandRaw(runs[i]).status, 0) << i;
    // Run i stores i + 1, so a value left by an earlier run can't pass for this one.
    EXPECT_EQ(CommandRaw({"get", "k", "--data-dir", d}).out, std::to_string(i + 1) + "\n");
  }
}

TEST_F(PrefsCommandTest, BadUsageExitsTwoWithTheUsageAndTouchesNothing) {
  const std::string d = dir_.path().string();
  const std::vector<std::vector<std::string>> bad = {
      {"--data-dir", d},
      {"frobnicate", "--data-dir", d},
      {"dump", "extra", "--data-dir", d},
      {"reset", "now", "--data-dir", d},
      {"get", "--data-dir", d},
      {"get", "a", "b", "--data-dir", d},
      {"get", "", "--data-dir", d},
      {"set", "k", "int", "--data-dir", d},
      {"set", "k", "int", "1", "2", "--data-dir", d},
      {"set", "k", "long", "1", "--data-dir", d},
      {"set", "", "int", "1", "--data-dir", d},
      {"set", "k", "int", "1.5", "--data-dir", d},
      {"set", "k", "int", "2147483648", "--data-dir", d},
      {"set", "k", "int", " 1", "--data-dir", d},
      {"set", "k", "float", "abc", "--data-dir", d},
      {"set", "k", "float", "nan", "--data-dir", d},
      {"set", "k", "float", "1.5f", "--data-dir", d},
      {"set", "k", "float", "inf", "--data-dir", d},
      {"set", "k", "float", "-inf", "--data-dir", d},
      {"set", "k", "float", "1e39", "--data-dir", d},
      {"dump", "--data-dir"},
      {"dump", "--data-dir", d, "--data-dir", d},
  };
  const std::string usage = std::string(kPrefsUsage) + "\n";
  for (const auto& words : bad) {
    std::string joined;
    for (const std::string& w : words) joined += "[" + w + "]";
    SCOPED_TRACE(joined);
    const Outcome outcome = CommandRaw(words);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    // One line saying what is wrong, then the usage.
    ASSERT_TRUE(outcome.err.starts_with("kerbside: ")) << outcome.err;
    ASSERT_TRUE(outcome.err.ends_with("\n" + usage)) << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - usage.size() - 1) << outcome.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(PrefsCommandTest, RefusesWhileTheGameHoldsTheDataDirectory) {
  // The test plays the running game: the lock is held for as long as this optional keeps it.
  std::optional<DataDirLock> game = DataDirLock::TryAcquire(dir_.path(), nullptr);
  ASSERT_TRUE(game);
  const std::string expected =
      "kerbside: another Kerbside is already running with the data directory " + dir_.path().string() + "\n";
  // A dump changes nothing but is refused as well.
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"set", "k", "int", "1"}, {"dump"}}) {
    const Outcome outcome = Command(words);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, expected);
  }
  // Letting go of the lock allows the next command to run, and it must then find no key k.
  game.reset();
  EXPECT_EQ(Command({"get", "k"}).status, 1) << "the refused set must not have written";
}

TEST_F(PrefsCommandTest, OtherFailuresExitOneWithOneLine) {
  std::ofstream(dir_ / "plain") << "x";
  // "plain" is a regular file, so no directory can be made beneath it, whatever rights the test
  // runs with.
  const Outcome noDir = CommandRaw({"dump", "--data-dir", (dir_ / "plain" / "sub").string()});
  EXPECT_EQ(noDir.status, 1);
  EXPECT_TRUE(noDir.err.starts_with("kerbside: cannot create the data directory ")) << noDir.err;
  // The first newline is also the last character: exactly one line.
  EXPECT_EQ(noDir.err.find('\n'), noDir.err.size() - 1) << noDir.err;

  // A directory where SQLite keeps its journal: the file can be neither checked nor written.
  ASSERT_EQ(Command({"set", "k", "int", "1"}).status, 0);
  std::filesystem::create_directory(dir_ / "prefs.db-journal");
  const Outcome blocked = Command({"set", "k", "int", "2"});
  EXPECT_EQ(blocked.status, 1);
  EXPECT_EQ(blocked.out, "");
  EXPECT_TRUE(blocked.err.starts_with("kerbside: ")) << blocked.err;
  EXPECT_EQ(blocked.err.find('\n'), blocked.err.size() - 1) << blocked.err;
  std::filesystem::remove(dir_ / "prefs.db-journal");
  // The failed set left the old value in place, and the file was not replaced by an empty one.
  EXPECT_EQ(Command({"get", "k"}).out, "1\n");
}

TEST_F(PrefsCommandTest, DamagedFileIsReportedAndReplaced) {
  test::WriteBytes(dir_ / kPrefsFileName, "not a database at all");
  const Outcome dump = Command({"dump"});
  // Damage is a warning, not a failure: the dump goes on with a fresh, empty store and still exits
  // 0.
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.out, "");
  EXPECT_TRUE(dump.err.starts_with("kerbside: Preferences file ")) << dump.err;
  EXPECT_TRUE(std::filesystem::exists(test::DamagedCopy(dir_ / kPrefsFileName, 1)));
}

}  // namespace
}  // namespace ks
