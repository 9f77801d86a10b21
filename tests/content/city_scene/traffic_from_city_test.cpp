/*
 * Turns a small generated city into a traffic network and checks it against the layout it came
 * from. Lanes, links, junctions and crossings keep their layout indexes, so the tests compare the
 * two sides entry by entry. Most of them read only the network's data: reachability, signal
 * groups, stop lines and yield points. The last one hands the network to a live TrafficSystem and
 * steps eight cars through it, which relies on all of those being right.
 */
#include "content/city_scene/traffic_from_city.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>

#include "content/city/small_map.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"
#include "packages/traffic/waypoint_mover.h"

namespace ks {
namespace {

// The clamp keeps the nearest point between the ends: for a segment from x = 0 to 4 and a point at
// x = 6, t is 1.5, cut to 1, and the distance is 2. The ends must differ, or the division is by
// zero.
float DistanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(a + ab * t - p);
}

class TrafficFromSmallCity : public ::testing::Test {
 protected:
  // Must stay declared before `net`, which is initialised from it.
  const CityLayout city = GenerateCity(test::SmallMap(), 3);
  const TrafficNetwork net = TrafficFromCity(city);
};

TEST_F(TrafficFromSmallCity, EveryLaneIsJoinedAndEveryLaneCanBeReached) {
  // An empty string means the network is sound. It is asserted first because the loops below index
  // lanes and links without checking bounds.
  ASSERT_EQ(net.Check(), "");
  ASSERT_EQ(net.lanes.size(), city.lanes.size());
  ASSERT_EQ(net.links.size(), city.links.size());
  for (size_t k = 0; k < net.links.size(); ++k) ASSERT_EQ(net.links[k].node, city.links[k].node);
  ASSERT_FALSE(net.lanes.empty());
  std::vector<int> arriving(net.lanes.size(), 0);
  for (const TrafficLink& l : net.links) ++arriving[l.toLane];
  for (size_t i = 0; i < net.lanes.size(); ++i) EXPECT_GT(arriving[i], 0) << "no way into lane " << i;
  // A car may end up anywhere: every lane is reachable from lane 0.
  std::vector<char> seen(net.lanes.size(), 0);
  std::vector<int> open{0};
  // A lane is marked when it is pushed, not when it is popped, so each enters the list once at
  // most and loops in the road network cannot keep the search going.
  seen[0] = 1;
  while (!open.empty()) {
    const int lane = open.back();
    open.pop_back();
    for (int k : net.lanes[lane].links)
      if (!seen[net.links[k].toLane]) seen[net.links[k].toLane] = 1, open.push_back(net.links[k].toLane);
  }
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "lane " << i << " cannot be reached";
}

TEST_F(TrafficFromSmallCity, SignalledJunctionsCarryTheirApproachGroupsAndLanesEndAtTheStopLines) {
  ASSERT_EQ(net.junctions.size(), city.junctions.size());
  ASSERT_FALSE(city.junctions.empty());
  for (size_t j = 0; j < city.junctions.size(); ++j) {
    const RoadJunction& rj = city.junctions[j];
    EXPECT_EQ(net.junctions[j].position, city.nodes[rj.node].position);
    ASSERT_EQ(net.junctions[j].groups.size(), rj.groups.size()) << j;
    for (const SignalHead& head : rj.heads) {
      const int g = TrafficGroupOf(rj, head.approach);
      ASSERT_GE(g, 0);
      for (int lane : head.incomingLanes) {
        EXPECT_EQ(net.lanes[lane].junction, static_cast<int>(j));
        EXPECT_EQ(net.lanes[lane].group, g);
        const TrafficLane& l = net.lanes[lane];
        EXPECT_LT(DistanceToSegment(l.path.PointAt(l.stopLine), head.stopLineA, head.stopLineB), 0.5f)
            << "lane " << lane << " does not stop at its stop line";
      }
    }
  }
  // Every lane running into a signalled junction waits for its lights.
  std::set<int> signalledNodes;
  for (const RoadJunction& rj : city.junctions) signalledNodes.insert(rj.node);
  for (const RoadLink& link : city.links)
    if (signalledNodes.count(link.node)) {
      // A negative junction means the lane obeys no lights.
      EXPECT_GE(net.lanes[link.fromLane].junction, 0) << "lane " << link.fromLane;
    }
}

TEST_F(TrafficFromSmallCity, EveryCrossingIsYieldedAtWhereThePathEntersIt) {
  ASSERT_EQ(net.crossingCount, static_cast<int>(city.crossings.size()));
  std::vector<int> yielded(city.crossings.size(), 0);
  // Used for lanes and links alike; the counts in `yielded` add up over both.
  auto check = [&](const TrafficPath& path, const std::vector<TrafficYield>& yields) {
    // Starts below zero so that a yield right at the start of a path passes.
    float last = -1.0f;
    for (const TrafficYield& y : yields) {
      ++yielded[y.crossing];
      EXPECT_GE(y.at, last);  // in driving order
      last = y.at;
      const Quad& q = city.crossings[y.crossing].area;
      const Vec3 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
      // Just past the yield point the path is on the crossing's carriageway band.
      EXPECT_LT(glm::length(path.PointAt(y.at + 0.5f) - centre), 0.5f * glm::length(q[2] - q[0]) + 0.1f);
    }
  };
  for (const TrafficLane& l : net.lanes) check(l.path, l.yields);
  for (const TrafficLink& k : net.links) check(k.path, k.yields);
  for (size_t c = 0; c < yielded.size(); ++c) EXPECT_GE(yielded[c], 2) << "crossing " << c;
}

TEST(TrafficGroupOf, FindsTheGroupOfAnApproach) {
  RoadJunction j;
  j.groups = {{{Side::North, Side::South}, {}}, {{Side::East}, {}}};
  EXPECT_EQ(TrafficGroupOf(j, Side::South), 0);
  EXPECT_EQ(TrafficGroupOf(j, Side::East), 1);
  EXPECT_EQ(TrafficGroupOf(j, Side::West), -1);
}

TEST_F(TrafficFromSmallCity, CarsCirculateTheTownUnderLiveLights) {
  Engine engine;
  InstallPhysics(engine);
  auto& system = engine.CreateObject("TrafficData").AddComponent<TrafficSystem>();
  system.SetNetwork(net);
  std::vector<TrafficCar*> cars;
  std::vector<double> travelled;
  // Spreads the cars by taking every seventh lane and wrapping round: with 20 lanes they start on
  // 0, 7, 14, 1, 8, 15, 2 and 9.
  for (int i = 0; i < 8; ++i) cars.push_back(&system.SpawnCar(i * 7 % static_cast<int>(net.lanes.size()), 2.0f));
  travelled.assign(cars.size(), 0.0);
  std::vector<Vec3> last;
  for (TrafficCar* c : cars) last.push_back(c->transform().position());
  bool stoppedAtSignal = false;
  for (int i = 0; i < 50 * 120; ++i) {
    engine.Step(Time::kFixedDeltaTime);
    for (size_t c = 0; c < cars.size(); ++c) {
      // Adds up the movement of each step, so a car that circles back to its start still counts as
      // having travelled.
      travelled[c] += glm::length(cars[c]->transform().position() - last[c]);
      last[c] = cars[c]->transform().position();
      stoppedAtSignal |= cars[c]->hold() == TrafficCar::Hold::Signal && cars[c]->mover()->speed() < 0.05f;
    }
  }
  EXPECT_TRUE(stoppedAtSignal);
  for (size_t c = 0; c < cars.size(); ++c) EXPECT_GT(travelled[c], 300.0) << "car " << c;
  for (size_t a = 0; a < cars.size(); ++a)
    for (size_t b = a + 1; b < cars.size(); ++b)
      if (cars[a]->segment() == cars[b]->segment()) {
        EXPECT_GT(std::abs(cars[a]->along() - cars[b]->along()), 2.0f * cars[a]->halfLength) << a << " " << b;
      }
}

}  // namespace
}  // namespace ks
