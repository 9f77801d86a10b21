#include "packages/records/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace ks {

namespace {

bool Fail(std::string* error, const std::string& what, int code) {
  if (error) *error = what + ": " + std::strerror(code);
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// A name of our own beside the target; O_EXCL means a stale one from a killed run is never reused.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path* temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        file.parent_path() /
        ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Mode 0666 under the umask, as an ordinary new file gets.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      *temporary = std::move(candidate);
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string* error) {
  if (file.filename().empty()) return Fail(error, "cannot write " + file.string(), EISDIR);
  std::filesystem::path temporary;
  const int fd = CreateTemporary(file, &temporary);
  if (fd < 0) return Fail(error, "cannot create a file beside " + file.string(), errno);
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeError = errno;
  // close() can report a late write error (some network filesystems defer them), so it counts.
  const bool closed = ::close(fd) == 0;
  const int closeError = errno;
  if (!written || !closed) {
    ::unlink(temporary.c_str());
    return Fail(error, "cannot write " + file.string(), written ? closeError : writeError);
  }
  if (::rename(temporary.c_str(), file.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    return Fail(error, "cannot replace " + file.string(), renameError);
  }
  const std::filesystem::path dir = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return Fail(error, "wrote " + file.string() + " but cannot open its directory to sync it", errno);
  // Some filesystems cannot sync a directory and say EINVAL; there is nothing more to do there.
  const bool synced = ::fsync(dirFd) == 0 || errno == EINVAL;
  const int syncError = errno;
  ::close(dirFd);
  if (!synced) return Fail(error, "wrote " + file.string() + " but cannot sync its directory", syncError);
  return true;
}

}  // namespace ks
