/*
 * Turns progression steps and named events into records and hands them to a sink. Named events
 * gather in `pending_` until a progression step or a flush writes them out in call order.
 */
#include "packages/analytics/analytics.h"

#include "engine/scene/engine.h"
#include "packages/analytics/json_lines_sink.h"

namespace ks {

namespace {

std::unique_ptr<AnalyticsSink> SinkFor(Engine& engine, const std::filesystem::path& file) {
  if (file.empty()) return std::make_unique<NullAnalyticsSink>();
  return std::make_unique<JsonLinesSink>(engine.log(), file);
}

}  // namespace

Analytics::Analytics(Engine& engine, const std::filesystem::path& file) : Analytics(engine, SinkFor(engine, file)) {}

// A null sink is replaced here, so `sink_` can be used elsewhere without a check.
Analytics::Analytics(Engine&, std::unique_ptr<AnalyticsSink> sink)
    : sink_(sink ? std::move(sink) : std::make_unique<NullAnalyticsSink>()) {}

// Runs before the members are destroyed, so the sink still exists. After Shutdown the buffer is
// already empty and no event is written twice.
Analytics::~Analytics() { Flush(); }

void Analytics::ProgressionStart(std::string_view a, std::string_view b) {
  Progression(AnalyticsEvent::Kind::ProgressionStart, a, b);
}

void Analytics::ProgressionComplete(std::string_view a, std::string_view b) {
  Progression(AnalyticsEvent::Kind::ProgressionComplete, a, b);
}

void Analytics::Progression(AnalyticsEvent::Kind kind, std::string_view a, std::string_view b) {
  AnalyticsEvent event;
  event.kind = kind;
  event.texts = {std::string(a), std::string(b)};
  // Reporting A, then B, then starting a step writes A, B and the step, in that order.
  for (const AnalyticsEvent& named : pending_) sink_->Write(named);
  pending_.clear();
  sink_->Write(event);
  sink_->Flush();
}

void Analytics::ReportEvent(std::string_view name) { ReportEvent(name, AnalyticsParams{}); }

void Analytics::ReportEvent(std::string_view name, const AnalyticsParams& params) {
  AnalyticsEvent event;
  event.name = std::string(name);
  event.params = params;
  pending_.push_back(std::move(event));
}

void Analytics::Flush() {
  for (const AnalyticsEvent& named : pending_) sink_->Write(named);
  pending_.clear();
  sink_->Flush();
}

Analytics& InstallAnalytics(Engine& engine, const std::filesystem::path& file) {
  // When the service is already installed, `file` is ignored and the existing sink stays.
  if (Analytics* installed = engine.Get<Analytics>()) return *installed;
  return engine.Install(std::make_unique<Analytics>(engine, file));
}

}  // namespace ks
