/*
 * Turns a network of lanes and links into one drivable path. NearestLane places a world position
 * on a lane, and PlanRoadRoute takes two such places and runs a Dijkstra search over lane starts,
 * adding up metres. The links it finds are walked back from the goal, then fed in driving order to
 * RouteBuilder, which joins the pieces and shifts each stop and yield from segment distance to
 * route distance. SegmentAt later maps a route distance back to its segment.
 */
#include "app/autopilot/road_route.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>
#include <queue>

namespace ks::autopilot {

namespace {

constexpr float kSameDirection = 0.35f;  // cosine: within about 70° of the lane's direction
constexpr float kAheadMargin = 3.0f;     // m: a goal closer behind than this is driven round the block

float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Gathers the route's points and watches, piece by piece.
class RouteBuilder {
 public:
  explicit RouteBuilder(const TrafficNetwork& net) : net_(net) {}

  // The part of `segment` from `from` to `to` metres along it.
  void Add(int segment, float from, float to) {
    const TrafficPath& path = net_.PathOf(segment);
    // Taken before any point is appended, so marks are offset from the route's length so far: with
    // start 40 and from 5, a yield at 12 lands at 47.
    const float start = length_;
    segments_.push_back({start, segment});
    Append(path.PointAt(from));
    const auto& points = path.points();
    float along = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
      along += glm::length(points[i] - points[i - 1]);
      if (along > from && along < to) Append(points[i]);
    }
    Append(path.PointAt(to));
    for (const TrafficYield& y : net_.YieldsOf(segment))
      if (y.at >= from && y.at <= to) yields_.push_back({start + y.at - from, y.crossing});
    if (!net_.IsLink(segment)) {
      const TrafficLane& lane = net_.lanes[static_cast<size_t>(segment)];
      const float stop = lane.stopLine >= 0.0f ? lane.stopLine : path.length();
      for (const TrafficSignalStop& signal : lane.signals)
        if (signal.at >= from && signal.at <= to) signals_.push_back({start + signal.at - from, -1, signal.signal});
      // The stop at a junction counts only when the piece runs to the lane's end, with 0.01 m for
      // rounding, and begins no later than the line; a goal short of the junction gets none.
      if (lane.junction >= 0 && to >= path.length() - 0.01f && stop >= from)
        signals_.push_back({start + stop - from, segment, -1});
    }
  }

  RoadRoute Finish() {
    return RoadRoute{TrafficPath(std::move(points_)), std::move(signals_), std::move(yields_), std::move(segments_)};
  }

 private:
  void Append(Vec3 p) {
    if (!points_.empty()) {
      const float step = glm::length(p - points_.back());
      // Drops near-duplicate points where pieces meet. The length grows only with kept points, so
      // it stays equal to that of the joined path.
      if (step < 0.05f) return;
      length_ += step;
    }
    points_.push_back(p);
  }
  const TrafficNetwork& net_;
  std::vector<Vec3> points_;
  std::vector<RouteStop> signals_;
  std::vector<RouteYield> yields_;
  std::vector<std::pair<float, int>> segments_;
  float length_ = 0.0f;
};

}  // namespace

int RoadRoute::SegmentAt(float at) const {
  int found = -1;
  // Starts never decrease, so the last one not beyond the distance wins; -1 means an empty route
  // or a distance before its beginning.
  for (const auto& [start, segment] : segments)
    if (start <= at) found = segment;
  return found;
}

std::optional<LanePlace> NearestLane(const TrafficNetwork& net, Vec3 at, Vec3 heading, float within) {
  std::optional<LanePlace> best;
  // A heading with no flat length cannot be normalised, so it switches the direction test off.
  const bool anyHeading = glm::length(Vec2(heading.x, heading.z)) < 1e-4f;
  const Vec3 flatHeading = anyHeading ? Vec3(0.0f) : glm::normalize(Vec3(heading.x, 0.0f, heading.z));
  for (size_t l = 0; l < net.lanes.size(); ++l) {
    const TrafficPath& path = net.lanes[l].path;
    if (path.points().size() < 2) continue;
    const float along = path.Project(at);
    const float offset = FlatDistance(path.PointAt(along), at);
    if (offset > within || (best && offset >= best->offset)) continue;
    // Tested before the lane becomes best, so a closer lane running the wrong way cannot hide a
    // farther one that fits.
    if (!anyHeading && glm::dot(path.DirectionAt(along), flatHeading) < kSameDirection) continue;
    best = LanePlace{static_cast<int>(l), along, offset};
  }
  return best;
}

std::optional<RoadRoute> PlanRoadRoute(const TrafficNetwork& net, const LanePlace& from, const LanePlace& to,
                                       const std::vector<int>& avoid) {
  auto avoided = [&](int segment) { return std::find(avoid.begin(), avoid.end(), segment) != avoid.end(); };
  const int laneCount = static_cast<int>(net.lanes.size());
  if (from.lane < 0 || from.lane >= laneCount || to.lane < 0 || to.lane >= laneCount) return std::nullopt;
  RouteBuilder route(net);
  // With the taxi at 50 m, a goal at 53 m is driven to directly; one at 52 m or behind goes
  // through the search and comes back round to this lane.
  if (from.lane == to.lane && to.along >= from.along + kAheadMargin) {
    route.Add(from.lane, from.along, to.along);
    return route.Finish();
  }

  // Shortest way to the start of every lane, leaving the taxi's lane at its end.
  constexpr float kUnreached = std::numeric_limits<float>::infinity();
  std::vector<float> cost(static_cast<size_t>(laneCount), kUnreached);
  std::vector<int> via(static_cast<size_t>(laneCount), -1);  // the link that reaches it
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  auto relax = [&](int lane, float reached) {
    for (int link : net.lanes[static_cast<size_t>(lane)].links) {
      const TrafficLink& k = net.links[static_cast<size_t>(link)];
      const float c = reached + k.path.length();
      if (k.toLane < 0 || k.toLane >= laneCount || c >= cost[static_cast<size_t>(k.toLane)]) continue;
      // The goal's lane may be entered even when avoided, otherwise a goal on it could not be
      // reached.
      if (avoided(net.LinkSegment(link)) || (avoided(k.toLane) && k.toLane != to.lane)) continue;
      cost[static_cast<size_t>(k.toLane)] = c;
      via[static_cast<size_t>(k.toLane)] = link;
      open.push({c, k.toLane});
    }
  };
  relax(from.lane, net.lanes[static_cast<size_t>(from.lane)].path.length() - from.along);
  while (!open.empty()) {
    const auto [c, lane] = open.top();
    open.pop();
    // A cheaper way was found after this entry was queued, so it is stale.
    if (c > cost[static_cast<size_t>(lane)]) continue;
    if (lane == to.lane) break;
    relax(lane, c + net.lanes[static_cast<size_t>(lane)].path.length());
  }
  if (via[static_cast<size_t>(to.lane)] < 0) return std::nullopt;

  // Back from the goal to the taxi's lane, then forwards.
  std::vector<int> links;
  for (int lane = to.lane;;) {
    const int link = via[static_cast<size_t>(lane)];
    links.push_back(link);
    lane = net.links[static_cast<size_t>(link)].fromLane;
    // The links out of the taxi's lane were relaxed first and cheapest, so the walk back never
    // passes through it on the way.
    if (lane == from.lane) break;
    // A walk longer than the number of links must be repeating itself, so it gives up rather than
    // loop.
    if (lane < 0 || lane >= laneCount || links.size() > net.links.size()) return std::nullopt;
  }
  route.Add(from.lane, from.along, net.lanes[static_cast<size_t>(from.lane)].path.length());
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    const TrafficLink& k = net.links[static_cast<size_t>(*it)];
    route.Add(net.LinkSegment(*it), 0.0f, k.path.length());
    const bool last = k.toLane == to.lane && std::next(it) == links.rend();
    const TrafficPath& lane = net.lanes[static_cast<size_t>(k.toLane)].path;
    route.Add(k.toLane, 0.0f, last ? to.along : lane.length());
  }
  return route.Finish();
}

}  // namespace ks::autopilot
