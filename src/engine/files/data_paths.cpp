#include "engine/files/data_paths.h"

#include <cstdlib>
#include <system_error>

namespace ks {

namespace {

constexpr const char* kAppDirName = "kerbside";

// The XDG rules say a relative or empty value must be ignored, since it would depend on
// whatever directory the game happened to be started from.
std::filesystem::path XdgDir(const char* variable, const char* homeFallback) {
  if (const char* value = std::getenv(variable); value && *value) {
    std::filesystem::path base(value);
    if (base.is_absolute()) return base / kAppDirName;
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / homeFallback / kAppDirName;
  }
  return {};
}

}  // namespace

std::filesystem::path DefaultDataDir() { return XdgDir("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path DefaultConfigDir() { return XdgDir("XDG_CONFIG_HOME", ".config"); }

bool EnsureDirectory(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  if (dir.empty()) {
    ec = std::make_error_code(std::errc::invalid_argument);
  } else {
    std::filesystem::create_directories(dir, ec);
    // create_directories reports success without creating anything when a file of that name is
    // already there, so check what is actually at the path.
    std::error_code statusError;
    if (!ec && !std::filesystem::is_directory(dir, statusError)) {
      ec = statusError ? statusError : std::make_error_code(std::errc::not_a_directory);
    }
  }
  if (!ec) return true;
  if (error) *error = ec.message();
  return false;
}

}  // namespace ks
