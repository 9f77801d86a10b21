#pragma once
// The game's analytics: progression steps of a drive (start and complete, two texts each) and
// named events with parameters. Progression steps go out at once; named events wait in a buffer
// until Flush (or the end of the run), the way an event-analytics service batches them. The
// sink keeps the order of the calls, so a progression step also lets out the named events
// reported before it.
//
//   if (Analytics* a = engine().Get<Analytics>()) a->ReportEvent("LevelComp", {{"CustomerPick", 3}});
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/service.h"
#include "packages/analytics/analytics_event.h"
#include "packages/analytics/analytics_sink.h"

namespace ks {

class Engine;

// The file the stand-in back end writes in the data directory.
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class Analytics : public Service {
 public:
  // Events as JSON lines appended to `file`; an empty path keeps none.
  Analytics(Engine& engine, const std::filesystem::path& file);
  Analytics(Engine& engine, std::unique_ptr<AnalyticsSink> sink);
  ~Analytics() override;

  // Progression analytics
  void ProgressionStart(std::string_view a, std::string_view b);
  void ProgressionComplete(std::string_view a, std::string_view b);

  // Event analytics
  void ReportEvent(std::string_view name);
  void ReportEvent(std::string_view name, const AnalyticsParams& params);
  // Any map whose values are ints, doubles, texts or bools.
  template <class V>
  void ReportEvent(std::string_view name, const std::map<std::string, V>& params) {
    ReportEvent(name, AnalyticsParams(params.begin(), params.end()));
  }
  // Sends the buffered named events.
  void Flush();

  // Named events reported and not yet flushed.
  size_t pendingEvents() const { return pending_.size(); }
  AnalyticsSink& sink() { return *sink_; }

  void Shutdown() override { Flush(); }

 private:
  void Progression(AnalyticsEvent::Kind kind, std::string_view a, std::string_view b);

  std::unique_ptr<AnalyticsSink> sink_;
  std::vector<AnalyticsEvent> pending_;
};

// Installs the service once (returns the installed one if already there); `file` as above.
Analytics& InstallAnalytics(Engine& engine, const std::filesystem::path& file);

}  // namespace ks
