// The autopilot's road sense: when it stops for a light, how close it follows, when it gives way
// at a junction.
#include <gtest/gtest.h>

#include <cmath>

#include "app/autopilot/driving_rules.h"

namespace ks::autopilot {
namespace {

struct SignalCase {
  const char* what;
  TrafficMode mode;
  float toLine, speed;
  bool committed;
  bool stop, commit;
};

class AutopilotSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(AutopilotSignal, StopsOrDrivesOn) {
  const SignalCase& c = GetParam();
  const SignalAnswer a = AtSignal(c.mode, c.toLine, c.speed, c.committed);
  EXPECT_EQ(a.stop, c.stop) << c.what;
  EXPECT_EQ(a.commit, c.commit) << c.what;
  if (a.stop) {
    // Slowing from the speed allowed at comfortable braking ends at the line, not past it.
    EXPECT_LE(a.speed * a.speed / (2.0f * kComfortBraking), std::max(0.0f, c.toLine) + 1e-3f) << c.what;
  }
}

// At 12 m/s it needs 18 m to stop at kAmberBraking, 10.3 m at kHardBraking.
INSTANTIATE_TEST_SUITE_P(
    Lights, AutopilotSignal,
    ::testing::Values(
        SignalCase{"green", TrafficMode::Go, 10.0f, 12.0f, false, false, false},
        SignalCase{"red far ahead", TrafficMode::Stop, 40.0f, 12.0f, false, true, false},
        SignalCase{"red too close to stop comfortably", TrafficMode::Stop, 3.0f, 12.0f, false, true, false},
        SignalCase{"red, standing at the line", TrafficMode::Stop, 0.0f, 0.0f, false, true, false},
        SignalCase{"red, front over the line", TrafficMode::Stop, -1.0f, 2.0f, false, false, false},
        SignalCase{"amber with room to stop", TrafficMode::Wait, 25.0f, 12.0f, false, true, false},
        SignalCase{"amber too close to stop", TrafficMode::Wait, 10.0f, 12.0f, false, false, true},
        SignalCase{"amber, slow and near", TrafficMode::Wait, 3.0f, 2.0f, false, true, false},
        SignalCase{"amber once driven on into", TrafficMode::Wait, 25.0f, 12.0f, true, false, true},
        SignalCase{"red after driving on into amber, can still stop", TrafficMode::Stop, 15.0f, 12.0f, true, true,
                   false},
        SignalCase{"red after driving on into amber, too close", TrafficMode::Stop, 4.0f, 12.0f, true, false, true}));

TEST(AutopilotFollow, KeepsItsGapBehindAStandingCarAndClosesOnAMovingOne) {
  EXPECT_FLOAT_EQ(FollowSpeed(3.0f, 0.0f, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(FollowSpeed(1.0f, 0.0f, 3.0f), 0.0f);       // already too close: stands
  EXPECT_NEAR(FollowSpeed(27.0f, 0.0f, 3.0f), 12.0f, 1e-4f);  // 24 m to stop from 12 m/s
  // A car moving off leaves more room: whatever it does, its own stop adds to the gap.
  EXPECT_GT(FollowSpeed(10.0f, 10.0f, 3.0f), FollowSpeed(10.0f, 0.0f, 3.0f));
  EXPECT_NEAR(FollowSpeed(3.0f, 8.0f, 3.0f), SpeedToStopIn(4.0f), 1e-4f);
  for (float gap = 0.0f; gap < 40.0f; gap += 0.5f)
    EXPECT_LE(FollowSpeed(gap, 5.0f, 3.0f), FollowSpeed(gap + 0.5f, 5.0f, 3.0f));
}

TEST(AutopilotJunction, GivesWayToWhoeverIsThereBeforeItIsClear) {
  // In the junction already, or about to be.
  EXPECT_TRUE(MustGiveWay(5.0f, 15.0f, 0.0f, 0.0f));
  EXPECT_TRUE(MustGiveWay(5.0f, 15.0f, 8.0f, 1.0f));
  // From a standstill it needs about 4.5 s to cover 20 m; a car 5 s away is too close for comfort.
  EXPECT_TRUE(MustGiveWay(5.0f, 15.0f, 0.0f, 5.0f));
  EXPECT_FALSE(MustGiveWay(5.0f, 15.0f, 0.0f, 12.0f));
  // Already at speed it is through sooner.
  EXPECT_FALSE(MustGiveWay(5.0f, 15.0f, 12.0f, 4.0f));
}

TEST(AutopilotJunction, TimeToCoverGrowsWithDistanceAndShrinksWithSpeed) {
  EXPECT_FLOAT_EQ(SecondsToCover(0.0f, 0.0f), 0.0f);
  EXPECT_NEAR(SecondsToCover(24.0f, 12.0f), 2.0f, 1e-4f);
  EXPECT_GT(SecondsToCover(24.0f, 0.0f), SecondsToCover(24.0f, 6.0f));
  EXPECT_GT(SecondsToCover(100.0f, 0.0f), SecondsToCover(50.0f, 0.0f));
  // Past the cruising speed it counts no faster than cruising.
  EXPECT_NEAR(SecondsToCover(24.0f, 20.0f), 2.0f, 1e-4f);
}

}  // namespace
}  // namespace ks::autopilot
