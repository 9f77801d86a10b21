/*
 * Exercises the preferences store on a real file: typed reads, what a commit changes and leaves
 * alone, exact round trips, ordering, the timed commit and refused input. Each test starts with
 * store_ already open on a file in its own temporary directory. Changes stay in memory until Save
 * or Tick commits them. Reopen then loads the same file into a second store, so a check on that
 * one shows what reached the disk and not what store_ remembers.
 */
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

class PrefsStoreTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return dir_ / kPrefsFileName; }

  // A second store on the same file, as the next run of the game would see it.
  std::unique_ptr<PrefsStore> Reopen() {
    // Reports to otherLog_, so that messages from loading the file again cannot mix with those of
    // the store under test.
    auto store = std::make_unique<PrefsStore>(otherLog_);
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void.
    EXPECT_TRUE(store->Open(File()));
    return store;
  }

  // A fatal failure here makes gtest skip the test body, so no test runs on a store that did not
  // open.
  void SetUp() override { ASSERT_TRUE(store_.Open(File())); }

  // Order matters: members are destroyed in reverse, so the directory and the logs outlive store_,
  // and log_ exists before store_ is given it.
  test::TempDir dir_;
  Log log_;
  Log otherLog_;
  PrefsStore store_{log_};
};

TEST_F(PrefsStoreTest, ReadsOfAbsentKeysOrOtherTypesYieldTheDefault) {
  store_.SetInt("i", 7);
  store_.SetFloat("f", 1.5f);
  store_.SetString("s", "text");

  // Nothing is converted between types: GetInt on the float 1.5 gives the caller's -3 and not 1,
  // and GetFloat on the int 7 gives 9.5 and not 7.
  EXPECT_EQ(store_.GetInt("i", -3), 7);
  EXPECT_EQ(store_.GetInt("f", -3), -3);
  EXPECT_EQ(store_.GetInt("s", -3), -3);
  EXPECT_EQ(store_.GetInt("absent", -3), -3);
  EXPECT_EQ(store_.GetInt("absent"), 0);

  EXPECT_EQ(store_.GetFloat("f", 9.5f), 1.5f);
  EXPECT_EQ(store_.GetFloat("i", 9.5f), 9.5f);
  EXPECT_EQ(store_.GetFloat("s", 9.5f), 9.5f);
  EXPECT_EQ(store_.GetFloat("absent"), 0.0f);

  EXPECT_EQ(store_.GetString("s", "def"), "text");
  EXPECT_EQ(store_.GetString("i", "def"), "def");
  EXPECT_EQ(store_.GetString("f", "def"), "def");
  EXPECT_EQ(store_.GetString("absent"), "");
}

TEST_F(PrefsStoreTest, KeysAreCaseSensitiveInMemoryAndOnDisk) {
  store_.SetInt("sound", 1);
  store_.SetInt("Sound", 2);
  EXPECT_FALSE(store_.HasKey("SOUND"));
  ASSERT_TRUE(store_.Save());

  const auto reopened = Reopen();
  // The file needs its own check: a column comparing keys without case would fold the two rows
  // into one, and the reopened store would hold one entry.
  for (const PrefsStore* store : {&store_, reopened.get()}) {
    EXPECT_EQ(store->GetInt("sound"), 1);
    EXPECT_EQ(store->GetInt("Sound"), 2);
    EXPECT_EQ(store->Entries().size(), 2u);
  }
}

TEST_F(PrefsStoreTest, SetReplacesAKeyOfAnotherType) {
  // Saving in between puts the int in the file first, so the second commit must replace a stored
  // value and not just one still in memory.
  store_.SetInt("k", 1);
  ASSERT_TRUE(store_.Save());
  store_.SetString("k", "now text");
  ASSERT_TRUE(store_.Save());

  const auto reopened = Reopen();
  EXPECT_EQ(reopened->GetInt("k", -1), -1);
  EXPECT_EQ(reopened->GetString("k"), "now text");
  const std::vector<PrefEntry> entries = reopened->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type, PrefType::String);
}

TEST_F(PrefsStoreTest, CommitsChangeOnlyTheirKeys) {
  for (const char* key : {"a", "b", "c", "d", "e", "f"}) store_.SetInt(key, 1);
  ASSERT_TRUE(store_.Save());
  store_.SetInt("a", 10);
  store_.DeleteKey("b");
  // Deleted and set again before the commit: the set is what counts.
  store_.DeleteKey("c");
  store_.SetInt("c", 30);
  ASSERT_TRUE(store_.Save());
  {
    // The braces end this second store before the next commit to the same file.
    const auto reopened = Reopen();
    EXPECT_EQ(reopened->GetInt("a"), 10);
    EXPECT_FALSE(reopened->HasKey("b"));
    EXPECT_EQ(reopened->GetInt("c"), 30);
    for (const char* key : {"d", "e", "f"}) EXPECT_EQ(reopened->GetInt(key), 1) << key;
    // Six keys less the deleted b; c counts because it was set again.
    EXPECT_EQ(reopened->Entries().size(), 5u);
  }

  // Keys written after DeleteAll in the same batch must survive the clearing.
  store_.DeleteAll();
  store_.SetInt("g", 4);
  ASSERT_TRUE(store_.Save());
  const auto reopened = Reopen();
  const std::vector<PrefEntry> entries = reopened->Entries();
  // The clearing must also reach keys committed earlier: a, c, d, e and f were still in the file
  // before this batch.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "g");
  EXPECT_EQ(entries[0].intValue, 4);
}

TEST_F(PrefsStoreTest, ValuesSurviveReopenExactly) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<float> floats = {
      0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), kInf, -kInf};
  const std::vector<int> ints = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  // The explicit length 10 keeps the text after the nul, where the plain constructor would stop at
  // three characters. The last string holds SQL quoting, which must come back as plain data.
  const std::vector<std::string> strings = {"",          "tab\there\nnewline",     std::string("nul\0inside", 10),
                                            "Ünïcødé ✓", std::string(100000, 'x'), "'); DROP TABLE prefs; --"};
  for (size_t i = 0; i < floats.size(); ++i) store_.SetFloat("float" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < ints.size(); ++i) store_.SetInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < strings.size(); ++i) store_.SetString("string" + std::to_string(i), strings[i]);
  // Keys are bytes too: quotes, spaces and other scripts.
  store_.SetInt("key with 'quotes' and spaces", 5);
  store_.SetInt("ключ", 6);
  ASSERT_TRUE(store_.Save());

  const auto reopened = Reopen();
  for (size_t i = 0; i < floats.size(); ++i) {
    // Compares bits because -0.0f == 0.0f would hide a lost sign. The default 42 is none of the
    // stored values, so a missing key cannot pass.
    EXPECT_EQ(std::bit_cast<uint32_t>(reopened->GetFloat("float" + std::to_string(i), 42.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << i;
  }
  for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened->GetInt("int" + std::to_string(i), 42), ints[i]) << i;
  for (size_t i = 0; i < strings.size(); ++i) {
    EXPECT_EQ(reopened->GetString("string" + std::to_string(i), "missing"), strings[i]) << i;
  }
  EXPECT_EQ(reopened->GetInt("key with 'quotes' and spaces"), 5);
  EXPECT_EQ(reopened->GetInt("ключ"), 6);
  EXPECT_EQ(reopened->Entries().size(), store_.Entries().size());
}

TEST_F(PrefsStoreTest, EntriesAreSortedByBytes) {
  // Set in shuffled order, so insertion order cannot pass. Bytes must compare as unsigned: é
  // starts above 0x7F in UTF-8 and belongs after b, while signed chars would put it first.
  for (const char* key : {"b", "é", "a0", "B", "a", "A"}) store_.SetInt(key, 1);
  ASSERT_TRUE(store_.Save());
  const std::vector<std::string> expected = {"A", "B", "a", "a0", "b", "é"};
  const auto reopened = Reopen();
  for (const PrefsStore* store : {&store_, reopened.get()}) {
    std::vector<std::string> keys;
    for (const PrefEntry& entry : store->Entries()) keys.push_back(entry.key);
    EXPECT_EQ(keys, expected);
  }
}

TEST_F(PrefsStoreTest, TickCommitsTwoSecondsAfterTheLastAttempt) {
  // Opens a fresh store on each call, so it sees committed values only; -1 means the key is not in
  // the file yet.
  const auto onDisk = [&] { return Reopen()->GetInt("k", -1); };
  store_.SetInt("k", 1);
  store_.Tick(1.0);
  store_.Tick(0.9);
  EXPECT_TRUE(store_.dirty());
  EXPECT_EQ(onDisk(), -1);
  // The ticks add up: 1.0 + 0.9 = 1.9 is short of two seconds, and 0.2 more makes 2.1.
  store_.Tick(0.2);
  EXPECT_FALSE(store_.dirty());
  EXPECT_EQ(onDisk(), 1);

  // The clock restarts at every attempt, an explicit Save included.
  store_.Tick(1.5);
  store_.SetInt("k", 2);
  ASSERT_TRUE(store_.Save());
  store_.SetInt("k", 3);
  // Had Save not restarted the clock, the earlier 1.5 would make this 3.4 and commit the 3 now.
  // Counted from Save it is 1.9, and the next 0.1 reaches the limit.
  store_.Tick(1.9);
  EXPECT_EQ(onDisk(), 2);
  store_.Tick(0.1);
  EXPECT_EQ(onDisk(), 3);
  EXPECT_FALSE(store_.dirty());
}

TEST_F(PrefsStoreTest, WritingTheSameValueAgainLeavesTheStoreClean) {
  store_.SetFloat("volume", 0.0f);
  store_.SetString("name", "Ada");
  ASSERT_TRUE(store_.Save());
  store_.SetFloat("volume", 0.0f);
  store_.SetString("name", "Ada");
  EXPECT_FALSE(store_.dirty());
  // 0.0f and -0.0f are equal under ==, yet this must count as a change, or the sign would never
  // reach the file.
  store_.SetFloat("volume", -0.0f);
  EXPECT_TRUE(store_.dirty());
}

TEST_F(PrefsStoreTest, NanIsRefusedWithoutBlockingLaterCommits) {
  store_.SetFloat("volume", 0.25f);
  // SQLite turns a NaN into NULL, so it could not be read back as a float. The call is dropped
  // with one log line, the old 0.25 stays, and nothing is left pending that would make Save fail.
  store_.SetFloat("volume", std::nanf(""));
  EXPECT_EQ(log_.Count("Preference volume was not set: NaN cannot be stored"), 1);
  EXPECT_EQ(store_.GetFloat("volume"), 0.25f);
  EXPECT_TRUE(store_.Save());
  EXPECT_EQ(Reopen()->GetFloat("volume"), 0.25f);
}

// An empty key in the file would make the next start set the whole file aside as damaged.
TEST_F(PrefsStoreTest, EmptyKeysAreAProgrammingError) {
  EXPECT_THROW(store_.SetInt("", 1), std::invalid_argument);
  // The refused key leaves nothing behind to commit.
  EXPECT_FALSE(store_.dirty());
}

}  // namespace
}  // namespace ks
