#pragma once
// A small traffic world: a one-way ring of four 88 m lanes around a 100 m square, joined by
// corner links, with a signalled junction at the end of lane 0 (its group 0; lane 2 is group 1)
// and a crossing 40 m along lane 1. Each frame of Step() holds exactly one physics step.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "packages/traffic/junction_controller.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_network.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"
#include "packages/traffic/waypoint_mover.h"

namespace ks::test {

inline constexpr float kLaneInset = 6.0f;
inline constexpr float kCrossingAt = 40.0f;

inline TrafficNetwork RingNetwork() {
  const Vec3 corner[4] = {Vec3(0, 0, 0), Vec3(0, 0, 100), Vec3(100, 0, 100), Vec3(100, 0, 0)};
  TrafficNetwork net;
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = corner[i], b = corner[(i + 1) % 4], d = glm::normalize(b - a);
    std::vector<Vec3> points;
    const Vec3 from = a + d * kLaneInset, to = b - d * kLaneInset;
    for (int k = 0; k <= 11; ++k) points.push_back(from + (to - from) * (static_cast<float>(k) / 11.0f));
    net.lanes.emplace_back().path = TrafficPath(points);
  }
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = net.lanes[i].path.points().back(), c = corner[(i + 1) % 4],
               b = net.lanes[(i + 1) % 4].path.points().front();
    std::vector<Vec3> points;
    for (int k = 0; k <= 8; ++k) {
      const float t = static_cast<float>(k) / 8.0f, u = 1.0f - t;
      points.push_back(a * (u * u) + c * (2 * u * t) + b * (t * t));
    }
    TrafficLink& link = net.links.emplace_back();
    link.fromLane = i;
    link.toLane = (i + 1) % 4;
    link.path = TrafficPath(points);
  }
  net.lanes[1].yields.push_back({0, kCrossingAt});
  net.crossingCount = 1;
  net.junctions.push_back({corner[1], {{0}, {2}}});
  return net;
}

class TrafficWorld : public ::testing::Test {
 protected:
  TrafficWorld() : physics(InstallPhysics(engine)) {
    system = &engine.CreateObject("TrafficData").AddComponent<TrafficSystem>();
    system->SetNetwork(RingNetwork());
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(Time::kFixedDeltaTime);
  }
  void Run(float seconds) { Step(static_cast<int>(seconds / Time::kFixedDeltaTime + 0.5f)); }

  JunctionController& junction() { return *system->junctions().at(0); }
  // Takes the junction's lights out of the controller's hands and sets lane 0's node.
  void HoldSignal(TrafficMode mode) {
    junction().SetEnabled(false);
    system->NodeFor(0, 0)->mode = mode;
  }
  float LaneLength(int lane) const { return system->network().lanes[lane].path.length(); }
  // Front bumper's distance along lane 0 (beyond its length once past the stop line).
  static float Bumper(const TrafficCar& car) {
    return car.along() + car.halfLength + (car.segment() == 0 ? 0.0f : 1000.0f);
  }

  Engine engine;
  Physics& physics;
  TrafficSystem* system = nullptr;
};

}  // namespace ks::test
