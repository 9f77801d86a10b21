#include "app/desktop_screenshot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace ks {
namespace {

TEST(DesktopScreenshotTest, NamedByTheTimeAndNeverOverAnEarlierShot) {
  test::TempDir dir;
  const std::time_t when = 1798000000;
  const std::filesystem::path first = ScreenshotFileIn(dir.path(), when);
  EXPECT_EQ(first.parent_path(), dir.path());
  EXPECT_EQ(first.filename().string().rfind("Kerbside ", 0), 0u) << first;
  EXPECT_EQ(first.extension(), ".png");
  std::ofstream(first) << "png";
  const std::filesystem::path second = ScreenshotFileIn(dir.path(), when);
  EXPECT_EQ(second.stem().string(), first.stem().string() + " (2)");
  std::ofstream(second) << "png";
  EXPECT_EQ(ScreenshotFileIn(dir.path(), when).stem().string(), first.stem().string() + " (3)");
  EXPECT_EQ(ScreenshotSavedText(second), "Screenshot saved: " + second.filename().string());
}

}  // namespace
}  // namespace ks
