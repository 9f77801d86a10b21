#include "packages/traffic/traffic_car.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "traffic_fixture.h"

namespace ks::test {
namespace {

using Hold = TrafficCar::Hold;

struct StopCase {
  TrafficMode mode;
  float switchAt;  // bumper distance before the line when the node changes (from Go)
  bool stops;
  // Lets GoogleTest print a failed case as mode and distance instead of raw bytes.
  friend void PrintTo(const StopCase& c, std::ostream* os) {
    *os << static_cast<int>(c.mode) << " at " << c.switchAt << " m";
  }
};

class StopLine : public TrafficWorld, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopLine, StopsBeforeTheLineUnlessTooCloseOnYellowThenGoesOnGreen) {
  const StopCase c = GetParam();
  HoldSignal(TrafficMode::Go);
  TrafficCar& car = system->SpawnCar(0, 10.0f);
  const float line = LaneLength(0);
  while (Bumper(car) < line - c.switchAt) Step();
  // The switch must catch the car at speed, or stopping would prove little. From 9 m/s it takes 81
  // / 20, about 4 m/s², to stop within 10 m, but only about 1 m/s² within 40 m; red asks for the
  // hard stop and yellow does not.
  EXPECT_GT(car.mover()->speed(), 9.0f);
  system->NodeFor(0, 0)->mode = c.mode;
  Run(12.0f);
  if (c.stops) {
    EXPECT_EQ(car.segment(), 0);
    EXPECT_EQ(car.hold(), Hold::Signal);
    EXPECT_LT(car.mover()->speed(), 0.05f);
    EXPECT_LE(Bumper(car), line);
    EXPECT_GT(Bumper(car), line - 2.0f);
    system->NodeFor(0, 0)->mode = TrafficMode::Go;
    Run(3.0f);
  }
  EXPECT_NE(car.segment(), 0);  // over the line and into the junction
}

INSTANTIATE_TEST_SUITE_P(Table, StopLine,
                         ::testing::Values(StopCase{TrafficMode::Stop, 40.0f, true},
                                           StopCase{TrafficMode::Wait, 40.0f, true},
                                           StopCase{TrafficMode::Stop, 10.0f, true},  // hard, but it can
                                           StopCase{TrafficMode::Wait, 10.0f, false}));

class CarTest : public TrafficWorld {
 protected:
  static float LaneLengthOf(const TrafficSystem& s, int lane) { return s.network().lanes[lane].path.length(); }
  // Straight line between the centres less both half lengths: centres 10 m apart with half lengths
  // of 2 m leave 6 m. Round a bend this is shorter than the way along the path.
  static float BumperGap(const TrafficCar& behind, const TrafficCar& ahead) {
    return glm::length(ahead.transform().position() - behind.transform().position()) - behind.halfLength -
           ahead.halfLength;
  }
};

TEST_F(CarTest, StartsStoppedOnRedFromTheLaneStart) {
  // Red from the start must not pin the car where it spawns; it still has to drive up to the line.
  HoldSignal(TrafficMode::Stop);
  TrafficCar& car = system->SpawnCar(0, 0.0f);
  Run(30.0f);
  EXPECT_EQ(car.segment(), 0);
  EXPECT_LE(Bumper(car), LaneLength(0));
  EXPECT_GT(Bumper(car), LaneLength(0) - 2.0f);
}

TEST_F(CarTest, StopsAtAStopLineShortOfTheLaneEnd) {
  TrafficNetwork net = RingNetwork();
  net.lanes[0].stopLine = 70.0f;
  auto& other = engine.CreateObject("OtherTraffic").AddComponent<TrafficSystem>();
  other.SetNetwork(net);
  // A running controller sets its nodes from game time and would overwrite the Stop given next.
  other.junctions().at(0)->SetEnabled(false);
  other.NodeFor(0, 0)->mode = TrafficMode::Stop;
  TrafficCar& car = other.SpawnCar(0, 10.0f);
  Run(20.0f);
  EXPECT_EQ(car.hold(), Hold::Signal);
  EXPECT_LE(Bumper(car), 70.0f);
  EXPECT_GT(Bumper(car), 68.0f);
}

TEST_F(CarTest, WaitsBehindAStandingCarAndFollowsWhenItMovesOn) {
  HoldSignal(TrafficMode::Go);
  TrafficCar& ahead = system->SpawnCar(0, 60.0f);
  TrafficCar& behind = system->SpawnCar(0, 5.0f);
  ahead.mover()->Pause();
  Run(15.0f);
  EXPECT_EQ(behind.hold(), Hold::CarAhead);
  EXPECT_LT(behind.mover()->speed(), 0.05f);
  EXPECT_NEAR(BumperGap(behind, ahead), behind.gap, 0.6f);

  ahead.mover()->Resume();
  // Starts above any real gap and is lowered after every step, so a near touch on the way counts
  // even if the cars part again.
  float closest = 1e9f;
  const Vec3 start = behind.transform().position();
  for (int i = 0; i < 2000; ++i) {
    Step();
    closest = std::min(closest, BumperGap(behind, ahead));
  }
  EXPECT_GT(glm::length(behind.transform().position() - start), 100.0f);
  EXPECT_GT(closest, 1.0f);
}

TEST_F(CarTest, QueuesBehindACarStandingOnTheNextLane) {
  HoldSignal(TrafficMode::Go);
  // The standing car is 3 m into the next lane, so the one behind must look past the end of its
  // own lane to find it.
  TrafficCar& ahead = system->SpawnCar(1, 3.0f);
  ahead.mover()->Pause();
  TrafficCar& behind = system->SpawnCar(0, 60.0f);
  Run(20.0f);
  EXPECT_EQ(behind.hold(), Hold::CarAhead);
  EXPECT_LT(behind.mover()->speed(), 0.05f);
  EXPECT_GT(BumperGap(behind, ahead), 1.0f);
  EXPECT_LT(BumperGap(behind, ahead), 4.0f);
}

TEST_F(CarTest, YieldsWhilePeopleAreOnTheCrossing) {
  bool occupied = true;
  // Starts at a number that cannot match the check below, which therefore fails if the callback is
  // never asked.
  int asked = -1;
  system->IsCrossingOccupied = [&](int crossing) {
    asked = crossing;
    return occupied;
  };
  TrafficCar& car = system->SpawnCar(1, 5.0f);
  Run(15.0f);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(car.hold(), Hold::Crossing);
  EXPECT_LT(car.mover()->speed(), 0.05f);
  EXPECT_LE(car.along() + car.halfLength, kCrossingAt);
  EXPECT_GT(car.along() + car.halfLength, kCrossingAt - 2.0f);
  occupied = false;
  Run(3.0f);
  EXPECT_GT(car.along(), kCrossingAt);
}

TEST_F(CarTest, ACarAlreadyOnTheCrossingDrivesOffIt) {
  system->IsCrossingOccupied = [](int) { return true; };
  // The centre starts 1 m short of the crossing's mark, so with a half length above that the
  // bumper is already past it; a crossing that stays occupied must not trap the car there.
  TrafficCar& car = system->SpawnCar(1, kCrossingAt - 1.0f);
  Run(5.0f);
  EXPECT_GT(car.along(), kCrossingAt + 5.0f);
}

// Two streets crossing at an unsignalled square: lanes 0 (eastwards) and 1 (northwards) end at
// its edge, links 0 and 1 cross it into lanes 2 and 3.
TrafficNetwork CrossNetwork() {
  TrafficNetwork net;
  auto lane = [&](Vec3 a, Vec3 b) { net.lanes.emplace_back().path = TrafficPath({a, b}); };
  lane(Vec3(-60, 0, 0), Vec3(-6, 0, 0));
  lane(Vec3(0, 0, -60), Vec3(0, 0, -6));
  lane(Vec3(6, 0, 0), Vec3(60, 0, 0));
  lane(Vec3(0, 0, 6), Vec3(0, 0, 60));
  // Link 0 runs from (-6, 0, 0) to (6, 0, 0) and link 1 from (0, 0, -6) to (0, 0, 6), so they
  // cross at the origin.
  for (int i = 0; i < 2; ++i) {
    TrafficLink& l = net.links.emplace_back();
    l.fromLane = i;
    l.toLane = i + 2;
    l.node = 0;
    l.path = TrafficPath({net.lanes[i].path.points().back(), net.lanes[i + 2].path.points().front()});
  }
  return net;
}

TEST_F(CarTest, GivesWayToACarDrivingAcrossItsPathThroughTheJunction) {
  auto& cross = engine.CreateObject("CrossTraffic").AddComponent<TrafficSystem>();
  cross.SetNetwork(CrossNetwork());
  // CrossNetwork leaves the conflicts unset, so this list comes from SetNetwork; if it were empty,
  // the wait below would have no cause.
  ASSERT_EQ(cross.network().links[0].conflicts, std::vector<int>{1});
  // The lanes are 54 m long, so this car has 4 m to go to the square and the other 34 m, which
  // lets this one enter first.
  TrafficCar& across = cross.SpawnCar(1, 50.0f);
  TrafficCar& car = cross.SpawnCar(0, 20.0f);
  while (across.segment() != cross.network().LinkSegment(1)) Step();
  across.mover()->Pause();
  Run(15.0f);
  EXPECT_EQ(car.hold(), Hold::Junction);
  EXPECT_LT(car.mover()->speed(), 0.05f);
  EXPECT_EQ(car.segment(), 0);
  EXPECT_LE(car.along() + car.halfLength, LaneLengthOf(cross, 0));
  across.mover()->Resume();
  Run(10.0f);
  EXPECT_EQ(car.segment(), 2);  // through the square once it was clear
}

TEST_F(CarTest, SlowsThroughCornersWithoutStopping) {
  HoldSignal(TrafficMode::Go);
  TrafficCar& car = system->SpawnCar(1, 0.0f);
  float fastest = 0.0f, slowest = 1e9f, cruise = 0.0f;
  bool cornered = false;
  for (int i = 0; i < 1500; ++i) {
    Step();
    const bool onLink = system->network().IsLink(car.segment());
    if (car.segment() == 1) cruise = std::max(cruise, car.mover()->speed());
    if (onLink) {
      cornered = true;
      fastest = std::max(fastest, car.mover()->speed());
      slowest = std::min(slowest, car.mover()->speed());
    }
  }
  // Without a corner, fastest would stay 0 and slowest 1e9, and both limits on them below would
  // pass untested.
  ASSERT_TRUE(cornered);
  EXPECT_NEAR(cruise, car.cruiseSpeed, 0.1f);
  EXPECT_LT(fastest, car.cruiseSpeed * 0.5f);
  EXPECT_GT(slowest, 1.5f);
}

TEST_F(CarTest, StandsWhileThePlayerIsInItsSensingVolume) {
  HoldSignal(TrafficMode::Go);
  TrafficCar& car = system->SpawnCar(0, 10.0f);
  GameObject* taxi = nullptr;
  {
    Engine::ConstructionScope scope(engine);
    taxi = &engine.CreateObject("Taxi");
    taxi->tag = "Player";
    taxi->transform().SetPosition(system->network().lanes[0].path.PointAt(40.0f));
    auto& box = taxi->AddComponent<BoxCollider>();
    box.size = Vec3(2.0f, 1.5f, 4.5f);
    box.center = Vec3(0.0f, 0.75f, 0.0f);
    // Kinematic, so neither gravity nor contact moves the taxi; it stays 40 m along the lane until
    // it is placed elsewhere.
    taxi->AddComponent<Rigidbody>().SetKinematic(true);
  }
  Run(10.0f);
  EXPECT_EQ(car.hold(), Hold::Player);
  EXPECT_LT(car.mover()->speed(), 0.05f);
  const float heldAt = car.along();
  EXPECT_LT(heldAt, 40.0f);
  taxi->transform().SetPosition(Vec3(500.0f, 0.0f, 500.0f));
  Run(3.0f);
  EXPECT_GT(car.along(), heldAt + 5.0f);
}

// A player's car stood in a junction holds a car for its patience and no longer: the car then
// steps round it at a crawl, keeps clear of it, and is back in its lane beyond. Mid-lane (a taxi
// parked ahead) it waits as long as the taxi stands.
TEST_F(CarTest, GoesRoundAPlayerLeftInAJunctionAfterItsPatience) {
  HoldSignal(TrafficMode::Go);
  const TrafficNetwork& net = system->network();
  struct Case {
    const char* where;
    int segment;
    float along;
    bool goesRound;
  };
  const Case cases[] = {
      {"across the junction's link", net.LinkSegment(0), 4.0f, true},
      {"parked mid-lane", 0, 50.0f, false},
  };
  for (const Case& c : cases) {
    TrafficCar& car = system->SpawnCar(0, 10.0f);
    GameObject* taxi = nullptr;
    {
      Engine::ConstructionScope scope(engine);
      taxi = &engine.CreateObject("Taxi");
      taxi->tag = "Player";
      const TrafficPath& path = net.PathOf(c.segment);
      taxi->transform().SetPosition(path.PointAt(c.along));
      taxi->transform().SetRotation(LookRotation(path.DirectionAt(c.along)));
      auto& box = taxi->AddComponent<BoxCollider>();
      box.size = Vec3(2.0f, 1.5f, 4.5f);
      box.center = Vec3(0.0f, 0.75f, 0.0f);
      taxi->AddComponent<Rigidbody>().SetKinematic(true);
    }
    const Vec3 taxiAt = taxi->transform().position();
    // Up to it, then held there for just under its patience.
    ASSERT_TRUE([&] {
      for (int i = 0; i < 60 * 30; ++i, Step())
        if (car.hold() == Hold::Player && car.mover()->speed() < 0.05f) return true;
      return false;
    }()) << c.where;
    const Vec3 heldAt = car.transform().position();
    Run(car.playerPatience - 0.5f);
    EXPECT_LT(glm::length(car.transform().position() - heldAt), 0.05f) << c.where << ": patient at first";
    float closest = 1e9f;
    for (int i = 0; i < static_cast<int>(20.0f / Time::kFixedDeltaTime); ++i) {
      Step();
      closest = std::min(closest, glm::length(car.transform().position() - taxiAt));
    }
    if (c.goesRound) {
      EXPECT_TRUE(car.segment() != 0 && car.segment() != c.segment) << c.where << ": past the taxi";
      EXPECT_GT(closest, 2.0f) << c.where << ": it kept clear of the taxi";
      Run(10.0f);
      EXPECT_FALSE(car.goingRound()) << c.where;
      EXPECT_NEAR(car.mover()->sideOffset, 0.0f, 0.01f) << c.where << ": back in its lane";
    } else {
      EXPECT_LT(glm::length(car.transform().position() - heldAt), 0.05f) << c.where << ": it still waits";
      EXPECT_FALSE(car.goingRound()) << c.where;
    }
    engine.Destroy(*taxi);
    engine.Destroy(car.gameObject());
    Step();
  }
}

TEST_F(CarTest, DrivesThroughTheTriggerVolumesThePlayerCarries) {
  HoldSignal(TrafficMode::Go);
  TrafficCar& car = system->SpawnCar(0, 10.0f);
  {
    Engine::ConstructionScope scope(engine);
    GameObject& taxi = engine.CreateObject("Taxi");
    taxi.tag = "Player";
    taxi.transform().SetPosition(Vec3(500.0f, 0.0f, 500.0f));
    taxi.AddComponent<Rigidbody>().SetKinematic(true);
    // A long sensing volume of the taxi's lying across the car's lane, far from the taxi itself.
    GameObject& volume = engine.CreateObject("Volume", &taxi);
    // The 40 m box centred here covers 20 m to 60 m along the lane, so a car beyond 60 m has
    // driven through all of it.
    volume.transform().SetPosition(system->network().lanes[0].path.PointAt(40.0f));
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = Vec3(40.0f, 4.0f, 40.0f);
  }
  Run(10.0f);
  EXPECT_GT(car.along(), 60.0f);
}

TEST_F(CarTest, CarriesTheTagsTheDriveLooksFor) {
  bool dressed = false;
  // Runs during the spawn and records whether the TrafficCar component was already on the object
  // by then.
  system->dressCar = [&](GameObject& c) { dressed = c.GetComponent<TrafficCar>() != nullptr; };
  TrafficCar& car = system->SpawnCar(2, 10.0f);
  EXPECT_TRUE(dressed);
  EXPECT_EQ(car.gameObject().tag, "Vehicle");
  Transform* shell = car.transform().Find("vehicle_collider");
  Transform* sensor = car.transform().Find("TrafficSensor");
  ASSERT_TRUE(shell && sensor);
  EXPECT_EQ(shell->gameObject().tag, "vehicle_collider");
  EXPECT_FALSE(shell->gameObject().GetComponent<BoxCollider>()->isTrigger);
  EXPECT_EQ(sensor->gameObject().tag, "Traffic");
  EXPECT_TRUE(sensor->gameObject().GetComponent<BoxCollider>()->isTrigger);
  // What a traffic contact reaches from the sensing volume it entered.
  EXPECT_EQ(sensor->gameObject().GetComponentInParent<WaypointMover>(), car.mover());
  EXPECT_NEAR(glm::length(car.transform().position() - system->network().lanes[2].path.PointAt(10.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(Angle(car.transform().forward(), Vec3(0, 0, -1)), 0.0f, 0.5f);  // lane 2 runs south
}

}  // namespace
}  // namespace ks::test
