#include "packages/analytics/json_lines_sink.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace ks {

namespace {

const char* KindName(AnalyticsEvent::Kind kind) {
  switch (kind) {
    case AnalyticsEvent::Kind::ProgressionStart:
      return "progressionStart";
    case AnalyticsEvent::Kind::ProgressionComplete:
      return "progressionComplete";
    case AnalyticsEvent::Kind::Named:
      break;
  }
  return "event";
}

}  // namespace

JsonLinesSink::JsonLinesSink(Log& log, std::filesystem::path file) : log_(log), file_(std::move(file)) {}

JsonLinesSink::~JsonLinesSink() { Flush(); }

std::string JsonLinesSink::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json j;
  j["kind"] = KindName(event.kind);
  if (event.kind == AnalyticsEvent::Kind::Named) {
    j["name"] = event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [name, value] : event.params) {
      const std::string& key = name;  // clang before 16 cannot capture a structured binding
      std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
    }
    j["params"] = std::move(params);
  } else {
    j["texts"] = event.texts;
  }
  // Texts come from scene data and player names; a broken UTF-8 sequence must not lose the line.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesSink::Write(const AnalyticsEvent& event) {
  if (failed_) return;
  pending_.push_back(ToJsonLine(event));
}

void JsonLinesSink::Flush() {
  if (failed_ || pending_.empty()) return;
  // Appending keeps the lines of earlier flushes; binary mode keeps the line end a lone '\n' on
  // every platform.
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (!out) {
    Fail(std::strerror(errno));
    return;
  }
  for (const std::string& line : pending_) out << line << '\n';
  // Buffered output may fail only here, so the stream is checked again before the lines are let
  // go.
  out.flush();
  if (!out) {
    Fail("write failed");
    return;
  }
  pending_.clear();
}

void JsonLinesSink::Fail(const std::string& reason) {
  failed_ = true;
  pending_.clear();
  log_.Warning("Analytics events cannot be written to " + file_.string() + " (" + reason + "); they are dropped");
}

}  // namespace ks
