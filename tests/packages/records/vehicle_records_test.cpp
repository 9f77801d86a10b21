// Records in the data directory as the vehicle holders use them: first run, later runs, damaged
// files, one file per vehicle, and writes that never leave half a file or a stray temporary.
#include "packages/records/vehicle_records.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "packages/records/player_data_codec.h"
#include "packages/records/record_file.h"
#include "packages/records/record_test_bytes.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

class VehicleRecordsTest : public ::testing::Test {
 protected:
  test::TempDir dir_;
  Log log_;
};

TEST_F(VehicleRecordsTest, FirstRunCreatesTheDefaultRecordAndLaterRunsReadIt) {
  const std::string name = VehicleRecordFileName(3);
  EXPECT_EQ(name, "Vehicle3.dat");

  const PlayerData created = LoadOrCreateData(dir_.path(), name, 0.8f, 0.1f, 0.2f, log_);
  PlayerData expected(name, 0.8f, 0.1f, 0.2f, 0, 0, 0);  // rim 0, tyre level 0, black plate text
  test::ExpectSameRecord(created, expected);
  EXPECT_EQ(ReadBytes(dir_ / name), *EncodePlayerData(expected));
  EXPECT_TRUE(log_.entries().empty());

  // A later run: the stored colour wins over the material's, and the file is not rewritten.
  PlayerData painted = created;
  painted.bodyRColor = 0.05f;
  painted.PlateGColor = 1;
  painted.currentRim = 4;
  ASSERT_TRUE(SaveData(dir_.path(), name, painted, log_));
  const std::string stored = ReadBytes(dir_ / name);
  test::ExpectSameRecord(LoadOrCreateData(dir_.path(), name, 0.8f, 0.1f, 0.2f, log_), painted);
  EXPECT_EQ(ReadBytes(dir_ / name), stored);
  const std::optional<PlayerData> loaded = LoadData(dir_.path(), name, log_);
  ASSERT_TRUE(loaded);
  test::ExpectSameRecord(*loaded, painted);
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{name}));
}

TEST_F(VehicleRecordsTest, TwoVehiclesNeverShareAFile) {
  const std::string first = VehicleRecordFileName(0), second = VehicleRecordFileName(1);
  ASSERT_NE(first, second);
  EXPECT_NE(VehicleRecordFileName(1), VehicleRecordFileName(10));
  LoadOrCreateData(dir_.path(), first, 1, 0, 0, log_);
  PlayerData other = LoadOrCreateData(dir_.path(), second, 0, 0, 1, log_);
  const std::string firstBytes = ReadBytes(dir_ / first);

  other.currentRim = 2;
  ASSERT_TRUE(SaveData(dir_.path(), second, other, log_));
  EXPECT_EQ(ReadBytes(dir_ / first), firstBytes);
  EXPECT_EQ(LoadData(dir_.path(), first, log_)->currentRim, 0);
  EXPECT_EQ(LoadData(dir_.path(), second, log_)->currentRim, 2);
  EXPECT_EQ(LoadData(dir_.path(), second, log_)->file_Name, second);
}

TEST_F(VehicleRecordsTest, NoFileIsNoRecordWithoutALogLine) {
  EXPECT_FALSE(LoadData(dir_.path(), "Vehicle0.dat", log_));
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_TRUE(Names(dir_.path()).empty());
}

TEST_F(VehicleRecordsTest, ADamagedFileIsNoRecordAndTheGarageKeepsItAsBad) {
  const std::string damaged = test::PlainRecordBytes().substr(0, 50);
  WriteBytes(dir_ / "Vehicle0.dat", damaged);

  // The drive's view: no record, one line naming the file and the reason; the file stays.
  EXPECT_FALSE(LoadData(dir_.path(), "Vehicle0.dat", log_));
  ASSERT_EQ(log_.entries().size(), 1u);
  EXPECT_EQ(log_.entries()[0].level, LogLevel::Warning);
  EXPECT_EQ(log_.entries()[0].text, "no record in Vehicle0.dat: the stream ends inside a string at byte 22");
  EXPECT_EQ(ReadBytes(dir_ / "Vehicle0.dat"), damaged);
  log_.Clear();

  // The garage's view: the damaged bytes move to Vehicle0.dat.bad and a fresh record is written.
  const PlayerData fresh = LoadOrCreateData(dir_.path(), "Vehicle0.dat", 0.5f, 0.5f, 0.5f, log_);
  test::ExpectSameRecord(fresh, PlayerData("Vehicle0.dat", 0.5f, 0.5f, 0.5f, 0, 0, 0));
  EXPECT_EQ(ReadBytes(dir_ / "Vehicle0.dat.bad"), damaged);
  EXPECT_EQ(ReadBytes(dir_ / "Vehicle0.dat"), *EncodePlayerData(fresh));
  EXPECT_TRUE(log_.Contains("kept the damaged record as Vehicle0.dat.bad"));
  EXPECT_EQ(log_.entries().size(), 2u);

  // Damaged again later: the newer damaged copy replaces the older one.
  WriteBytes(dir_ / "Vehicle0.dat", "junk");
  LoadOrCreateData(dir_.path(), "Vehicle0.dat", 0.5f, 0.5f, 0.5f, log_);
  EXPECT_EQ(ReadBytes(dir_ / "Vehicle0.dat.bad"), "junk");
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"Vehicle0.dat", "Vehicle0.dat.bad"}));
}

TEST_F(VehicleRecordsTest, NamesThatWouldLeaveTheDirectoryAreRefused) {
  std::filesystem::create_directory(dir_ / "data");
  const std::filesystem::path data = dir_ / "data";
  for (const std::string name : {"", ".", "..", "../Vehicle0.dat", "cars/Vehicle0.dat"}) {
    SCOPED_TRACE(name);
    log_.Clear();
    EXPECT_FALSE(IsRecordFileName(name));
    EXPECT_FALSE(SaveData(data, name, PlayerData(name, 0, 0, 0, 0, 0, 0), log_));
    EXPECT_FALSE(LoadData(data, name, log_));
    EXPECT_EQ(log_.Count("not a record file name: '" + name + "'"), 2);
  }
  EXPECT_TRUE(Names(data).empty());
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"data"}));
}

TEST_F(VehicleRecordsTest, FailedSavesAreLoggedAndLeaveNothingBehind) {
  // The data directory is gone.
  EXPECT_FALSE(SaveData(dir_ / "missing", "Vehicle0.dat", test::PlainRecord(), log_));
  ASSERT_EQ(log_.entries().size(), 1u);
  EXPECT_EQ(log_.entries()[0].level, LogLevel::Error);
  EXPECT_EQ(log_.entries()[0].text.rfind("cannot save record Vehicle0.dat: cannot create a file beside ", 0), 0u)
      << log_.entries()[0].text;

  // Something that cannot be replaced stands where the record belongs.
  std::filesystem::create_directories(dir_ / "Vehicle0.dat" / "inside");
  log_.Clear();
  EXPECT_FALSE(SaveData(dir_.path(), "Vehicle0.dat", test::PlainRecord(), log_));
  EXPECT_EQ(log_.entries().size(), 1u);
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"Vehicle0.dat"}));
  EXPECT_EQ(Names(dir_ / "Vehicle0.dat"), (std::set<std::string>{"inside"}));
}

TEST_F(VehicleRecordsTest, ASaveReplacesTheWholeFile) {
  // A longer old file must not leave its tail behind the shorter new record.
  WriteBytes(dir_ / "Vehicle0.dat", std::string(5000, 'o'));
  ASSERT_TRUE(SaveData(dir_.path(), "Vehicle0.dat", test::PlainRecord(), log_));
  EXPECT_EQ(ReadBytes(dir_ / "Vehicle0.dat"), test::PlainRecordBytes());
  EXPECT_EQ(Names(dir_.path()), (std::set<std::string>{"Vehicle0.dat"}));
}

TEST_F(VehicleRecordsTest, ReadingRefusesWhatIsNoRecordFileWithoutHanging) {
  std::filesystem::create_directory(dir_ / "folder.dat");
  ASSERT_EQ(::mkfifo((dir_ / "pipe.dat").c_str(), 0600), 0);
  WriteBytes(dir_ / "big.dat", test::PlainRecordBytes() + std::string(size_t{2} << 20, '\0'));

  const RecordFileRead folder = ReadRecordFile(dir_ / "folder.dat");
  EXPECT_EQ(folder.status, RecordFileStatus::Unreadable);
  EXPECT_EQ(folder.reason, "it is a directory");
  const RecordFileRead pipe = ReadRecordFile(dir_ / "pipe.dat");  // no writer: a blocking open would wait forever
  EXPECT_EQ(pipe.status, RecordFileStatus::Unreadable);
  EXPECT_EQ(pipe.reason, "it is not a regular file");
  const RecordFileRead big = ReadRecordFile(dir_ / "big.dat");
  EXPECT_EQ(big.status, RecordFileStatus::NotARecord);
  EXPECT_EQ(big.reason, "the file is over the limit of 1048576 bytes");
  EXPECT_EQ(ReadRecordFile(dir_ / "absent.dat").status, RecordFileStatus::Missing);

  // The garage sets any of them aside rather than writing over it.
  LoadOrCreateData(dir_.path(), "folder.dat", 0, 0, 0, log_);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder.dat.bad"));
  EXPECT_EQ(ReadRecordFile(dir_ / "folder.dat").status, RecordFileStatus::Loaded);
}

}  // namespace
}  // namespace ks
