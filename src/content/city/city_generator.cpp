#include "content/city/city_stages.h"

namespace ks {

CityLayout GenerateCity(const CityMap& map, uint64_t seed) {
  CityLayout city;
  city.name = map.name;
  city.seed = seed;
  city.streets = map.streets;
  const CityGrid grid(map);
  city.min = grid.extentMin();
  city.max = grid.extentMax();
  const RiverShape river = ShapeRiver(map);
  // Order matters: the river trims its promenade against the finished carriageway, and the
  // blocks keep clear of both.
  BuildRoads(map, grid, river, city);
  BuildRiver(river, grid, city);
  BuildBlocks(map, grid, river, seed, city);
  BuildPlaces(map, grid, river, city);
  BuildWalkable(city);
  HashLayout(city);
  return city;
}

}  // namespace ks
