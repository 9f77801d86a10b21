/*
 * Joins the layout's road and walkable soups into one triangle list with an area for each
 * triangle, then hands it to the Navigation service to build or load. Each AddSoup call appends to
 * the same input, so vertices, indices and areas stay in step.
 */
#include "content/city_scene/city_nav.h"

#include <chrono>

#include "engine/nav/nav_areas.h"
#include "engine/nav/navigation.h"

namespace ks {

namespace {

// A soup's indices count from its own first vertex, so they are shifted by what is already there:
// after 300 vertices, index 5 becomes 305.
void AddSoup(NavMeshBuildInput& input, const TriangleSoup& soup, int area, bool crossingsApart) {
  const uint32_t base = static_cast<uint32_t>(input.vertices.size());
  input.vertices.insert(input.vertices.end(), soup.vertices.begin(), soup.vertices.end());
  for (size_t t = 0; t < soup.triangleCount(); ++t) {
    for (int k = 0; k < 3; ++k) input.indices.push_back(base + soup.indices[t * 3 + k]);
    // A crossing list shorter than the triangles is allowed: those past its end take the soup's
    // plain area.
    const bool crossing = crossingsApart && t < soup.crossing.size() && soup.crossing[t] != 0;
    input.areas.push_back(static_cast<uint8_t>(crossing ? NavAreas::kCrossing : area));
  }
}

}  // namespace

NavMeshBuildInput CityNavInput(const CityLayout& city) {
  NavMeshBuildInput input;
  AddSoup(input, city.nav.road, NavAreas::kRoad, false);
  AddSoup(input, city.nav.walkable, NavAreas::kWalkable, true);
  // One tile per 48 m keeps each Recast pass small and the cache file in pieces.
  input.settings.tileSize = 160;
  return input;
}

CityNavResult BuildCityNavMesh(Navigation& navigation, const CityLayout& city) {
  const NavMeshBuildInput input = CityNavInput(city);
  // The clock starts after the input is gathered, so seconds covers BuildOrLoad alone.
  const auto start = std::chrono::steady_clock::now();
  CityNavResult result;
  result.ok = navigation.BuildOrLoad(input);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (result.ok && navigation.mesh()) {
    result.fromCache = navigation.mesh()->loadedFromCache();
    result.polygons = navigation.mesh()->polygonCount();
  }
  return result;
}

}  // namespace ks
