// What ends a level, by its cases.
#include "game/drive/rules/level_end.h"

#include <gtest/gtest.h>

namespace ks::rules {
namespace {

TEST(LevelEnd, WaterAlwaysFailsAndAHurdleFailsOutsideTheLatch) {
  EXPECT_TRUE(HazardFailsLevel(Hazard::Water, false));
  EXPECT_TRUE(HazardFailsLevel(Hazard::Water, true));
  EXPECT_TRUE(HazardFailsLevel(Hazard::Hurdle, false));
  EXPECT_FALSE(HazardFailsLevel(Hazard::Hurdle, true));
}

TEST(LevelEnd, AMissionCompletesWithItsLastPassengerAndFailsWhenItsClockRunsOut) {
  struct Case {
    int delivered, passengers;
    bool complete;
  };
  const Case cases[] = {{0, 3, false}, {2, 3, false}, {3, 3, true}, {1, 1, true}};
  for (const Case& c : cases)
    EXPECT_EQ(MissionComplete(c.delivered, c.passengers), c.complete) << c.delivered << " of " << c.passengers;
  EXPECT_FALSE(MissionTimeUp(0.01f));
  EXPECT_TRUE(MissionTimeUp(0.0f));
  EXPECT_TRUE(MissionTimeUp(-0.5f));
}

TEST(LevelEnd, ADrivingTestPassesAtItsLastCheckpointAndFailsOnACollisionOffTheGround) {
  EXPECT_FALSE(DrivingTestPassed(0, 4));
  EXPECT_FALSE(DrivingTestPassed(3, 4));
  EXPECT_TRUE(DrivingTestPassed(4, 4));
  struct Case {
    float kmh;
    bool ground, fails;
  };
  const Case cases[] = {{5.0f, false, false}, {5.5f, false, true}, {40.0f, false, true}, {40.0f, true, false}};
  for (const Case& c : cases)
    EXPECT_EQ(DrivingTestCollisionFails(c.kmh, c.ground), c.fails) << c.kmh << " km/h, ground " << c.ground;
}

}  // namespace
}  // namespace ks::rules
