#include "engine/prefs/damaged_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace ks {

namespace {

constexpr int kMaxAsideCopies = 100000;

// Renames without replacing an existing target, atomically where the filesystem allows it, so
// two attempts racing for the same N cannot both win.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

}  // namespace

std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file, std::string* error) {
  for (int n = 1; n <= kMaxAsideCopies; ++n) {
    const std::filesystem::path aside = WithSuffix(file, ".damaged-" + std::to_string(n));
    const int rc = RenameNoReplace(file, aside);
    if (rc == EEXIST) continue;
    if (rc != 0) {
      if (error) *error = std::strerror(rc);
      return std::nullopt;
    }
    for (const char* side : {"-journal", "-wal"}) {
      const std::filesystem::path from = WithSuffix(file, side);
      std::error_code ec;
      if (std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
        RenameNoReplace(from, WithSuffix(aside, side));
      }
    }
    // The shared-memory index of a write-ahead log is rebuilt from the log; a stale one must
    // not meet the fresh file.
    std::error_code ignored;
    std::filesystem::remove(WithSuffix(file, "-shm"), ignored);
    return aside;
  }
  if (error) *error = "too many damaged copies are already kept";
  return std::nullopt;
}

}  // namespace ks
