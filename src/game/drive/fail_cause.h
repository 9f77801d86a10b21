#pragma once
// What the level-failed card says beneath its title for each cause a failure reports ("water",
// "hurdle", "time", "collision", "outside"); empty for a cause with nothing more to say.
#include <string_view>

namespace ks {

std::string_view FailCauseText(std::string_view cause);

}  // namespace ks
