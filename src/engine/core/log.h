#pragma once
// The debug log: every line the game writes about its own flow ("not ready", "missing object")
// lands here with the frame it was written on. Tests read it; desktop runs may echo it to stderr.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  int64_t frame;
};

// Somewhere else every line goes as it is written (the log file); not owned by the log.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

class Log {
 public:
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }
  void Write(LogLevel level, std::string_view text);

  const std::vector<LogEntry>& entries() const { return entries_; }
  // True when some line equals `text` exactly.
  bool Contains(std::string_view text) const;
  // How many lines equal `text` exactly.
  int Count(std::string_view text) const;
  void Clear() { entries_.clear(); }

  // Echoed lines are those of level `from` and above.
  void SetEcho(bool echoToStderr, LogLevel from = LogLevel::Info) {
    echo_ = echoToStderr;
    echoFrom_ = from;
  }
  // Null detaches; the sink must outlive the log or be detached first.
  void SetSink(LogSink* sink) { sink_ = sink; }
  void SetFrame(int64_t frame) { frame_ = frame; }

 private:
  static constexpr size_t kMaxEntries = 20000;  // older lines are dropped beyond this
  std::vector<LogEntry> entries_;
  bool echo_ = false;
  LogLevel echoFrom_ = LogLevel::Info;
  LogSink* sink_ = nullptr;
  int64_t frame_ = 0;
};

}  // namespace ks
