#include "game/drive/fail_cause.h"

namespace ks {

std::string_view FailCauseText(std::string_view cause) {
  struct Line {
    std::string_view cause, text;
  };
  static constexpr Line kLines[] = {
      {"water", "You drove into the river"},
      {"hurdle", "Road works ahead \u2014 drive around them"},
      {"time", "Time's up"},
      {"collision", "A driving test allows no collisions"},
      {"outside", "You left the town"},
  };
  for (const Line& line : kLines)
    if (line.cause == cause) return line.text;
  return {};
}

}  // namespace ks
