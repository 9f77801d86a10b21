#pragma once
// What the route drawers share: the on-road test, the path query and laying the path's corners on
// the road as the points of the route line.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/navigation.h"

namespace ks {

class LineRenderer;

// The drawer counts as on the road while a road point lies this close.
inline constexpr float kRouteOnRoadRadius = 2.0f;
// The line floats this far above the road so it never sinks into the asphalt or the kerbs.
inline constexpr float kRouteLineLift = 0.25f;

// 1 shifted left by the named area's index (modulo 32); 0 for a name no area has.
int RouteAreaBit(std::string_view area);
// The mask a car's route is planned on: the area bit plus the zebra crossings, which are cut
// into the carriageway at every junction arm.
int CarRouteMask(int roadBit);

// Whether a point of the masked areas lies within kRouteOnRoadRadius of `at` (the point in `hit`).
bool NearRouteArea(Navigation& nav, Vec3 at, int mask, NavMeshHit& hit);
// The path from `from` to `to` on the masked areas into `path` (no corners when either end is off
// the mesh), and its corners as line points in `points`: each set on the mesh surface under it
// and lifted by kRouteLineLift.
void PlanRoute(Navigation& nav, Vec3 from, Vec3 to, int mask, NavPath& path, std::vector<Vec3>& points);
// The first `count` of `points` as the line's points.
void ShowRoute(LineRenderer& line, const std::vector<Vec3>& points, int count);

// One drawer's query buffers, kept between updates so a route query allocates nothing.
struct RouteQuery {
  NavPath path;
  NavMeshHit hit;
  std::vector<Vec3> points;

  // Off the masked areas at `from`: redraws the first `total` of `last` and returns false. On
  // them: draws the route from `from` to `to` and, when it has corners, keeps it in `last` and
  // `total`.
  bool Update(Navigation& nav, LineRenderer& line, Vec3 from, Vec3 to, int mask, std::vector<Vec3>& last, int& total);
};

}  // namespace ks
