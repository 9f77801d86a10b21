#pragma once
// The roads the traffic drives, as plain data: lanes (polylines in driving order), links through
// junctions from the end of one lane to the start of another, and signalled junctions whose
// approach groups take turns. A lane that arrives at a signalled junction has a stop line, at its
// end unless told otherwise.
// Crossings are only numbers here: where a lane or link passes one, it carries a yield point,
// and whoever owns the people answers whether the crossing is occupied.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace ks {

// A polyline with its lengths, so positions can be looked up by distance along it.
class TrafficPath {
 public:
  TrafficPath() = default;
  explicit TrafficPath(std::vector<Vec3> points);
  const std::vector<Vec3>& points() const { return points_; }
  float length() const { return along_.empty() ? 0.0f : along_.back(); }
  Vec3 PointAt(float distance) const;
  // Unit direction of travel at that distance (flat paths only need x and z).
  Vec3 DirectionAt(float distance) const;
  // How far the heading turns, in degrees, between two distances.
  float TurnBetween(float from, float to) const;
  // Distance along the path of the point nearest to `p`.
  float Project(Vec3 p) const;

 private:
  std::vector<Vec3> points_;
  std::vector<float> along_;
};

// The path passes a crossing: it should be clear before a car drives past `at`.
struct TrafficYield {
  int crossing = -1;
  float at = 0.0f;  // distance along the path where the crossing begins
};

// A signal standing over the lane away from any junction (a crossing's own lights): cars stop
// before `at` while the signal's node says Stop, or Wait while they can still stop in comfort.
struct TrafficSignalStop {
  int signal = -1;
  float at = 0.0f;  // distance along the lane of the stop line
};

struct TrafficLane {
  TrafficPath path;
  std::vector<TrafficYield> yields;
  std::vector<TrafficSignalStop> signals;  // in order along the lane
  float stopLine = -1.0f;                  // distance along where cars stop for the junction; below 0: the end
  // Filled by TrafficNetwork::Finish:
  std::vector<int> links;  // links leaving the lane's end
  int junction = -1;       // the signalled junction at its end, or −1
  int group = -1;          // its approach group there
};

struct TrafficLink {
  int fromLane = -1, toLane = -1;
  TrafficPath path;
  std::vector<TrafficYield> yields;
  int node = -1;  // the junction square it crosses (any number; −1: none)
  // Filled by TrafficNetwork::Finish: links of the same square whose paths come too close to
  // this one's (a car waits before entering while another drives one of them).
  std::vector<int> conflicts;
};

struct TrafficJunction {
  Vec3 position{0.0f};
  std::vector<std::vector<int>> groups;  // incoming lanes of each approach group, in cycle order
};

// A place on a lane: where a car set down there stands and which way it faces.
struct TrafficSpot {
  int lane = -1;  // −1: the network has no lanes
  float along = 0.0f;
  Vec3 position{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};
  float distance = 0.0f;  // flat metres from the point asked about
};

struct TrafficNetwork {
  std::vector<TrafficLane> lanes;
  std::vector<TrafficLink> links;
  std::vector<TrafficJunction> junctions;
  int crossingCount = 0;
  int signalCount = 0;            // stand-alone signals; each gets a node of its own
  float conflictDistance = 2.5f;  // m between two link paths that cannot be driven at once

  // Joins lanes to their links and junction groups; call once after filling in the lists.
  void Finish();
  // Empty when the network is sound, else one line naming the first fault (a link to a lane
  // that does not exist, a lane in two groups, a yield on a crossing out of range, ...).
  std::string Check() const;

  // Segments number the lanes first, then the links: what a car drives along.
  int segmentCount() const { return static_cast<int>(lanes.size() + links.size()); }
  bool IsLink(int segment) const { return segment >= static_cast<int>(lanes.size()); }
  const TrafficPath& PathOf(int segment) const;
  const std::vector<TrafficYield>& YieldsOf(int segment) const;
  int LinkSegment(int link) const { return static_cast<int>(lanes.size()) + link; }

  // The lane point nearest to `p` (flat distance), kept `endClearance` metres from the lane's
  // ends where the lane is long enough, so a car put there is not left in a junction. Of lanes
  // about as near as the nearest (the two sides of one street), the one heading most towards
  // `towards` wins.
  TrafficSpot NearestLaneSpot(Vec3 p, Vec3 towards, float endClearance = 4.0f) const;
};

}  // namespace ks
