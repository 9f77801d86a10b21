#include "engine/files/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ks {

std::optional<DataDirLock> DataDirLock::TryAcquire(const std::filesystem::path& dir, std::string* reason,
                                                   bool* heldElsewhere) {
  if (heldElsewhere) *heldElsewhere = false;
  const std::filesystem::path file = dir / kDataDirLockFileName;
  // O_CLOEXEC: a program the game starts (a browser through xdg-open) must not inherit the
  // descriptor, or the lock would outlive the game.
  int fd;
  do {
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    if (reason) *reason = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // flock rather than fcntl locks: flock locks belong to the open file, so a second attempt in
  // the same process is refused too, and closing some other descriptor of the file never drops
  // the lock by accident.
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int error = errno;
    ::close(fd);
    if (heldElsewhere) *heldElsewhere = error == EWOULDBLOCK;
    if (reason) {
      *reason = error == EWOULDBLOCK ? "another Kerbside is already running with the data directory " + dir.string()
                                     : "cannot lock " + file.string() + ": " + std::strerror(error);
    }
    return std::nullopt;
  }
  return DataDirLock(fd);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataDirLock::~DataDirLock() { Release(); }

// The file itself stays: removing it would let a second process lock a fresh file of the same
// name while a third still holds the old one.
void DataDirLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace ks
