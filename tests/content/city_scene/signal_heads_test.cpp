// The stand-alone heads over the avenues' halfway crossings, and the lights people cross by.
#include <gtest/gtest.h>

#include "city_scene_fixture.h"
#include "content/city/city_geometry.h"
#include "content/city_scene/crossing_lights.h"
#include "content/city_scene/stand_alone_signal.h"
#include "content/city_scene/traffic_from_city.h"
#include "content/city_scene/traffic_lights.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/drive/signal_script.h"
#include "packages/traffic/junction_controller.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"
#include "packages/traffic/waypoint_mover.h"

namespace ks {
namespace {

// Each test gets a new engine, with the signal clocks starting at zero. Physics is installed
// first, and the network is set before the heads are built on it. `traffic` and `signals` point at
// things the engine owns.
class TownSignals : public ::testing::Test {
 protected:
  TownSignals() {
    InstallPhysics(engine);
    GameObject& root = engine.CreateObject("TrafficData");
    traffic = &root.AddComponent<TrafficSystem>();
    traffic->SetNetwork(TrafficFromCity(city));
    signals = &engine.CreateObject("Signals", &root);
    BuildSignalHeads(*traffic, city, *signals);
  }
  // Half a frame is added before the cut to an integer, so a time difference that comes out just
  // below a whole frame still counts as that frame.
  void Run(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
  // Heads are found by name, numbered from 0 in the order of the layout's signalHeads.
  SignalScript& Head(size_t k) {
    return *engine.Find("Signal head " + std::to_string(k))->GetComponent<SignalScript>();
  }
  static bool Glows(const Ref<Light>& lamp) { return lamp->gameObject().GetComponent<MeshRenderer>()->enabled(); }

  const CityLayout& city = test::ShippedCity();
  Engine engine;
  TrafficSystem* traffic = nullptr;
  GameObject* signals = nullptr;
};

TEST_F(TownSignals, EveryHeadCyclesFromRedAndItsLaneNodeAndGlassFollow) {
  ASSERT_FALSE(city.signalHeads.empty());
  ASSERT_EQ(traffic->network().signalCount, static_cast<int>(city.signalHeads.size()));
  Run(0.1f);
  struct Phase {
    float at;  // s since the heads were made
    bool red, yellow, green;
    TrafficMode mode;
  };
  // Run is given the gaps between these times: 0, 10.4, 1 and 10 s. The first gap runs no frame,
  // because 0.1 s has already passed.
  const Phase phases[] = {{0.1f, true, false, false, TrafficMode::Stop},
                          {10.5f, false, true, false, TrafficMode::Wait},
                          {11.5f, false, false, true, TrafficMode::Go},
                          {21.5f, true, false, false, TrafficMode::Stop}};
  float now = 0.1f;
  for (const Phase& p : phases) {
    Run(p.at - now);
    now = p.at;
    SCOPED_TRACE(p.at);
    for (size_t k = 0; k < city.signalHeads.size(); ++k) {
      SignalScript& head = Head(k);
      const TrafficNode* node = traffic->SignalNode(static_cast<int>(k));
      ASSERT_NE(node, nullptr);
      EXPECT_EQ(head.gameObject().GetComponent<StandAloneSignal>()->node.get(), node);
      EXPECT_EQ(node->mode, p.mode) << k;
      EXPECT_EQ(head.Red->enabled(), p.red);
      EXPECT_EQ(Glows(head.Red), p.red);
      EXPECT_EQ(Glows(head.Yellow), p.yellow);
      EXPECT_EQ(Glows(head.Green), p.green);
      // The stop volume is active on red alone; yellow already takes it away.
      EXPECT_EQ(head.SignalTrigger->activeSelf(), p.red);
    }
  }
  // A head switched off (its root, as before the drive starts) leaves its cars free to go.
  signals->SetActive(false);
  for (size_t k = 0; k < city.signalHeads.size(); ++k)
    EXPECT_EQ(traffic->SignalNode(static_cast<int>(k))->mode, TrafficMode::Go);
}

TEST_F(TownSignals, HeadsStandOnTheirPavementWithTheirVolumeOverTheirLanes) {
  for (size_t k = 0; k < city.signalHeads.size(); ++k) {
    const SignalHead& h = city.signalHeads[k];
    SignalScript& head = Head(k);
    EXPECT_LT(glm::length(head.transform().position() - h.pose.position), 0.01f);
    auto* volume = head.SignalTrigger->GetComponent<BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    EXPECT_LT(glm::length(head.SignalTrigger->transform().position() - h.stopVolume.center), 0.01f);
    for (int lane : h.incomingLanes) {
      const auto& stops = traffic->network().lanes[lane].signals;
      // A lane under a head carries exactly one signal stop, and its number is the head's own
      // index.
      ASSERT_EQ(stops.size(), 1u) << "lane " << lane;
      EXPECT_EQ(stops[0].signal, static_cast<int>(k));
    }
  }
}

TEST_F(TownSignals, ACarOnAHeadsLaneWaitsAtItsStopLineOnRedAndGoesOnGreen) {
  const SignalHead& h = city.signalHeads.front();
  const int lane = h.incomingLanes.front();
  // Projecting the stop line onto the lane's path gives a distance that can be compared with the
  // car's own place along it.
  const float line = traffic->network().lanes[lane].path.Project(h.stopLineA);
  TrafficCar& car = traffic->SpawnCar(lane, 0.0f);
  Run(9.5f);  // the heads show red for the first 10 s
  EXPECT_EQ(car.segment(), lane);
  EXPECT_EQ(car.hold(), TrafficCar::Hold::Signal);
  EXPECT_LT(car.mover()->speed(), 0.05f);
  // `along` is the car's middle, so half its length is added to get the front. With the line at 40
  // m, the front must rest between 38 and 40 m.
  const float front = car.along() + car.halfLength;
  EXPECT_LE(front, line);
  EXPECT_GT(front, line - 2.0f);
  Run(6.0f);  // yellow, then green
  // The segment is tested first, because a car that has driven on measures `along` on another
  // path, where the old line means nothing.
  EXPECT_TRUE(car.segment() != lane || car.along() + car.halfLength > line) << "still held on green";
}

TEST_F(TownSignals, PeopleStepOntoAZebraOnlyWhileItsTrafficIsHeld) {
  const auto mayCross = CrossingLights(*traffic, city);
  // With the junction controllers off, the modes written by hand below are the only ones that
  // count.
  for (JunctionController* j : traffic->junctions()) j->SetEnabled(false);
  auto centre = [](const Quad& q) { return (q[0] + q[1] + q[2] + q[3]) * 0.25f; };
  int junctionZebras = 0, headZebras = 0;
  for (size_t i = 0; i < city.crossings.size(); ++i) {
    const Crossing& c = city.crossings[i];
    const Vec3 on = centre(c.area);
    // A point a metre off the stripes, out from the middle of one of its sides.
    const Vec3 side = (c.area[0] + c.area[1]) * 0.5f;
    // For a zebra with corners (0,0), (0,8), (3,8) and (3,0) in x and z, the centre is (1.5, 4),
    // the side's middle (0, 4) and this point (-1, 4).
    const Vec3 kerb = side + glm::normalize(side - on);
    // The nodes that hold this zebra's traffic, found from the layout afresh.
    std::vector<TrafficNode*> holds;
    // A negative node marks a crossing away from any junction, matched to heads by the edge of
    // their first incoming lane. Other crossings are matched by their junction's node and the edge
    // on the head's approach.
    if (c.node < 0) {
      for (size_t k = 0; k < city.signalHeads.size(); ++k)
        if (city.lanes[city.signalHeads[k].incomingLanes.front()].edge == c.edge)
          holds.push_back(traffic->SignalNode(static_cast<int>(k)));
      headZebras += !holds.empty();
    } else {
      for (size_t j = 0; j < city.junctions.size(); ++j)
        for (const SignalHead& h : city.junctions[j].heads)
          if (city.junctions[j].node == c.node && city.nodes[c.node].edgeAt[static_cast<int>(h.approach)] == c.edge)
            holds.push_back(traffic->NodeFor(static_cast<int>(j), TrafficGroupOf(city.junctions[j], h.approach)));
      junctionZebras += !holds.empty();
    }
    SCOPED_TRACE("crossing " + std::to_string(i));
    for (TrafficMode mode : {TrafficMode::Go, TrafficMode::Wait, TrafficMode::Stop}) {
      for (TrafficNode* n : holds) n->mode = mode;
      // Wait is not enough to let people on; the traffic must be on Stop. A zebra with no node to
      // hold its traffic is open at all times.
      const bool green = holds.empty() || mode == TrafficMode::Stop;
      EXPECT_EQ(mayCross(kerb, on), green) << static_cast<int>(mode);
      EXPECT_TRUE(mayCross(on, on + Vec3(0.3f, 0.0f, 0.3f))) << "already on the stripes: walk on";
      // The target lies a little farther out than the kerb point, from -1 to -1.25 in the example
      // above, so the step never touches the stripes and needs no green.
      EXPECT_TRUE(mayCross(kerb, kerb + (kerb - on) * 0.1f)) << "along the pavement";
    }
  }
  // These counts show that both ways of finding the nodes were really exercised.
  EXPECT_GT(junctionZebras, 0);
  EXPECT_GT(headZebras, 0);
}

}  // namespace
}  // namespace ks
