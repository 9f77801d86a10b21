/*
 * Moves a record between a file and a PlayerData. Reading opens the path, checks what was opened,
 * reads a bounded number of bytes and decodes them, and the status tells an absent file from one
 * that is present but unusable. Writing encodes the whole record in memory first, so a record that
 * cannot be encoded leaves the existing file untouched.
 */
#include "packages/records/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "packages/records/atomic_file.h"
#include "packages/records/nrbf_reader.h"
#include "packages/records/player_data_codec.h"

namespace ks {

namespace {

RecordFileRead Unreadable(const std::string& reason) { return {RecordFileStatus::Unreadable, std::nullopt, reason}; }

}  // namespace

RecordFileRead ReadRecordFile(const std::filesystem::path& file) {
  // Non-blocking so that opening a pipe put where a record belongs returns at once.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    // Only ENOENT counts as missing. Other failures, such as a denied permission, mean something
    // may be there.
    if (errno == ENOENT) return {RecordFileStatus::Missing, std::nullopt, {}};
    return Unreadable(std::strerror(errno));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    // Saved before close, which may overwrite errno.
    const int code = errno;
    ::close(fd);
    return Unreadable(std::strerror(code));
  }
  // The check is made on the open descriptor, so it holds for the very object that is read below.
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return Unreadable(S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file");
  }
  constexpr size_t kReadLimit = nrbf::kMaxStreamBytes + 1;
  // The spare byte lets the end be seen without growing the buffer: a 300-byte file gets 301
  // bytes, one read fills 300 and the next returns 0. It also keeps the buffer from being empty,
  // which doubling could not enlarge.
  std::string bytes(std::min<size_t>(kReadLimit, static_cast<size_t>(info.st_size) + 1), '\0');
  size_t filled = 0;
  while (filled < kReadLimit) {
    // Reached when the file holds more than fstat reported.
    if (filled == bytes.size()) bytes.resize(std::min(kReadLimit, bytes.size() * 2));
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int code = errno;
      ::close(fd);
      return Unreadable(std::strerror(code));
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  ::close(fd);
  if (filled > nrbf::kMaxStreamBytes) {
    return {RecordFileStatus::NotARecord, std::nullopt,
            "the file is over the limit of " + std::to_string(nrbf::kMaxStreamBytes) + " bytes"};
  }
  bytes.resize(filled);
  PlayerDataRead read = DecodePlayerData(bytes);
  if (!read.record) return {RecordFileStatus::NotARecord, std::nullopt, read.reason};
  return {RecordFileStatus::Loaded, std::move(read.record), {}};
}

bool WriteRecordFile(const std::filesystem::path& file, const PlayerData& data, std::string* error) {
  std::string reason;
  const std::optional<std::string> bytes = EncodePlayerData(data, &reason);
  if (!bytes) {
    if (error) *error = "cannot encode the record: " + reason;
    return false;
  }
  return WriteFileAtomically(file, *bytes, error);
}

std::optional<std::filesystem::path> SetAsideBadRecord(const std::filesystem::path& file, std::string* error) {
  std::filesystem::path aside = file;
  // Appends to the name itself, where `/` would add a path component: Vehicle0.dat becomes
  // Vehicle0.dat.bad.
  aside += kBadRecordSuffix;
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  return aside;
}

}  // namespace ks
