#pragma once
// The log kept on disk beside standard error: kerbside.log in the state folder, rotated when it
// reaches its size cap so the newest few files are all that is kept (kerbside.log.1 the one
// before, up to kerbside.log.4). A file that cannot be written turns the log file off, never
// the game.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace ks {

inline constexpr const char* kLogFileName = "kerbside.log";

class LogFile : public LogSink {
 public:
  struct Limits {
    uint64_t maxBytes = 1024 * 1024;  // a file is rotated before it grows past this
    int maxFiles = 5;                 // kerbside.log and up to maxFiles - 1 older ones
  };

  // Opens (appending) `dir`/kerbside.log. Something in the way that is not a file (a folder, say)
  // is replaced. `error` says why when the file cannot be opened.
  LogFile(const std::filesystem::path& dir, Limits limits, std::string* error);
  explicit LogFile(const std::filesystem::path& dir, std::string* error = nullptr) : LogFile(dir, Limits{}, error) {}
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }
  void Write(LogLevel level, std::string_view text) override;

 private:
  bool Open(std::string* error);
  void Rotate();

  std::filesystem::path path_;
  Limits limits_;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
};

}  // namespace ks
