#pragma once
// Whether a mission or driving test of a town map can be played at all: a mission needs its
// passengers, each with a destination, and a driving test its checkpoints. The level lists ask
// it to disable a level's button, the command line to refuse starting it.
#include <optional>
#include <string>
#include <vector>

#include "content/city/city_map.h"

namespace ks {

// Why the level cannot start ("mission 5 has no passengers"), or nothing when it can.
std::optional<std::string> WhyLevelCannotStart(const CityMap& map, LevelKind kind, int number);
// The same for levels 1 … count of a kind: entry n − 1 the reason level n cannot start, or empty.
std::vector<std::string> WhyLevelsCannotStart(const CityMap& map, LevelKind kind, int count);

}  // namespace ks
