// `kerbside record show|write`: the exact output and exit statuses scripts rely on.
#include "app/record_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "packages/records/record_test_bytes.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// What one run leaves for a script: the exit status and the two streams, kept apart so that a
// message on the wrong stream fails a test. RunRecord fills it by position, so the two strings
// must stay in this order.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunRecord(const std::vector<std::string>& words) {
  std::ostringstream out, err;
  const int status = RunRecordCommand(words, out, err);
  return {status, out.str(), err.str()};
}

// Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty string,
// not as an error, so a missing file shows up only through the comparison that follows.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// a command reads it. Existing content is truncated.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

const std::string kUsage =
    "usage: kerbside record show FILE | record write FILE --name TEXT|--null-name --rim N --body R G B --plate R G B "
    "--tires N\n";

class RecordCommandTest : public ::testing::Test {
 protected:
  // Only builds a path and creates nothing, so it can also name absent files or files in absent
  // folders.
  std::string File(const std::string& name = "Vehicle0.dat") { return (dir_ / name).string(); }

  test::TempDir dir_;
};

TEST_F(RecordCommandTest, ShowPrintsTheNineFieldsInRecordOrder) {
  WriteBytes(File(), test::PlainRecordBytes());
  const Outcome shown = RunRecord({"show", File()});
  EXPECT_EQ(shown.status, 0);
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(shown.out,
            "file_Name=Vehicle0.dat\n"
            "currentRim=2\n"
            "bodyRColor=1\n"
            "bodyGColor=0.5\n"
            "bodyBColor=0.25\n"
            "PlateRColor=0\n"
            "PlateGColor=0\n"
            "PlateBColor=0\n"
            "currentTires=1\n");
}

TEST_F(RecordCommandTest, WriteStoresTheReferenceBytesAndShowReadsThemBack) {
  // The same values as the hand-made record: the file must hold exactly its bytes.
  const Outcome written = RunRecord({"write", File(), "--tires", "1", "--name", "Vehicle0.dat", "--rim", "2", "--body",
                                     "1", "0.5", "0.25", "--plate", "0", "0", "0"});
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(written.err, "");
  EXPECT_EQ(ReadBytes(File()), test::PlainRecordBytes());

  // Floats to the nearest binary32 and back in their shortest form; a null name; an overwrite.
  const Outcome rewritten = RunRecord({"write", File(), "--null-name", "--rim", "3", "--body", "0.1", "0.333", "1e-3",
                                       "--plate", "-0", "1", "0.30000001", "--tires", "2147483647"});
  EXPECT_EQ(rewritten.status, 0) << rewritten.err;
  const Outcome shown = RunRecord({"show", File()});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out,
            "file_Name=(null)\n"
            "currentRim=3\n"
            "bodyRColor=0.1\n"
            "bodyGColor=0.333\n"
            "bodyBColor=0.001\n"
            "PlateRColor=-0\n"
            "PlateGColor=1\n"
            "PlateBColor=0.3\n"
            "currentTires=2147483647\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);  // no temporary left
}

TEST_F(RecordCommandTest, ShowOfSomethingThatIsNoRecordSaysWhyOnOneLine) {
  WriteBytes(File(), test::PlainRecordBytes().substr(0, 120));
  const Outcome damaged = RunRecord({"show", File()});
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.out, "");
  EXPECT_EQ(damaged.err,
            "kerbside: cannot read " + File() + ": not a record (the stream ends inside a member list at byte 113)\n");

  WriteBytes(File("empty.dat"), "");
  EXPECT_EQ(
      RunRecord({"show", File("empty.dat")}).err,
      "kerbside: cannot read " + File("empty.dat") + ": not a record (the stream ends inside a record at byte 0)\n");

  const Outcome missing = RunRecord({"show", File("absent.dat")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "kerbside: cannot read " + File("absent.dat") + ": no such file\n");

  const Outcome folder = RunRecord({"show", dir_.path().string()});
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(folder.err, "kerbside: cannot read " + dir_.path().string() + ": it is a directory\n");
}

TEST_F(RecordCommandTest, WriteFailuresAreOneLineAndKeepTheOldFile) {
  // A complete, valid set of options, so the failures below can come only from the path in
  // words[1].
  const std::vector<std::string> options = {"--name", "n",       "--rim", "0", "--body", "0",       "0",
                                            "0",      "--plate", "0",     "0", "0",      "--tires", "0"};
  std::vector<std::string> words = {"write", File("nowhere/Vehicle0.dat")};
  words.insert(words.end(), options.begin(), options.end());
  const Outcome noDir = RunRecord(words);
  EXPECT_EQ(noDir.status, 1);
  EXPECT_EQ(noDir.err.rfind("kerbside: cannot create a file beside " + File("nowhere/Vehicle0.dat") + ": ", 0), 0u)
      << noDir.err;
  EXPECT_EQ(std::count(noDir.err.begin(), noDir.err.end(), '\n'), 1);

  // A directory with something in it stands at the target path, so a new file can be created
  // beside it but cannot take its place.
  std::filesystem::create_directories(dir_ / "taken" / "inside");
  words[1] = File("taken");
  const Outcome taken = RunRecord(words);
  EXPECT_EQ(taken.status, 1);
  EXPECT_EQ(taken.err.rfind("kerbside: cannot replace " + File("taken") + ": ", 0), 0u) << taken.err;
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken" / "inside"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);  // no temporary left
}

TEST_F(RecordCommandTest, UsageErrorsSayWhatIsWrongThenTheUsage) {
  const std::string f = File();
  const struct {
    std::vector<std::string> words;
    const char* what;
  } cases[] = {
      {{}, "record needs show or write"},
      {{"list"}, "unknown record command list"},
      {{"show"}, "record show takes one FILE"},
      {{"show", f, "extra"}, "record show takes one FILE"},
      {{"write"}, "record write needs FILE first"},
      {{"write", "--name", "n"}, "record write needs FILE first"},
      {{"write", f}, "record write needs --name or --null-name"},
      {{"write", f, "--name", "n", "--body", "0", "0", "0", "--plate", "0", "0", "0", "--tires", "0"},
       "record write needs --rim"},
      {{"write", f, "--null-name", "--rim", "0", "--plate", "0", "0", "0", "--tires", "0"},
       "record write needs --body"},
      {{"write", f, "--null-name", "--rim", "0", "--body", "0", "0", "0", "--tires", "0"},
       "record write needs --plate"},
      {{"write", f, "--null-name", "--rim", "0", "--body", "0", "0", "0", "--plate", "0", "0", "0"},
       "record write needs --tires"},
      {{"write", f, "--name", "n", "--null-name"}, "--name or --null-name is given twice"},
      {{"write", f, "--rim", "1", "--rim", "2"}, "--rim is given twice"},
      {{"write", f, "--name"}, "--name needs 1 value"},
      {{"write", f, "--rim", "x"}, "--rim needs a whole number of 0 or more, not x"},
      {{"write", f, "--tires", "2147483648"}, "--tires needs a whole number of 0 or more, not 2147483648"},
      {{"write", f, "--rim", " 1"}, "--rim needs a whole number of 0 or more, not  1"},
      {{"write", f, "--rim", "-1"}, "--rim needs a whole number of 0 or more, not -1"},
      {{"write", f, "--tires", "-5"}, "--tires needs a whole number of 0 or more, not -5"},
      {{"write", f, "--body", "1", "2"}, "--body needs 3 values"},
      {{"write", f, "--plate", "0", "nan", "0"}, "--plate needs three numbers from 0 to 1, not nan"},
      {{"write", f, "--body", "0", "0", "0x1"}, "--body needs three numbers from 0 to 1, not 0x1"},
      {{"write", f, "--body", "inf", "0", "0"}, "--body needs three numbers from 0 to 1, not inf"},
      {{"write", f, "--body", "1e39", "0", "0"}, "--body needs three numbers from 0 to 1, not 1e39"},
      {{"write", f, "--body", "0", "0", "1.5"}, "--body needs three numbers from 0 to 1, not 1.5"},
      {{"write", f, "--plate", "0", "-0.1", "0"}, "--plate needs three numbers from 0 to 1, not -0.1"},
      {{"write", f, "--wheels", "4"}, "unknown option --wheels"},
      {{"write", f, "--name", std::string(65537, 'n')}, "--name cannot be stored: the name is longer than 65536 bytes"},
      {{"write", f, "--name", "\xC3\x28"}, "--name cannot be stored: the name is not UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = RunRecord(c.words);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "kerbside: " + std::string(c.what) + "\n" + kUsage);
    EXPECT_FALSE(std::filesystem::exists(f));
  }
}

}  // namespace
}  // namespace ks
