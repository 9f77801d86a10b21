#pragma once
// One running Kerbside per data directory: an advisory lock on a file in it, held for as long as
// the lock object lives. The system drops the lock when the process dies, so a crash or a kill
// never blocks the next start.
#include <filesystem>
#include <optional>
#include <string>

namespace ks {

inline constexpr const char* kDataDirLockFileName = "kerbside.lock";

class DataDirLock {
 public:
  // Locks `dir`/kerbside.lock, creating the file if needed (the directory must exist). When the
  // lock is held elsewhere, or the file cannot be opened, returns nothing and sets `reason` (if
  // given) to a one-line explanation; `heldElsewhere` (if given) says whether another holder was
  // the reason.
  static std::optional<DataDirLock> TryAcquire(const std::filesystem::path& dir, std::string* reason,
                                               bool* heldElsewhere = nullptr);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  void Release();

  int fd_ = -1;
};

}  // namespace ks
