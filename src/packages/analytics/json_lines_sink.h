#pragma once
// The local stand-in for an analytics back end: each event becomes one JSON object on its own
// line of a file, appended, so a run's events can be read back (and tests can check them):
//   {"kind":"progressionStart","texts":["Mode CareerMode","Environment CityDay"]}
//   {"kind":"event","name":"LevelComp","params":{"CustomerPick":3}}
// Lines are held in memory until Flush. A file that cannot be opened or written is reported
// with one log line; the events after it are dropped and the game carries on.
#include <filesystem>
#include <string>
#include <vector>

#include "packages/analytics/analytics_sink.h"

namespace ks {

class Log;

class JsonLinesSink : public AnalyticsSink {
 public:
  JsonLinesSink(Log& log, std::filesystem::path file);
  ~JsonLinesSink() override;

  void Write(const AnalyticsEvent& event) override;
  void Flush() override;

  const std::filesystem::path& file() const { return file_; }
  // The file could not be written; nothing more is attempted this run.
  bool failed() const { return failed_; }

  // The line an event is written as (without the line break).
  static std::string ToJsonLine(const AnalyticsEvent& event);

 private:
  void Fail(const std::string& reason);

  Log& log_;
  std::filesystem::path file_;
  std::vector<std::string> pending_;
  bool failed_ = false;
};

}  // namespace ks
