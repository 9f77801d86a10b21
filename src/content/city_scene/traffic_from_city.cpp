#include "content/city_scene/traffic_from_city.h"

#include <algorithm>

namespace ks {

namespace {

constexpr float kYieldSampling = 0.25f;  // m between the points tested against a crossing

float Cross2(Vec3 a, Vec3 b, Vec3 p) { return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x); }

bool InsideQuad(const Quad& q, Vec3 p) {
  bool positive = false, negative = false;
  for (int i = 0; i < 4; ++i) {
    const float c = Cross2(q[i], q[(i + 1) % 4], p);
    positive |= c > 0.0f;
    negative |= c < 0.0f;
  }
  return !(positive && negative);
}

// Where along the path it first enters the crossing (a sample early), or −1 if it never does.
float EntersAt(const TrafficPath& path, const Quad& area) {
  for (float s = 0.0f; s <= path.length(); s += kYieldSampling)
    if (InsideQuad(area, path.PointAt(s))) return std::max(0.0f, s - kYieldSampling);
  return -1.0f;
}

void AddYields(const CityLayout& city, const TrafficPath& path, std::vector<TrafficYield>& yields,
               bool (*concerns)(const Crossing&, int), int key) {
  for (size_t c = 0; c < city.crossings.size(); ++c) {
    if (!concerns(city.crossings[c], key)) continue;
    const float at = EntersAt(path, city.crossings[c].area);
    if (at >= 0.0f) yields.push_back({static_cast<int>(c), at});
  }
  std::sort(yields.begin(), yields.end(), [](const TrafficYield& a, const TrafficYield& b) { return a.at < b.at; });
}

}  // namespace

TrafficNetwork TrafficFromCity(const CityLayout& city) {
  TrafficNetwork net;
  net.crossingCount = static_cast<int>(city.crossings.size());
  for (const RoadLane& lane : city.lanes) {
    TrafficLane& l = net.lanes.emplace_back();
    l.path = TrafficPath(lane.waypoints);
    // A lane passes the crossings of its own street.
    AddYields(
        city, l.path, l.yields, [](const Crossing& c, int edge) { return c.edge == edge; }, lane.edge);
  }
  for (const RoadLink& link : city.links) {
    TrafficLink& k = net.links.emplace_back();
    k.fromLane = link.fromLane;
    k.toLane = link.toLane;
    k.path = TrafficPath(link.path);
    k.node = link.node;
    // A link leaves the stop line over the zebra of its own approach: the junction's crossings.
    AddYields(
        city, k.path, k.yields, [](const Crossing& c, int node) { return c.node == node; }, link.node);
  }
  for (const RoadJunction& j : city.junctions) {
    TrafficJunction& tj = net.junctions.emplace_back();
    tj.position = city.nodes[j.node].position;
    for (const ApproachGroup& g : j.groups) tj.groups.push_back(g.incomingLanes);
    for (const SignalHead& h : j.heads)
      for (int lane : h.incomingLanes) net.lanes[lane].stopLine = net.lanes[lane].path.Project(h.stopLineA);
  }
  // The stand-alone heads over the avenues: signal k is the layout's signal head k.
  net.signalCount = static_cast<int>(city.signalHeads.size());
  for (size_t k = 0; k < city.signalHeads.size(); ++k)
    for (int lane : city.signalHeads[k].incomingLanes)
      net.lanes[lane].signals.push_back(
          {static_cast<int>(k), net.lanes[lane].path.Project(city.signalHeads[k].stopLineA)});
  net.Finish();
  return net;
}

int TrafficGroupOf(const RoadJunction& junction, Side approach) {
  for (size_t g = 0; g < junction.groups.size(); ++g)
    for (Side s : junction.groups[g].approaches)
      if (s == approach) return static_cast<int>(g);
  return -1;
}

}  // namespace ks
