#pragma once
// The city's navigation mesh: the layout's soups as Recast input ("Road" carriageways, "Walkable"
// pavements and parks, and the zebra crossings as "Crossing", which walkers and cars both use),
// built once and then loaded from the Navigation service's cache.
#include <cstdint>

#include "content/city/city_layout.h"
#include "engine/nav/nav_mesh.h"

namespace ks {

class Navigation;

NavMeshBuildInput CityNavInput(const CityLayout& city);

struct CityNavResult {
  bool ok = false;
  bool fromCache = false;
  double seconds = 0.0;  // wall time of the build or the load
  int polygons = 0;
};

// Builds or loads the city's mesh and makes it the service's current mesh.
CityNavResult BuildCityNavMesh(Navigation& navigation, const CityLayout& city);

}  // namespace ks
