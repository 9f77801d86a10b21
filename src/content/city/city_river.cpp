// The river: a smooth bend through the town, sunk below street level between embankment walls,
// with a promenade on both banks wherever no street runs.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "content/city/city_geometry.h"
#include "content/city/city_stages.h"

namespace ks {

namespace {
constexpr float kStep = 6.0f;  // spacing of the smoothed centre line, m

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve. The slope at p1 is
// half of p2 - p0, which the next stretch shares at its own start, so the joints have no kink.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Splits the quad along its 0-2 diagonal and tests both halves against each road triangle. Heights
// are dropped, so a strip at kerb height still counts as overlapping a road at 0.
bool OverlapsRoad(const Quad& q, const TriangleSoup& road) {
  const std::array<Vec2, 3> qa{Flat(q[0]), Flat(q[1]), Flat(q[2])}, qb{Flat(q[0]), Flat(q[2]), Flat(q[3])};
  for (size_t t = 0; t + 2 < road.indices.size(); t += 3) {
    const std::array<Vec2, 3> tri{Flat(road.vertices[road.indices[t]]), Flat(road.vertices[road.indices[t + 1]]),
                                  Flat(road.vertices[road.indices[t + 2]])};
    if (TrianglesOverlap(qa, tri) || TrianglesOverlap(qb, tri)) return true;
  }
  return false;
}
}  // namespace

// Without a river the distance is the largest float, so that comparisons treat the water as
// endlessly far away.
float RiverShape::Distance(Vec2 p) const {
  return present() ? DistanceToPolyline(p, centre) : std::numeric_limits<float>::max();
}

// Returns an empty shape when the map has no river. BuildRoads needs this centre line before
// BuildRiver can run.
RiverShape ShapeRiver(const CityMap& map) {
  RiverShape shape;
  if (!map.river) return shape;
  const std::vector<Vec2>& pts = map.river->points;
  shape.halfWidth = map.river->width * 0.5f;
  shape.bankWidth = map.river->bankWidth;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    // The first and last stretch lack an outer neighbour, so the end point itself is used twice.
    const Vec2 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[std::min(i + 2, pts.size() - 1)];
    // A 20 m stretch gets 4 steps of about 5 m. The loop stops short of t = 1, because that point
    // is the start of the next stretch; the very last point is added after the loops.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(p2 - p1) / kStep)));
    for (int s = 0; s < steps; ++s)
      shape.centre.push_back(AtHeight(CatmullRom(p0, p1, p2, p3, static_cast<float>(s) / steps), 0.0f));
  }
  shape.centre.push_back(AtHeight(pts.back(), 0.0f));
  return shape;
}

// Must follow BuildRoads: it reads city.bridges to interrupt the railings and city.nav.road to
// keep the promenade off the streets.
void BuildRiver(const RiverShape& shape, const CityGrid& grid, CityLayout& city) {
  if (!shape.present()) return;
  River river;
  river.centre = shape.centre;
  river.width = shape.halfWidth * 2.0f;
  river.bankWidth = shape.bankWidth;
  const std::vector<Vec3>& c = shape.centre;
  const Vec2 lo = grid.extentMin(), hi = grid.extentMax();
  auto inside = [&](Vec2 p) { return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y; };
  // Takes the direction from the previous to the next point, so the two quads meeting at a point
  // use the same normal and share an edge. The end points use their one neighbour.
  auto normalAt = [&](size_t i) {
    const Vec2 d = Flat(c[std::min(i + 1, c.size() - 1)]) - Flat(c[i == 0 ? 0 : i - 1]);
    return RightOf(glm::normalize(d));
  };
  auto onBridge = [&](Vec2 p) {
    for (const Bridge& b : city.bridges)
      if (TriangleContains(Flat(b.deck[0]), Flat(b.deck[1]), Flat(b.deck[2]), p) ||
          TriangleContains(Flat(b.deck[0]), Flat(b.deck[2]), Flat(b.deck[3]), p))
        return true;
    return false;
  };
  // The railing now being collected for each bank; it moves to river.railings when it is
  // interrupted or the river ends.
  std::array<std::vector<Vec3>, 2> run;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    const Vec2 a = Flat(c[i]), b = Flat(c[i + 1]), na = normalAt(i), nb = normalAt(i + 1);
    const float h = shape.halfWidth;
    river.water.push_back(Upward({AtHeight(a - na * h, river.waterLevel), AtHeight(b - nb * h, river.waterLevel),
                                  AtHeight(b + nb * h, river.waterLevel), AtHeight(a + na * h, river.waterLevel)}));
    for (int s = 0; s < 2; ++s) {
      const float sign = s == 0 ? -1.0f : 1.0f;
      const Vec2 wa = a + na * (h * sign), wb = b + nb * (h * sign);
      // Each stretch adds just its far point, so the first one has to add the starting point as
      // well.
      if (i == 0) river.embankment[s].push_back(AtHeight(wa, city.streets.kerbHeight));
      river.embankment[s].push_back(AtHeight(wb, city.streets.kerbHeight));
      // Railings run along the wall tops inside the town and break where a bridge passes over.
      if (inside(wa) && !onBridge(wa)) {
        run[s].push_back(AtHeight(wa, city.streets.kerbHeight));
      } else {
        // A single point makes no railing, so shorter runs are dropped.
        if (run[s].size() >= 2) river.railings.push_back(run[s]);
        run[s].clear();
      }
      if (shape.bankWidth <= 0.0f) continue;
      // With a half width of 10 and a bank of 4, the strip runs from -10 to -14 on one side and
      // from 10 to 14 on the other.
      const float inner = h * sign, outer = (h + shape.bankWidth) * sign;
      const Quad strip = Upward(
          {AtHeight(a + na * inner, city.streets.kerbHeight), AtHeight(b + nb * inner, city.streets.kerbHeight),
           AtHeight(b + nb * outer, city.streets.kerbHeight), AtHeight(a + na * outer, city.streets.kerbHeight)});
      if (!inside(a + na * outer) || !inside(b + nb * outer) || OverlapsRoad(strip, city.nav.road)) continue;
      river.promenade.push_back(strip);
      // Lamps at the outer edge light the water at night; walkers stroll along the banks.
      const float kerb = city.streets.kerbHeight;
      // Counts stretches, not metres: with points up to about 6 m apart, every fourth one puts
      // lamps some 24 m apart. Strips skipped above get none.
      if (i % 4 == 0)
        city.props.push_back(
            {PropKind::StreetLamp, {AtHeight(a + na * (outer - 0.5f * sign), kerb), YawOf(-na * sign)}});
      if (i % 6 == 0) {
        const Vec2 mid = (a + b) * 0.5f + (na + nb) * 0.5f * ((h + shape.bankWidth * 0.5f) * sign);
        city.walkerAreas.push_back(
            {{AtHeight(mid, kerb + 1.0f), Vec3(shape.bankWidth * 0.5f, 1.0f, 9.0f), YawOf(b - a)}, 6.0f});
      }
    }
  }
  // Picks up railings still open at the end of the river.
  for (auto& r : run)
    if (r.size() >= 2) river.railings.push_back(r);
  city.rivers.push_back(river);
}

}  // namespace ks
