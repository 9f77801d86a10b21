#include "content/city_scene/crossing_watch.h"

#include <gtest/gtest.h>

#include "content/city/city_layout.h"
#include "engine/scene/engine.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"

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

}  // namespace
}  // namespace ks
