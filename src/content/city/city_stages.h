#pragma once
// The generator's stages, in the order GenerateCity runs them. Each fills its part of the layout.
#include <vector>

#include "content/city/city_grid.h"
#include "content/city/city_layout.h"

namespace ks {

// The river's smoothed centre line and the distances the stages keep from it.
struct RiverShape {
  std::vector<Vec3> centre;
  float halfWidth = 0.0f;
  float bankWidth = 0.0f;
  bool present() const { return centre.size() >= 2; }
  // Distance from the centre line; effectively infinite without a river.
  float Distance(Vec2 p) const;
  // Inside the water or its embankment promenade, with `margin` metres to spare.
  bool Near(Vec2 p, float margin) const { return present() && Distance(p) < halfWidth + bankWidth + margin; }
};

RiverShape ShapeRiver(const CityMap& map);

// Nodes, edges, lanes, links, junctions with signals, markings, crossings, bridges, road soup.
void BuildRoads(const CityMap& map, const CityGrid& grid, const RiverShape& river, CityLayout& city);
// Water surface, embankment railings and the promenade (kept clear of the carriageway).
void BuildRiver(const RiverShape& river, const CityGrid& grid, CityLayout& city);
// Blocks, pavements, buildings, parks, plazas, trees, lamps and benches; seed-dependent.
void BuildBlocks(const CityMap& map, const CityGrid& grid, const RiverShape& river, uint64_t seed, CityLayout& city);
// Tagged volumes, zones with their destinations, pick points, taxi starts, levels, walker areas.
void BuildPlaces(const CityMap& map, const CityGrid& grid, const RiverShape& river, CityLayout& city);
// The "Walkable" soup from pavements, crossings, parks, plazas, promenade and bridge footways.
void BuildWalkable(CityLayout& city);
void HashLayout(CityLayout& city);

}  // namespace ks
