#pragma once
// A route for the autopilot on the traffic network's lanes: from where the taxi is to a point at
// a kerb, through the junction links, so the taxi keeps to its lane the way the town's traffic
// does. It carries what the driver must watch along it: the stop lines of signalled junctions
// (with the lane whose mode tells red from green) and of stand-alone signals, and the zebra
// crossings.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "packages/traffic/traffic_network.h"

namespace ks::autopilot {

struct RouteStop {
  float at = 0.0f;  // distance along the route
  int lane = -1;    // the lane whose end the junction's signal governs, or −1
  int signal = -1;  // a stand-alone signal (a crossing's own lights), or −1
};

struct RouteYield {
  float at = 0.0f;
  int crossing = -1;
};

struct RoadRoute {
  TrafficPath path;                // starts at the taxi's place on its lane, ends at the goal
  std::vector<RouteStop> signals;  // in order along the route
  std::vector<RouteYield> yields;  // in order along the route
  // The network's segments (lanes, then links) it drives, each with where along it begins.
  std::vector<std::pair<float, int>> segments;
  // The segment at distance `at` along the route, or −1.
  int SegmentAt(float at) const;
};

// A place on a lane: which lane, and how far along it.
struct LanePlace {
  int lane = -1;
  float along = 0.0f;
  float offset = 0.0f;  // how far the point lies from the lane's centre line
};

// The lane nearest to `at` whose direction of travel agrees with `heading` (within about 70°;
// any heading when `heading` is zero), or nothing when no lane lies within `within` metres.
std::optional<LanePlace> NearestLane(const TrafficNetwork& net, Vec3 at, Vec3 heading, float within);

// The shortest drive from `from` to `to` (both places on lanes), going round the block when the
// goal lies behind on the same lane; nothing when the network does not connect them. Segments in
// `avoid` (lanes or links, numbered as the network numbers segments) are not driven.
std::optional<RoadRoute> PlanRoadRoute(const TrafficNetwork& net, const LanePlace& from, const LanePlace& to,
                                       const std::vector<int>& avoid = {});

}  // namespace ks::autopilot
