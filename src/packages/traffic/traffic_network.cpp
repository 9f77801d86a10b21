#include "packages/traffic/traffic_network.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

namespace ks {

// Points (0,0,0), (3,0,4) and (3,0,10) give along_ = 0, 5, 11: one entry per point, never falling,
// with the path's length last.
TrafficPath::TrafficPath(std::vector<Vec3> points) : points_(std::move(points)) {
  along_.reserve(points_.size());
  float total = 0.0f;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += glm::length(points_[i] - points_[i - 1]);
    along_.push_back(total);
  }
}

Vec3 TrafficPath::PointAt(float distance) const {
  if (points_.empty()) return Vec3(0.0f);
  if (distance <= 0.0f || points_.size() == 1) return points_.front();
  if (distance >= length()) return points_.back();
  // Finds the first point beyond distance; the returns above ensure that it exists and is not
  // point 0. With along_ = 0, 5, 11, a distance of 8 gives i = 2 and t = 3 / 6, halfway along the
  // second piece.
  const auto it = std::upper_bound(along_.begin(), along_.end(), distance);
  const size_t i = static_cast<size_t>(it - along_.begin());
  const float span = along_[i] - along_[i - 1];
  const float t = span > 0.0f ? (distance - along_[i - 1]) / span : 0.0f;
  return points_[i - 1] + (points_[i] - points_[i - 1]) * t;
}

Vec3 TrafficPath::DirectionAt(float distance) const {
  if (points_.size() < 2) return kForward;
  const float d = std::clamp(distance, 0.0f, length());
  auto it = std::upper_bound(along_.begin(), along_.end(), d);
  // At the very end upper_bound finds nothing and returns end(), so the index is pulled back to
  // the last piece.
  size_t i = std::clamp(static_cast<size_t>(it - along_.begin()), size_t{1}, points_.size() - 1);
  // Skip repeated points, which have no direction.
  while (i + 1 < points_.size() && glm::length(points_[i] - points_[i - 1]) < 1e-4f) ++i;
  const Vec3 d3 = points_[i] - points_[i - 1];
  const float len = glm::length(d3);
  return len > 1e-4f ? d3 / len : kForward;
}

float TrafficPath::TurnBetween(float from, float to) const {
  const Vec3 a = DirectionAt(from), b = DirectionAt(to);
  // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. Only the
  // two headings count, so an S-bend that ends as it began gives 0 degrees.
  const float dot = std::clamp(a.x * b.x + a.z * b.z, -1.0f, 1.0f);
  return glm::degrees(std::acos(dot));
}

float TrafficPath::Project(Vec3 p) const {
  float best = 0.0f, bestDistance = 1e30f;
  for (size_t i = 1; i < points_.size(); ++i) {
    const Vec3 a = points_[i - 1], ab = points_[i] - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the nearest point on this piece rather than on its extension; repeated
    // points have len2 = 0 and must not be divided by.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(a + ab * t - p);
    if (d < bestDistance) bestDistance = d, best = along_[i - 1] + t * (along_[i] - along_[i - 1]);
  }
  return best;
}

void TrafficNetwork::Finish() {
  for (TrafficLane& lane : lanes) {
    lane.links.clear();
    lane.junction = lane.group = -1;
    // A stop line of -1 on an 80 m lane becomes 80, so code that runs after Finish can use the
    // value as a plain distance.
    if (lane.stopLine < 0.0f || lane.stopLine > lane.path.length()) lane.stopLine = lane.path.length();
    std::sort(lane.signals.begin(), lane.signals.end(),
              [](const TrafficSignalStop& a, const TrafficSignalStop& b) { return a.at < b.at; });
  }
  for (size_t k = 0; k < links.size(); ++k) {
    const int from = links[k].fromLane;
    // The lane stores the link's index in links, not its segment number; LinkSegment converts it.
    if (from >= 0 && from < static_cast<int>(lanes.size())) lanes[from].links.push_back(static_cast<int>(k));
  }
  // Conflicts: paths of one square from different lanes that pass within conflictDistance.
  const float step = 0.5f;
  std::vector<std::vector<Vec3>> samples(links.size());
  for (size_t k = 0; k < links.size(); ++k) {
    links[k].conflicts.clear();
    // A link that crosses no square gets no samples and takes part in no conflict.
    if (links[k].node < 0) continue;
    for (float s = 0.0f; s <= links[k].path.length(); s += step) samples[k].push_back(links[k].path.PointAt(s));
  }
  auto close = [&](size_t a, size_t b) {
    for (const Vec3& p : samples[a])
      for (const Vec3& q : samples[b])
        if (glm::length(p - q) < conflictDistance) return true;
    return false;
  };
  for (size_t a = 0; a < links.size(); ++a)
    for (size_t b = a + 1; b < links.size(); ++b) {
      const TrafficLink &la = links[a], &lb = links[b];
      // The cheap tests come first, since close may compare every pair of samples. A conflict is
      // entered on both links, so whichever car arrives second finds the other.
      if (la.node < 0 || la.node != lb.node || la.fromLane == lb.fromLane || !close(a, b)) continue;
      links[a].conflicts.push_back(static_cast<int>(b));
      links[b].conflicts.push_back(static_cast<int>(a));
    }
  for (size_t j = 0; j < junctions.size(); ++j)
    for (size_t g = 0; g < junctions[j].groups.size(); ++g)
      for (int lane : junctions[j].groups[g])
        if (lane >= 0 && lane < static_cast<int>(lanes.size()))
          lanes[lane].junction = static_cast<int>(j), lanes[lane].group = static_cast<int>(g);
}

std::string TrafficNetwork::Check() const {
  const int laneCount = static_cast<int>(lanes.size());
  auto badYield = [&](const std::vector<TrafficYield>& ys, const TrafficPath& path) {
    for (const TrafficYield& y : ys)
      if (y.crossing < 0 || y.crossing >= crossingCount || y.at < 0.0f || y.at > path.length()) return true;
    return false;
  };
  // Lanes are checked before links because the link tests call front() and back() on lane paths,
  // which must not be empty.
  for (int i = 0; i < laneCount; ++i) {
    if (lanes[i].path.points().size() < 2) return "lane " + std::to_string(i) + " has fewer than two points";
    if (lanes[i].links.empty()) return "lane " + std::to_string(i) + " leads nowhere";
    if (badYield(lanes[i].yields, lanes[i].path)) return "lane " + std::to_string(i) + " yields at a bad crossing";
    for (const TrafficSignalStop& s : lanes[i].signals)
      if (s.signal < 0 || s.signal >= signalCount || s.at < 0.0f || s.at > lanes[i].path.length())
        return "lane " + std::to_string(i) + " stops at a bad signal";
  }
  for (size_t k = 0; k < links.size(); ++k) {
    const TrafficLink& l = links[k];
    const std::string name = "link " + std::to_string(k);
    if (l.fromLane < 0 || l.fromLane >= laneCount || l.toLane < 0 || l.toLane >= laneCount)
      return name + " joins a lane that does not exist";
    if (l.path.points().size() < 2) return name + " has fewer than two points";
    // Ends may lie up to half a metre apart; the range test above must pass before fromLane can be
    // used as an index.
    if (glm::length(l.path.points().front() - lanes[l.fromLane].path.points().back()) > 0.5f)
      return name + " does not start where its lane ends";
    if (glm::length(l.path.points().back() - lanes[l.toLane].path.points().front()) > 0.5f)
      return name + " does not end where its next lane starts";
    if (badYield(l.yields, l.path)) return name + " yields at a bad crossing";
  }
  std::vector<int> seen(lanes.size(), 0);
  for (size_t j = 0; j < junctions.size(); ++j) {
    if (junctions[j].groups.empty()) return "junction " + std::to_string(j) + " has no approach group";
    for (const auto& g : junctions[j].groups)
      for (int lane : g) {
        if (lane < 0 || lane >= laneCount) return "junction " + std::to_string(j) + " names a lane that does not exist";
        // A second mention is a fault even within one group, since a lane holds a single junction
        // and group.
        if (++seen[lane] > 1) return "lane " + std::to_string(lane) + " arrives in two approach groups";
      }
  }
  return {};
}

TrafficSpot TrafficNetwork::NearestLaneSpot(Vec3 p, Vec3 towards, float endClearance) const {
  constexpr float kSameStreet = 6.0f;  // lanes of one street lie within this of each other
  std::vector<TrafficSpot> spots;
  spots.reserve(lanes.size());
  float nearest = std::numeric_limits<float>::max();
  for (size_t i = 0; i < lanes.size(); ++i) {
    const TrafficPath& path = lanes[i].path;
    if (path.points().size() < 2) continue;
    TrafficSpot spot;
    spot.lane = static_cast<int>(i);
    const float clear = std::min(endClearance, path.length() * 0.5f);
    spot.along = std::clamp(path.Project(p), clear, path.length() - clear);
    spot.position = path.PointAt(spot.along);
    spot.direction = path.DirectionAt(spot.along);
    spot.distance = glm::length(Vec2(spot.position.x - p.x, spot.position.z - p.z));
    nearest = std::min(nearest, spot.distance);
    spots.push_back(spot);
  }
  TrafficSpot best;
  float bestScore = -std::numeric_limits<float>::max();
  for (const TrafficSpot& spot : spots) {
    if (spot.distance > nearest + kSameStreet) continue;
    Vec3 to = towards - spot.position;
    to.y = 0.0f;
    const float heading = glm::length(to) > 1e-3f ? glm::dot(spot.direction, glm::normalize(to)) : 0.0f;
    // Nearness first, heading to break the tie between the sides of a street.
    const float score = heading * kSameStreet - spot.distance;
    if (score > bestScore) {
      bestScore = score;
      best = spot;
    }
  }
  return best;
}

// With 10 lanes, segment 12 is link 2. The number is used as an index unchecked, so it must be
// from 0 to segmentCount() - 1.
const TrafficPath& TrafficNetwork::PathOf(int segment) const {
  return IsLink(segment) ? links[segment - lanes.size()].path : lanes[segment].path;
}

const std::vector<TrafficYield>& TrafficNetwork::YieldsOf(int segment) const {
  return IsLink(segment) ? links[segment - lanes.size()].yields : lanes[segment].yields;
}

}  // namespace ks
