#include "engine/files/log_file.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace ks {

namespace {

std::filesystem::path Numbered(const std::filesystem::path& path, int n) {
  return n == 0 ? path : std::filesystem::path(path.string() + "." + std::to_string(n));
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& dir, Limits limits, std::string* error)
    : path_(dir / kLogFileName), limits_(limits) {
  std::error_code ec;
  if (std::filesystem::exists(path_, ec) && !std::filesystem::is_regular_file(path_, ec))
    std::filesystem::remove_all(path_, ec);
  Open(error);
}

LogFile::~LogFile() {
  if (file_) std::fclose(file_);
}

bool LogFile::Open(std::string* error) {
  file_ = std::fopen(path_.c_str(), "ae");  // e: a program the game starts does not inherit it
  if (!file_) {
    if (error) *error = "cannot open the log file " + path_.string() + ": " + std::strerror(errno);
    return false;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(path_, ec);
  size_ = ec ? 0 : size;
  return true;
}

// kerbside.log.3 -> .4, ..., kerbside.log -> .1; the oldest falls off the end.
void LogFile::Rotate() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::remove(Numbered(path_, limits_.maxFiles - 1), ec);
  for (int n = limits_.maxFiles - 2; n >= 0; --n) {
    if (std::filesystem::exists(Numbered(path_, n), ec))
      std::filesystem::rename(Numbered(path_, n), Numbered(path_, n + 1), ec);
  }
  if (limits_.maxFiles <= 1) std::filesystem::remove(path_, ec);
  Open(nullptr);
}

void LogFile::Write(LogLevel level, std::string_view text) {
  if (!file_) return;
  static constexpr const char* kLevel[] = {"info", "warning", "error"};
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc)) std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::string line = std::string(stamp) + " " + kLevel[static_cast<int>(level)] + ": ";
  line.append(text);
  line += '\n';
  if (size_ > 0 && size_ + line.size() > limits_.maxBytes) {
    Rotate();
    if (!file_) return;
  }
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);  // a crash right after a line must not lose it
  size_ += line.size();
}

}  // namespace ks
