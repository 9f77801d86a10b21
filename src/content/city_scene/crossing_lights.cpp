/*
 * Decides whether a pedestrian's step may take them onto a crossing, from the traffic nodes that
 * govern the cars there. The nodes and a grid of crossing areas are gathered once, when the answer
 * is made; each question then looks up the cell where the step ends and reads the nodes' current
 * modes. The traffic system must therefore have its nodes before CrossingLights is called.
 */
#include "content/city_scene/crossing_lights.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "content/city/city_geometry.h"
#include "content/city/city_layout.h"
#include "content/city_scene/traffic_from_city.h"
#include "engine/core/ref.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"

namespace ks {

namespace {

constexpr float kCell = 16.0f;  // m, the side of a square of the lookup grid

bool InQuad(const Quad& q, Vec2 p) {
  return TriangleContains(Flat(q[0]), Flat(q[1]), Flat(q[2]), p) ||
         TriangleContains(Flat(q[0]), Flat(q[2]), Flat(q[3]), p);
}

// The edge a stand-alone head stands over: that of the lanes it holds.
int EdgeOf(const CityLayout& city, const SignalHead& head) {
  return head.incomingLanes.empty() ? -1 : city.lanes[head.incomingLanes.front()].edge;
}

struct Lights {
  const CityLayout& city;
  // Per crossing: the nodes that must all say Stop before people step on (none: a plain zebra).
  std::vector<std::vector<Ref<TrafficNode>>> holds;
  std::unordered_map<int64_t, std::vector<int>> grid;  // cell → crossings whose area touches it

  // The unsigned cast keeps a negative z from spreading its sign bits over the x half of the key.
  static int64_t Key(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }
  // Floor, not truncation: -0.5 m falls in cell -1, where a plain cast would merge it into cell 0.
  static int CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }

  Lights(TrafficSystem& traffic, const CityLayout& c) : city(c), holds(c.crossings.size()) {
    for (size_t i = 0; i < city.crossings.size(); ++i) {
      const Crossing& crossing = city.crossings[i];
      if (crossing.node >= 0) {
        for (size_t j = 0; j < city.junctions.size(); ++j) {
          const RoadJunction& junction = city.junctions[j];
          if (junction.node != crossing.node) continue;
          const RoadNode& node = city.nodes[crossing.node];
          // Only the side where the crossing's own street meets the junction counts, so green on
          // another approach does not hold people back.
          for (int side = 0; side < 4; ++side)
            if (node.edgeAt[side] == crossing.edge)
              if (TrafficNode* n =
                      traffic.NodeFor(static_cast<int>(j), TrafficGroupOf(junction, static_cast<Side>(side))))
                holds[i].push_back(n);
        }
      } else {
        for (size_t k = 0; k < city.signalHeads.size(); ++k)
          if (EdgeOf(city, city.signalHeads[k]) == crossing.edge)
            if (TrafficNode* n = traffic.SignalNode(static_cast<int>(k))) holds[i].push_back(n);
      }
      // With no node to wait for, the crossing stays out of the grid and MayCross never refuses
      // it.
      if (holds[i].empty()) continue;
      Vec2 lo(1e9f), hi(-1e9f);
      for (const Vec3& corner : crossing.area) lo = glm::min(lo, Flat(corner)), hi = glm::max(hi, Flat(corner));
      // An area spanning x = 30 … 34 m is filed under columns 1 and 2, so one lookup at the step's
      // end is enough.
      for (int x = CellOf(lo.x); x <= CellOf(hi.x); ++x)
        for (int z = CellOf(lo.y); z <= CellOf(hi.y); ++z) grid[Key(x, z)].push_back(static_cast<int>(i));
    }
  }

  bool MayCross(Vec3 from, Vec3 to) const {
    const auto cell = grid.find(Key(CellOf(to.x), CellOf(to.z)));
    if (cell == grid.end()) return true;
    for (int i : cell->second) {
      const Quad& area = city.crossings[static_cast<size_t>(i)].area;
      if (!InQuad(area, Flat(to)) || InQuad(area, Flat(from))) continue;
      // One node is enough to refuse, and Wait refuses just as Go does.
      for (const Ref<TrafficNode>& node : holds[static_cast<size_t>(i)])
        if (node && node->mode != TrafficMode::Stop) return false;
    }
    return true;
  }
};

}  // namespace

std::function<bool(Vec3 from, Vec3 to)> CrossingLights(TrafficSystem& traffic, const CityLayout& city) {
  // Copies of the returned function share this one table through the pointer.
  auto lights = std::make_shared<const Lights>(traffic, city);
  return [lights](Vec3 from, Vec3 to) { return lights->MayCross(from, to); };
}

}  // namespace ks
