#include "engine/files/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace ks {
namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LogFileTest, EveryLineOfTheLogLandsInTheFileWithItsLevel) {
  test::TempDir tmp;
  LogFile file(tmp.path());
  ASSERT_TRUE(file.isOpen());
  Log log;
  log.SetSink(&file);
  log.Info("scene CityDay loaded");
  log.Warning("no pad");
  const std::string text = Read(tmp / kLogFileName);
  EXPECT_NE(text.find(" info: scene CityDay loaded\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" warning: no pad\n"), std::string::npos) << text;
}

TEST(LogFileTest, RotatesAtTheCapAndKeepsOnlyTheNewestFiles) {
  test::TempDir tmp;
  const LogFile::Limits limits{200, 3};
  LogFile file(tmp.path(), limits, nullptr);
  const std::string line(50, 'x');  // about 80 bytes with its stamp: two a file
  for (int i = 0; i < 20; ++i) file.Write(LogLevel::Info, line + std::to_string(i));
  for (int n = 0; n < 3; ++n) {
    const auto name = n == 0 ? tmp / kLogFileName : tmp / (std::string(kLogFileName) + "." + std::to_string(n));
    ASSERT_TRUE(std::filesystem::exists(name)) << name;
    EXPECT_LE(std::filesystem::file_size(name), limits.maxBytes) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(tmp / (std::string(kLogFileName) + ".3")));
  EXPECT_NE(Read(tmp / kLogFileName).find(line + "19"), std::string::npos);
  EXPECT_NE(Read(tmp / (std::string(kLogFileName) + ".1")).find(line + "17"), std::string::npos);
}

TEST(LogFileTest, AFileOverTheCapFromAnEarlierRunIsRotatedBeforeTheFirstLine) {
  test::TempDir tmp;
  std::ofstream(tmp / kLogFileName) << std::string(300, '#');
  LogFile file(tmp.path(), {200, 5}, nullptr);
  file.Write(LogLevel::Info, "fresh");
  EXPECT_EQ(Read(tmp / kLogFileName).find('#'), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(tmp / (std::string(kLogFileName) + ".1")), 300u);
}

TEST(LogFileTest, SomethingInTheWayIsReplacedAndAnUnopenableFileIsOffNotFatal) {
  test::TempDir tmp;
  std::filesystem::create_directories(tmp / kLogFileName / "junk");
  LogFile replaced(tmp.path());
  EXPECT_TRUE(replaced.isOpen());
  replaced.Write(LogLevel::Error, "still logging");
  EXPECT_NE(Read(tmp / kLogFileName).find("error: still logging"), std::string::npos);

  std::ofstream(tmp / "file") << "x";
  std::string error;
  LogFile none(tmp / "file", &error);
  EXPECT_FALSE(none.isOpen());
  EXPECT_NE(error.find("cannot open the log file"), std::string::npos) << error;
  none.Write(LogLevel::Info, "dropped");  // and nothing breaks
}

}  // namespace
}  // namespace ks
