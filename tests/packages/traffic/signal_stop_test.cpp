// Stand-alone signals over a lane: each gets its own node, and cars on that lane stop short of
// the signal's line while the node says Stop (Wait while they can stop in comfort), then go on.
#include <gtest/gtest.h>

#include "traffic_fixture.h"

namespace ks::test {
namespace {

using Hold = TrafficCar::Hold;

constexpr float kSignalAt = 80.0f;  // m along lane 3 (88 m long), where no crossing or junction is

class SignalStopWorld : public TrafficWorld {
 protected:
  SignalStopWorld() {
    TrafficNetwork net = RingNetwork();
    net.signalCount = 1;
    net.lanes[3].signals.push_back({0, kSignalAt});
    signalled = &engine.CreateObject("SignalledTraffic").AddComponent<TrafficSystem>();
    signalled->SetNetwork(net);
    Step();
  }
  TrafficNode& node() { return *signalled->SignalNode(0); }
  // Front bumper's distance along lane 3 (far beyond it once the car has left the lane).
  static float Front(const TrafficCar& car) {
    return car.along() + car.halfLength + (car.segment() == 3 ? 0.0f : 1000.0f);
  }
  TrafficSystem* signalled = nullptr;
};

TEST_F(SignalStopWorld, EachSignalHasANodeOfItsOwnThatStartsAtGo) {
  ASSERT_NE(signalled->SignalNode(0), nullptr);
  EXPECT_EQ(signalled->SignalNode(1), nullptr);
  EXPECT_EQ(signalled->SignalNode(-1), nullptr);
  EXPECT_EQ(node().mode, TrafficMode::Go);
  EXPECT_EQ(node().signal, 0);
  EXPECT_NE(&node(), signalled->NodeFor(0, 0));
}

struct SignalCase {
  TrafficMode mode;
  float switchAt;  // front bumper's distance before the line when the node leaves Go
  bool stops;
  friend void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << static_cast<int>(c.mode) << " at " << c.switchAt << " m";
  }
};

class SignalStop : public SignalStopWorld, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalStop, HoldsTheLaneShortOfTheLineUnlessTooCloseThenGoesOnGreen) {
  const SignalCase c = GetParam();
  TrafficCar& car = signalled->SpawnCar(3, 0.0f);
  while (Front(car) < kSignalAt - c.switchAt) Step();
  EXPECT_GT(car.mover()->speed(), 9.0f);
  node().mode = c.mode;
  Run(10.0f);
  if (c.stops) {
    EXPECT_EQ(car.segment(), 3);
    EXPECT_EQ(car.hold(), Hold::Signal);
    EXPECT_LT(car.mover()->speed(), 0.05f);
    EXPECT_LE(Front(car), kSignalAt);
    EXPECT_GT(Front(car), kSignalAt - 2.0f);
    node().mode = TrafficMode::Go;
    Run(4.0f);
  }
  EXPECT_GT(Front(car), kSignalAt) << "over the line: on green, or too close to stop";
}

INSTANTIATE_TEST_SUITE_P(Table, SignalStop,
                         ::testing::Values(SignalCase{TrafficMode::Stop, 40.0f, true},
                                           SignalCase{TrafficMode::Wait, 40.0f, true},
                                           SignalCase{TrafficMode::Stop, 10.0f, true},  // hard, but it can
                                           SignalCase{TrafficMode::Wait, 10.0f, false},
                                           SignalCase{TrafficMode::Stop, 2.0f, false}));

TEST_F(SignalStopWorld, ACarThatDroveThroughStopsThereNextTimeRound) {
  TrafficCar& car = signalled->SpawnCar(3, 0.0f);
  while (Front(car) < kSignalAt - 2.0f) Step();
  node().mode = TrafficMode::Stop;
  Run(3.0f);
  ASSERT_NE(car.segment(), 3) << "too close to stop on red: it drove on";
  // Round the ring (lanes 0, 1, 2 and their links; the junction at Go) and back to the red signal.
  Run(60.0f);
  EXPECT_EQ(car.segment(), 3);
  EXPECT_EQ(car.hold(), Hold::Signal);
  EXPECT_LT(car.mover()->speed(), 0.05f);
  EXPECT_LE(Front(car), kSignalAt);
}

TEST_F(SignalStopWorld, OtherLanesDoNotStopForIt) {
  node().mode = TrafficMode::Stop;
  TrafficCar& car = signalled->SpawnCar(1, 2.0f);
  signalled->junctions().at(0)->SetEnabled(false);
  signalled->NodeFor(0, 0)->mode = TrafficMode::Go;
  Run(12.0f);
  EXPECT_NE(car.segment(), 1);
  EXPECT_NE(car.hold(), Hold::Signal);
}

TEST(SignalStopNetwork, CheckNamesAStopAtASignalThatDoesNotExist) {
  TrafficNetwork net = RingNetwork();
  net.lanes[3].signals.push_back({0, kSignalAt});
  net.Finish();
  EXPECT_EQ(net.Check(), "lane 3 stops at a bad signal");
  net.signalCount = 1;
  EXPECT_EQ(net.Check(), "");
  net.lanes[3].signals[0].at = 500.0f;
  EXPECT_EQ(net.Check(), "lane 3 stops at a bad signal");
}

}  // namespace
}  // namespace ks::test
