#include "content/city/level_check.h"

namespace ks {

std::optional<std::string> WhyLevelCannotStart(const CityMap& map, LevelKind kind, int number) {
  const std::string name = (kind == LevelKind::Mission ? "mission " : "driving test ") + std::to_string(number);
  for (const MapLevel& level : map.levels) {
    if (level.kind != kind || level.number != number) continue;
    if (kind == LevelKind::DrivingTest) {
      if (level.reachPoints.empty()) return name + " has no checkpoints";
      return std::nullopt;
    }
    if (level.customers.empty()) return name + " has no passengers";
    if (level.reachPoints.size() < level.customers.size()) return name + " has a passenger without a destination";
    return std::nullopt;
  }
  return name + " is not in the town";
}

std::vector<std::string> WhyLevelsCannotStart(const CityMap& map, LevelKind kind, int count) {
  std::vector<std::string> why;
  for (int n = 1; n <= count; ++n) why.push_back(WhyLevelCannotStart(map, kind, n).value_or(""));
  return why;
}

}  // namespace ks
