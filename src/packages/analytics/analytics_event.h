#pragma once
// One analytics event as the game reports it: a progression step (start or complete, with two
// texts) or a named event with a parameter map.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace ks {

// A parameter's value. Text given as a string literal stays text (it does not turn into a bool).
using AnalyticsValue = std::variant<int, double, std::string, bool>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

struct AnalyticsEvent {
  enum class Kind { ProgressionStart, ProgressionComplete, Named };
  Kind kind = Kind::Named;
  std::vector<std::string> texts;  // progression steps
  std::string name;                // named events
  AnalyticsParams params;          // named events
};

}  // namespace ks
