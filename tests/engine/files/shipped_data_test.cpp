#include "engine/files/shipped_data.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace ks {
namespace {

// The build tree keeps its data beside the program; an installed program finds share/kerbside
// from bin/, wherever the prefix is.
TEST(ShippedDataTest, BesideTheProgramInTheBuildTreeElseTheInstalledShareFolder) {
  test::TempDir prefix;
  const std::filesystem::path exe = prefix / "bin" / "kerbside";
  std::filesystem::create_directories(exe.parent_path());
  EXPECT_EQ(ShippedDataDirFor(exe), prefix / "share" / "kerbside");

  std::filesystem::create_directories(prefix / "bin" / "data");
  EXPECT_EQ(ShippedDataDirFor(exe), prefix / "bin" / "data");

  EXPECT_TRUE(ShippedDataDirFor({}).empty());
}

}  // namespace
}  // namespace ks
