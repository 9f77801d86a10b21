#include "app/desktop_screenshot.h"

#include <system_error>

#include "engine/files/run_dirs.h"
#include "engine/files/user_dirs.h"

namespace ks {

std::filesystem::path ScreenshotFileIn(const std::filesystem::path& dir, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "Kerbside %Y-%m-%d %H-%M-%S", &local);
  std::filesystem::path file = dir / (std::string(stamp) + ".png");
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = dir / (std::string(stamp) + " (" + std::to_string(n) + ").png");
  return file;
}

std::filesystem::path ScreenshotsDir() {
  const std::filesystem::path pictures = PicturesDir(ProcessEnvironment());
  return pictures.empty() ? pictures : pictures / "Kerbside";
}

std::string ScreenshotSavedText(const std::filesystem::path& file) {
  return "Screenshot saved: " + file.filename().string();
}

}  // namespace ks
