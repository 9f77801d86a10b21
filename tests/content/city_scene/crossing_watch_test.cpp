#include "content/city_scene/crossing_watch.h"

#include <gtest/gtest.h>

#include "content/city/city_layout.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/nav/test_city.h"
#include "engine/scene/engine.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/pedestrians/walker.h"

namespace ks {
namespace {

// One zebra, 3 m across the road (x) and 8 m along it (z), and one person walking about.
TEST(CrossingWatch, SomeoneOnTheStripesOrAStrideFromThemHoldsTheTraffic) {
  Engine engine;
  InstallPedestrians(engine);
  CityLayout city;
  Crossing zebra;
  zebra.area = {Vec3(0, 0, 0), Vec3(0, 0, 8), Vec3(3, 0, 8), Vec3(3, 0, 0)};
  city.crossings.push_back(zebra);
  const auto occupied = WatchCrossings(engine, city);

  GameObject& person = engine.CreateObject("Walker");
  PedestrianMovement& walking = person.AddComponent<PedestrianMovement>();
  struct Case {
    Vec3 at;
    bool holds;
  };
  const Case cases[] = {{{1.5f, 0, 4}, true},       // on the stripes
                        {{-0.5f, 0.15f, 4}, true},  // on the kerb, about to step on
                        {{1.5f, 0, 8.6f}, true},    // just past its end
                        {{-2.5f, 0.15f, 4}, false},
                        {{1.5f, 0, 12}, false}};
  for (const Case& c : cases) {
    person.transform().SetPosition(c.at);
    engine.RunFrames(1);
    EXPECT_EQ(occupied(0), c.holds) << c.at.x << " " << c.at.z;
  }
  person.transform().SetPosition({1.5f, 0, 4});
  walking.SetEnabled(false);  // a passenger waiting, or someone lying in the road, does not count
  engine.RunFrames(1);
  EXPECT_FALSE(occupied(0));
  EXPECT_FALSE(occupied(1));
  EXPECT_FALSE(occupied(-1));
}

// Someone waiting at the kerb for their green lets the traffic go first: it is the traffic's green.
TEST(CrossingWatch, SomeoneWaitingAtTheKerbForTheirGreenDoesNotHoldTheTraffic) {
  Engine engine;
  const test::TestCity town;
  Log log;
  Navigation& nav = InstallNavigation(engine);
  nav.SetMesh(NavMesh::Build(town.Input(), log));
  Pedestrians& people = InstallPedestrians(engine);
  // The zebra over the road east of block (0, 0), along that block's south pavement.
  const float x0 = town.BlockStart(1) - town.road, x1 = town.BlockStart(1);
  const float z0 = town.BlockStart(0), z1 = z0 + town.pavement, z = 0.5f * (z0 + z1);
  CityLayout city;
  Crossing zebra;
  zebra.area = {Vec3(x0, 0, z0), Vec3(x0, 0, z1), Vec3(x1, 0, z1), Vec3(x1, 0, z0)};
  city.crossings.push_back(zebra);
  const auto occupied = WatchCrossings(engine, city);
  bool green = false;
  people.mayCross = [&](Vec3 from, Vec3 to) {
    auto on = [&](Vec3 p) { return p.x > x0 && p.x < x1 && p.z > z0 && p.z < z1; };
    return green || !on(to) || on(from);
  };
  GameObject& person = engine.CreateObject("Walker");
  person.transform().SetPosition({x0 - 2.0f, town.kerb, z});
  AddWalkerParts(person, WalkerOptions{});
  auto* mind = person.GetComponent<PedestrianMovement>();
  engine.RunFrames(5);
  ASSERT_TRUE(mind->WalkTo({x1 + 2.0f, town.kerb, z}));
  engine.RunFrames(4 * 60);
  ASSERT_EQ(mind->mood(), PedestrianMovement::Mood::Waiting);
  EXPECT_LT(x0 - person.transform().position().x, 0.9f) << "waits within a stride of the stripes";
  EXPECT_FALSE(occupied(0));
  green = true;
  engine.RunFrames(30);
  EXPECT_NE(mind->mood(), PedestrianMovement::Mood::Waiting);
  EXPECT_TRUE(occupied(0)) << "stepping on now";
}

}  // namespace
}  // namespace ks
