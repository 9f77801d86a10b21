// The game's map, compiled in from maps/kerbside.json so the game needs no data path.
#include <stdexcept>

#include "content/city/city_map.h"

namespace ks {

namespace {
constexpr std::string_view kShippedMap =
#include "kerbside_map.inc"
    ;
}  // namespace

std::string_view ShippedCityMapText() { return kShippedMap; }

CityMap ShippedCityMap() {
  CityMapResult result = ParseCityMap(kShippedMap);
  if (!result.map) throw std::logic_error("built-in city map: " + result.error);
  return *result.map;
}

}  // namespace ks
