#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <glm/geometric.hpp>
#include <map>
#include <set>

#include "content/city/city_geometry.h"
#include "content/city/city_layout.h"
#include "content/city/city_validation.h"
#include "small_map.h"

namespace ks {
namespace {

const CityLayout& Shipped() {
  // Built on the first call and kept for the whole test process, so the generator runs once for
  // all tests that use it. It is const because a change made by one test would show up in the
  // others.
  static const CityLayout city = [] {
    const CityMap map = ShippedCityMap();
    return GenerateCity(map, map.seed);
  }();
  return city;
}

TEST(CityGenerator, SameSeedRepeatsAndOtherSeedsChangeOnlyScenery) {
  const CityMap map = test::SmallMap();
  const CityLayout a = GenerateCity(map, 11), b = GenerateCity(map, 11), c = GenerateCity(map, 12);
  EXPECT_EQ(a.contentHash, b.contentHash);
  EXPECT_EQ(a.buildings.size(), b.buildings.size());
  EXPECT_NE(a.contentHash, c.contentHash);
  // The streets, lanes and navigation areas stay, so a navmesh cached for one seed fits all.
  EXPECT_EQ(a.roadHash, c.roadHash);
  EXPECT_EQ(a.navHash, c.navHash);
  // The loop below runs only if the counts agree, which also keeps the index valid in both
  // building lists. One differing colour or height is enough.
  bool sceneryDiffers = a.buildings.size() != c.buildings.size() || a.trees.size() != c.trees.size();
  for (size_t i = 0; !sceneryDiffers && i < a.buildings.size(); ++i)
    sceneryDiffers = a.buildings[i].colour != c.buildings[i].colour || a.buildings[i].height != c.buildings[i].height;
  EXPECT_TRUE(sceneryDiffers);
}

TEST(CityGenerator, ShippedMapValidatesClean) {
  const std::vector<std::string> faults = ValidateCity(Shipped());
  // Joins all faults into one text, so a failing run shows the complete list instead of just the
  // first.
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

TEST(CityGenerator, ShippedMapHoldsWhatTheDriveNeeds) {
  const CityLayout& city = Shipped();
  const CityMap map = ShippedCityMap();
  EXPECT_GE(map.blockWidths.size(), 8u);
  EXPECT_GE(map.blockDepths.size(), 8u);
  EXPECT_GE(city.max.x - city.min.x, 550.0f);
  EXPECT_GE(city.max.y - city.min.y, 550.0f);

  EXPECT_GE(city.zones.size(), 24u);
  int gas = 0;
  // A multiset keeps duplicates, so two service stations numbered 1 would fail the comparison
  // below, where a plain set would hide them.
  std::multiset<int> service;
  int zones = 0, water = 0, hurdles = 0, waterScripts = 0;
  for (const TaggedVolume& v : city.volumes) {
    // The comparison yields 0 or 1, so adding it counts the matching volumes.
    gas += v.tag == "GasStation";
    if (v.tag == "ServiceStation") service.insert(v.serviceStationNumber);
    zones += v.tag == "FinalPositionPath";
    water += v.tag == "water";
    waterScripts += v.waterScript;
    hurdles += v.tag == "Hurdles";
  }
  EXPECT_EQ(gas, 2);
  EXPECT_EQ(service, (std::multiset<int>{1, 2, 3, 4}));
  EXPECT_EQ(zones, static_cast<int>(city.zones.size()));
  EXPECT_GT(water, 0);
  EXPECT_EQ(waterScripts, water);
  EXPECT_GT(hurdles, 0);
  EXPECT_GE(city.taxiStarts.size(), 3u);
  EXPECT_FALSE(city.pickPoints.empty());
  EXPECT_EQ(city.rivers.size(), 1u);
  EXPECT_GE(city.bridges.size(), 2u);
  for (int n = 1; n <= 5; ++n)
    EXPECT_TRUE(std::any_of(city.levels.begin(), city.levels.end(),
                            [n](const LevelRoot& l) {
                              // A mission needs at least one customer and one point to reach; a
                              // driving test, checked below, needs only the points.
                              return l.kind == LevelKind::Mission && l.number == n && !l.customers.empty() &&
                                     !l.reachPoints.empty();
                            }))
        << "mission " << n;
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(std::any_of(city.levels.begin(), city.levels.end(),
                            [n](const LevelRoot& l) {
                              return l.kind == LevelKind::DrivingTest && l.number == n && !l.reachPoints.empty();
                            }))
        << "driving test " << n;
  // Scenery a player sees: varied houses, parks, plazas, lamps.
  std::set<std::tuple<float, float, float>> colours;
  std::set<int> floors;
  for (const Building& b : city.buildings)
    colours.insert({b.colour.r, b.colour.g, b.colour.b}), floors.insert(b.floors);
  EXPECT_GE(colours.size(), 8u);
  EXPECT_GE(floors.size(), 4u);
  EXPECT_GT(city.trees.size(), 50u);
  EXPECT_TRUE(
      std::any_of(city.props.begin(), city.props.end(), [](const Prop& p) { return p.kind == PropKind::Fountain; }));
  EXPECT_FALSE(city.rivers[0].promenade.empty());
}

// The traffic graph on its own: lanes joined by junction links, driven with the traffic.
class LaneGraph {
 public:
  // Keeps a reference, so the city must outlive the graph. next_ has one entry for each lane,
  // listing the lanes its links lead to, and a lane without links gets an empty list.
  explicit LaneGraph(const CityLayout& city) : city_(city), next_(city.lanes.size()) {
    for (const RoadLink& l : city.links) next_[l.fromLane].push_back(l.toLane);
  }
  // Lanes within `reach` of p; with a heading, only lanes driving that way.
  std::vector<int> LanesNear(Vec3 p, float reach, const float* yaw = nullptr) const {
    std::vector<int> found;
    for (size_t i = 0; i < city_.lanes.size(); ++i) {
      const auto& w = city_.lanes[i].waypoints;
      // The direction runs from the first to the last waypoint, which treats the lane as straight.
      const Vec2 dir = glm::normalize(Flat(w.back()) - Flat(w.front()));
      // A dot product of 0.9 allows about 25 degrees of difference, which drops the oncoming lane
      // and the cross streets.
      if (yaw && glm::dot(dir, DirectionOf(*yaw)) < 0.9f) continue;
      if (DistanceToPolyline(Flat(p), w) <= reach) found.push_back(static_cast<int>(i));
    }
    return found;
  }
  // Breadth-first search along the links in driving direction. Returns one flag per lane, and the
  // starting lane counts as reached. Lanes are flagged when they are queued, so each enters the
  // queue once and the search ends even though streets form loops.
  std::vector<char> ReachedFrom(int lane) const {
    std::vector<char> seen(next_.size(), 0);
    std::deque<int> open{lane};
    seen[lane] = 1;
    while (!open.empty()) {
      const int l = open.front();
      open.pop_front();
      for (int n : next_[l])
        if (!seen[n]) seen[n] = 1, open.push_back(n);
    }
    return seen;
  }

 private:
  const CityLayout& city_;
  std::vector<std::vector<int>> next_;
};

TEST(CityGenerator, EveryDestinationAndPickPointIsReachableByLaneFromEveryStart) {
  const CityLayout& city = Shipped();
  const LaneGraph graph(city);
  const float lane = city.streets.laneWidth, pavement = city.streets.pavementWidth;
  for (size_t s = 0; s < city.taxiStarts.size(); ++s) {
    const Placement& start = city.taxiStarts[s];
    const std::vector<int> from = graph.LanesNear(start.position, 0.5f, &start.yaw);
    // Exactly one lane must match, otherwise it would be unclear where the taxi sets off. This
    // also guards the from[0] below.
    ASSERT_EQ(from.size(), 1u) << "taxi start " << s;
    const std::vector<char> reached = graph.ReachedFrom(from[0]);
    auto any = [&](const std::vector<int>& lanes) {
      return std::any_of(lanes.begin(), lanes.end(), [&](int l) { return reached[l] != 0; });
    };
    // The heading is passed because the taxi must arrive in a lane that runs the way the final
    // position faces, not merely on the same street.
    for (const Zone& z : city.zones)
      EXPECT_TRUE(any(graph.LanesNear(z.finalPosition.position, 0.5f, &z.finalPosition.yaw)))
          << "zone " << z.name << " from start " << s;
    // Pick points are matched by distance alone, so a lane in either direction will do. The reach
    // of a pavement plus a lane allows for a point that stands off the road.
    for (size_t p = 0; p < city.pickPoints.size(); ++p)
      EXPECT_TRUE(any(graph.LanesNear(city.pickPoints[p].position, pavement + lane)))
          << "pick point " << p << " from start " << s;
  }
}

TEST(CityGenerator, ZoneDestinationsLieBetween100And600UnitsAtAKerb) {
  const CityLayout& city = Shipped();
  std::set<int> destinations;
  for (const Zone& z : city.zones) {
    const TaggedVolume& v = city.volumes[z.volume];
    EXPECT_EQ(v.tag, "FinalPositionPath");
    // Measured in a straight line from the zone's own volume to its final position, not along the
    // streets.
    const float d = glm::length(z.finalPosition.position - v.pose.position);
    EXPECT_GE(d, 100.0f) << z.name;
    EXPECT_LE(d, 600.0f) << z.name;
    EXPECT_NE(z.destinationZone, v.zone) << z.name;
    // The aim point sits just inside the kerb, beside FinalPosition.
    EXPECT_LT(glm::length(z.aimPoint - z.finalPosition.position), city.streets.laneWidth) << z.name;
    destinations.insert(z.destinationZone);
  }
  // Destinations spread over the town instead of piling onto one kerb.
  EXPECT_GE(destinations.size(), city.zones.size() / 2);
}

// Calls f with the three corners of each triangle and the triangle's number t, which is also its
// index into soup.crossing. Triangle t takes its corners from indices 3t to 3t+2.
void ForEachTriangle(const TriangleSoup& soup, const std::function<void(std::array<Vec3, 3>, size_t)>& f) {
  for (size_t t = 0; t < soup.triangleCount(); ++t)
    f({soup.vertices[soup.indices[3 * t]], soup.vertices[soup.indices[3 * t + 1]],
       soup.vertices[soup.indices[3 * t + 2]]},
      t);
}

TEST(CityGenerator, RoadAndWalkableAreasNeverOverlapAndFaceUp) {
  const CityLayout small = GenerateCity(test::SmallMap(), 3);
  for (const CityLayout* city : {&Shipped(), &small}) {
    SCOPED_TRACE(city->name);
    // Filled completely first, because every walkable triangle below is compared with all road
    // triangles.
    std::vector<std::array<Vec2, 3>> road;
    ForEachTriangle(city->nav.road, [&](std::array<Vec3, 3> t, size_t) {
      // The corner order decides which way a triangle faces. Edges along +z and then +x give a
      // cross product of (0, 1, 0), which points up; the reverse order would point down.
      EXPECT_GT(glm::cross(t[1] - t[0], t[2] - t[0]).y, 0.0f);
      road.push_back({Flat(t[0]), Flat(t[1]), Flat(t[2])});
    });
    // Overlaps are counted and checked once at the end, so one misplaced area does not print a
    // failure for each pair of triangles.
    size_t overlaps = 0, crossings = 0;
    ForEachTriangle(city->nav.walkable, [&](std::array<Vec3, 3> t, size_t i) {
      EXPECT_GT(glm::cross(t[1] - t[0], t[2] - t[0]).y, 0.0f);
      // The flag adds 1 for each triangle that belongs to a crossing. A crossing is one quad,
      // hence the two triangles per crossing expected below.
      crossings += city->nav.walkable.crossing[i];
      const std::array<Vec2, 3> w{Flat(t[0]), Flat(t[1]), Flat(t[2])};
      for (const auto& r : road)
        if (TrianglesOverlap(w, r)) ++overlaps;
    });
    EXPECT_EQ(overlaps, 0u);
    EXPECT_EQ(crossings, 2 * city->crossings.size());
    // The flags run parallel to the triangles, so both lists must have the same length.
    EXPECT_EQ(city->nav.road.crossing.size(), city->nav.road.triangleCount());
  }
}

// Walkers share one connected walkable area: pavements join across the crossings, the parks and
// the promenade, so a passenger can walk from any pick point or zone to any other.
TEST(CityGenerator, WalkableAreaJoinsEveryPickPointAndZone) {
  const CityLayout& city = Shipped();
  const TriangleSoup& soup = city.nav.walkable;
  std::vector<std::array<Vec2, 3>> tris;
  ForEachTriangle(soup, [&](std::array<Vec3, 3> t, size_t) { tris.push_back({Flat(t[0]), Flat(t[1]), Flat(t[2])}); });
  // A union-find forest: each triangle starts as its own root, and triangles with the same root
  // belong to the same connected area.
  std::vector<size_t> parent(tris.size());
  for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  // Follows the parents up to the root and, on the way back, points each visited triangle straight
  // at it, which keeps later lookups short. It is a std::function because the lambda has to call
  // itself by name.
  std::function<size_t(size_t)> find = [&](size_t i) { return parent[i] == i ? i : parent[i] = find(parent[i]); };
  // Triangles that touch or overlap, found through 10 m buckets.
  std::map<std::pair<int, int>, std::vector<size_t>> buckets;
  // Each triangle is entered under the cells of its corners, so two triangles are compared only
  // when they have corners in the same cell.
  for (size_t i = 0; i < tris.size(); ++i)
    for (const Vec2& p : tris[i]) {
      // floor is needed for negative coordinates: x = -3 belongs to cell -1, but a bare cast of
      // -0.3 would give 0 and mix it with x = 3.
      auto& bucket = buckets[{static_cast<int>(std::floor(p.x / 10.0f)), static_cast<int>(std::floor(p.y / 10.0f))}];
      // Several corners can fall in one cell. Since i only grows, looking at the last entry is
      // enough to keep a triangle from being listed twice.
      if (bucket.empty() || bucket.back() != i) bucket.push_back(i);
    }
  // Joining hangs one root under the other. If both triangles already share a root, it is simply
  // set to itself again, so a pair that meets in several buckets does no harm.
  for (const auto& [key, members] : buckets)
    for (size_t a = 0; a < members.size(); ++a)
      for (size_t b = a + 1; b < members.size(); ++b)
        if (TrianglesOverlap(tris[members[a]], tris[members[b]], -0.02f)) parent[find(members[a])] = find(members[b]);
  // Gives the root of the first triangle that contains the point, or -1 if it lies on none. Roots
  // are comparable only once all the joining above is done.
  auto componentAt = [&](Vec3 p) {
    for (size_t i = 0; i < tris.size(); ++i)
      if (TriangleContains(tris[i][0], tris[i][1], tris[i][2], Flat(p))) return static_cast<long>(find(i));
    return -1L;
  };
  const long main = componentAt(city.pickPoints[0].position);
  // Without this check, points that all lie off the walkable area would all give -1 and pass as
  // connected.
  ASSERT_GE(main, 0);
  for (size_t i = 0; i < city.pickPoints.size(); ++i)
    EXPECT_EQ(componentAt(city.pickPoints[i].position), main) << "pick point " << i;
  for (const Zone& z : city.zones) EXPECT_EQ(componentAt(city.volumes[z.volume].pose.position), main) << z.name;
}

TEST(CityGenerator, LanesStayOnTheCarriagewayAndTurnTheRightWay) {
  const CityLayout& city = Shipped();
  // Works on a copy, because the crossings are added to it and the shipped layout is shared
  // between tests.
  TriangleSoup drivable = city.nav.road;  // cars drive over the crossings too
  for (const Crossing& c : city.crossings) AddQuad(drivable, c.area, true);
  for (size_t i = 0; i < city.lanes.size(); ++i)
    for (const Vec3& p : city.lanes[i].waypoints) ASSERT_TRUE(SoupContains(drivable, Flat(p))) << "lane " << i;
  for (const RoadLink& l : city.links) {
    const auto& in = city.lanes[l.fromLane].waypoints;
    const auto& out = city.lanes[l.toLane].waypoints;
    // A link's path has to begin where the incoming lane ends and finish where the outgoing lane
    // begins, within a centimetre, so a car changes over without a jump.
    EXPECT_LT(glm::length(l.path.front() - in.back()), 0.01f);
    EXPECT_LT(glm::length(l.path.back() - out.front()), 0.01f);
    const Vec2 a = glm::normalize(Flat(in.back() - in.front())), b = glm::normalize(Flat(out.back() - out.front()));
    // Right-hand traffic in a left-handed frame: heading north, a right turn heads east.
    const float side = glm::dot(b, RightOf(a));
    if (l.turn == RoadTurn::Right) {
      EXPECT_GT(side, 0.9f);
    } else if (l.turn == RoadTurn::Left) {
      EXPECT_LT(side, -0.9f);
    } else if (l.turn == RoadTurn::Straight) {
      EXPECT_GT(glm::dot(a, b), 0.9f);
    }
  }
  // Kerb lanes run to the right of their street's centre line.
  for (const RoadLane& lane : city.lanes) {
    const RoadEdge& e = city.edges[lane.edge];
    const Vec2 heading = glm::normalize(Flat(lane.waypoints.back() - lane.waypoints.front()));
    // Measured from the end of the street where this lane starts: a lane that runs against its
    // edge begins at e.end. Using e.start for both would add the street's length to the offset.
    const Vec2 offset = Flat(lane.waypoints.front()) - Flat(lane.forward ? e.start : e.end);
    EXPECT_GT(glm::dot(offset, RightOf(heading)), 0.0f);
  }
}

// Lights stand where traffic meets from four ways and where the avenue meets a side street;
// corners and side-street T-junctions give way without them.
TEST(CityGenerator, LightsStandAtFourWayJunctionsAndTheAvenuesTJunctions) {
  const CityLayout& city = Shipped();
  int signalled = 0, fourWay = 0, avenueT = 0, sideT = 0, corners = 0;
  for (const RoadNode& n : city.nodes) {
    bool onAvenue = false;
    for (int e : n.edgeAt)
      if (e >= 0 && city.edges[e].lanesEachWay > 1) onAvenue = true;
    const int ways = n.approachCount();
    signalled += n.signalled;
    if (ways == 4) {
      ++fourWay;
      EXPECT_TRUE(n.signalled) << "four-way junction at column " << n.column << ", row " << n.row;
    } else if (ways == 3 && onAvenue) {
      ++avenueT;
      EXPECT_TRUE(n.signalled) << "avenue T-junction at column " << n.column << ", row " << n.row;
    } else {
      ++(ways == 3 ? sideT : corners);
      EXPECT_FALSE(n.signalled) << ways << "-way junction at column " << n.column << ", row " << n.row;
    }
  }
  // The shipped town: 43 junctions with lights, 3 of them where the avenue meets a side street.
  EXPECT_EQ(signalled, 43);
  EXPECT_EQ(avenueT, 3);
  EXPECT_EQ(fourWay, 40);
  EXPECT_GT(sideT + corners, 0);  // and some that give way
}

TEST(CityGenerator, SignalHeadsStandOnThePavementBesideTheirStopLines) {
  const CityLayout& city = Shipped();
  ASSERT_FALSE(city.junctions.empty());
  ASSERT_FALSE(city.signalHeads.empty());
  // Heads at junctions control lanes that end on the stop line. The separate heads in
  // city.signalHeads have lanes that run on across it, so there the line only has to meet the
  // lane.
  auto checkHead = [&](const SignalHead& h, bool laneEndsAtStopLine) {
    EXPECT_FALSE(h.incomingLanes.empty());
    EXPECT_TRUE(SoupContains(city.nav.walkable, Flat(h.pose.position)));
    EXPECT_TRUE(SoupContains(city.nav.road, Flat(h.stopLineA)));
    // The stop volume lies wholly past the stop line, the way the arriving drivers travel: a
    // taxi that stops at the line on red stays out of it.
    const Vec3 travel = Euler(0.0f, h.stopVolume.yaw, 0.0f) * kForward;
    const float past = glm::dot(h.stopVolume.center - h.stopLineA, travel);
    // Subtracting the half length gives the volume's near face. With its center 3 m past the line
    // and a half length of 2 m, the face lies 1 m past it.
    EXPECT_GE(past - h.stopVolume.halfExtents.z, -0.01f);
    // Across the road it covers the arriving lanes but keeps clear of the centre line, where the
    // front of a car turning into this street on the other side swings over.
    const Vec3 right = Euler(0.0f, h.stopVolume.yaw, 0.0f) * kRight;
    // stopLineA is the end of the line at the road's centre, and distances grow to the drivers'
    // right. A center at 3.5 m with a half width of 2.5 m covers 1 m to 6 m, which leaves the
    // centre line clear by more than the 0.5 m required.
    const float fromCentre = glm::dot(h.stopVolume.center - h.stopLineA, right);
    EXPECT_GE(fromCentre - h.stopVolume.halfExtents.x, 0.5f);
    EXPECT_LE(fromCentre + h.stopVolume.halfExtents.x, glm::length(h.stopLineB - h.stopLineA) + 0.01f);
    for (int l : h.incomingLanes) {
      // Only the sideways part of the distance counts, so this also works for a lane whose last
      // waypoint lies well beyond the stop line.
      const float laneAcross = glm::dot(city.lanes[l].waypoints.back() - h.stopLineA, right);
      EXPECT_LT(std::abs(laneAcross - fromCentre), h.stopVolume.halfExtents.x);
    }
    for (int l : h.incomingLanes) {
      const auto& w = city.lanes[l].waypoints;
      if (laneEndsAtStopLine)
        EXPECT_LT(DistanceToSegment(Flat(w.back()), Flat(h.stopLineA), Flat(h.stopLineB)), 0.01f);
      else
        EXPECT_LT(SegmentDistanceToPolyline(Flat(h.stopLineA), Flat(h.stopLineB), w), 0.01f);
    }
  };
  for (const RoadJunction& j : city.junctions) {
    SCOPED_TRACE("junction at node " + std::to_string(j.node));
    // Each street that arrives at the junction has one head, and the groups together must list as
    // many approaches as there are heads.
    EXPECT_EQ(static_cast<int>(j.heads.size()), city.nodes[j.node].approachCount());
    size_t grouped = 0;
    for (const ApproachGroup& g : j.groups) grouped += g.approaches.size();
    EXPECT_EQ(grouped, j.heads.size());
    for (const SignalHead& h : j.heads) checkHead(h, true);
  }
  for (const SignalHead& h : city.signalHeads) checkHead(h, false);
}

TEST(CityGenerator, BuildingsStandClearOfStreetsWaterAndEachOther) {
  const CityLayout& city = Shipped();
  for (size_t i = 0; i < city.buildings.size(); ++i) {
    const Building& b = city.buildings[i];
    // ASSERT stops at the first bad corner, since one misplaced building could otherwise fail many
    // times over.
    for (Vec2 c : Corners(b.footprint)) {
      ASSERT_FALSE(SoupContains(city.nav.road, c)) << "building " << i;
      ASSERT_FALSE(SoupContains(city.nav.walkable, c)) << "building " << i;
    }
    // Starting at i + 1 compares each pair once and never a building with itself.
    for (size_t k = i + 1; k < city.buildings.size(); ++k)
      ASSERT_FALSE(BoxesOverlap(b.footprint, city.buildings[k].footprint)) << "buildings " << i << " and " << k;
    // One entry per window, with two fronts and two sides on every floor: 4 floors with 3 windows
    // in front and 2 at the side make 4 × (6 + 4) = 40.
    EXPECT_EQ(b.litWindows.size(), static_cast<size_t>(b.floors * (2 * b.windowsFront + 2 * b.windowsSide)));
  }
}

}  // namespace
}  // namespace ks
