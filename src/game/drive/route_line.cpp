/*
 * Turns navigation paths into points for a line renderer. RouteQuery::Update tests the start point
 * first, then plans and shows a route, or falls back to the route the caller kept from an earlier
 * call.
 */
#include "game/drive/route_line.h"

#include <algorithm>

#include "engine/nav/nav_areas.h"
#include "engine/nav/navigation.h"
#include "engine/render/line_renderer.h"

namespace ks {

namespace {
// How far above or below a corner the surface is looked for: corners between polygons carry the
// coarse polygon height, the surface under them is within a cell or two of it.
constexpr float kSurfaceSearch = 1.0f;
}  // namespace

int RouteAreaBit(std::string_view area) {
  const int index = NavAreas::IndexOf(area);
  // The shift is unsigned because index 31 reaches the sign bit of an int.
  return index < 0 ? 0 : static_cast<int>(1u << (index % 32));
}

int CarRouteMask(int roadBit) { return roadBit | NavAreas::MaskOf("Crossing"); }

bool NearRouteArea(Navigation& nav, Vec3 at, int mask, NavMeshHit& hit) {
  return nav.SamplePosition(at, kRouteOnRoadRadius, mask, hit);
}

void PlanRoute(Navigation& nav, Vec3 from, Vec3 to, int mask, NavPath& path, std::vector<Vec3>& points) {
  nav.CalculatePath(from, to, mask, path);
  points.clear();
  points.reserve(path.corners.size());
  NavMeshHit surface;
  for (const Vec3& corner : path.corners) {
    Vec3 p = corner;
    // Only the height is taken from the surface, so the line does not shift sideways. Without a
    // surface nearby the corner keeps its own height.
    if (nav.SamplePosition(corner, kSurfaceSearch, mask, surface)) p.y = surface.position.y;
    p.y += kRouteLineLift;
    points.push_back(p);
  }
}

void ShowRoute(LineRenderer& line, const std::vector<Vec3>& points, int count) {
  // A negative or too large count is cut to what the list holds.
  const size_t n = static_cast<size_t>(std::clamp(count, 0, static_cast<int>(points.size())));
  line.points.assign(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n));
}

bool RouteQuery::Update(Navigation& nav, LineRenderer& line, Vec3 from, Vec3 to, int mask, std::vector<Vec3>& last,
                        int& total) {
  if (!NearRouteArea(nav, from, mask, hit)) {
    ShowRoute(line, last, total);
    return false;
  }
  PlanRoute(nav, from, to, mask, path, points);
  ShowRoute(line, points, static_cast<int>(points.size()));
  // An empty path clears the line but leaves the kept route alone, so it can still be redrawn off
  // the road.
  if (!points.empty()) {
    last = points;
    total = static_cast<int>(last.size());
  }
  return true;
}

}  // namespace ks
