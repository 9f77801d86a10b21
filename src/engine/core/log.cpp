#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace ks {

void Log::Write(LogLevel level, std::string_view text) {
  if (entries_.size() >= kMaxEntries) {
    entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 4);
  }
  entries_.push_back({level, std::string(text), frame_});
  if (sink_) sink_->Write(level, text);
  if (echo_ && level >= echoFrom_) {
    static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
  }
}

bool Log::Contains(std::string_view text) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; });
}

int Log::Count(std::string_view text) const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; }));
}

}  // namespace ks
