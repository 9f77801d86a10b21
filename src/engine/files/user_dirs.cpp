#include "engine/files/user_dirs.h"

#include <fstream>
#include <optional>
#include <string>

namespace ks {

namespace {

constexpr std::uintmax_t kMaxUserDirsBytes = 16 * 1024;

// The file is shell syntax, but xdg-user-dirs writes one form only: NAME="$HOME/rest" or
// NAME="/absolute/path", one per line; anything else is not understood and skipped.
std::optional<std::filesystem::path> ReadUserDir(const std::filesystem::path& file, const std::string& name,
                                                 const std::filesystem::path& home) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kMaxUserDirsBytes)
    return std::nullopt;
  std::ifstream in(file);
  std::string line;
  const std::string key = name + "=\"";
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    const std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME/", 0) == 0 && !home.empty()) return home / value.substr(6);
    if (!value.empty() && value[0] == '/') return std::filesystem::path(value);
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path PicturesDir(const EnvLookup& env) {
  if (const char* value = env("XDG_PICTURES_DIR"); value && *value && std::filesystem::path(value).is_absolute())
    return value;
  const char* homeValue = env("HOME");
  const std::filesystem::path home =
      homeValue && *homeValue && std::filesystem::path(homeValue).is_absolute() ? homeValue : "";
  std::filesystem::path config;
  if (const char* value = env("XDG_CONFIG_HOME"); value && *value && std::filesystem::path(value).is_absolute())
    config = value;
  else if (!home.empty())
    config = home / ".config";
  if (!config.empty())
    if (auto dir = ReadUserDir(config / "user-dirs.dirs", "XDG_PICTURES_DIR", home)) return *dir;
  return home.empty() ? home : home / "Pictures";
}

}  // namespace ks
