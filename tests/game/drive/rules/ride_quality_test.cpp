// The ride quality through a ride's crashes.
#include "game/drive/rules/ride_quality.h"

#include <gtest/gtest.h>

#include <string>

namespace ks::rules {
namespace {

TEST(RideQuality, NineCrashesGoHappyScaredSadAngryInPairsThenStay) {
  struct Step {
    const char* label;  // null: unchanged
    int smiley, countAfter;
  };
  const Step steps[] = {
      {"Happy", 0, 1}, {"Happy", 0, 2}, {"Scared", 1, 3}, {"Scared", 1, 4}, {"Sad", 2, 5},
      {"Sad", 2, 6},   {"Angry", 3, 7}, {"Angry", 3, 8},  {nullptr, 0, 8},  {nullptr, 0, 8},
  };
  int count = 0;
  for (const Step& step : steps) {
    const auto quality = RideQualityAfterCrash(count);
    if (step.label) {
      ASSERT_TRUE(quality) << "crash after " << count;
      EXPECT_EQ(std::string(quality->label), step.label) << "crash after " << count;
      EXPECT_EQ(quality->smiley, step.smiley);
    } else {
      EXPECT_FALSE(quality) << "crash after " << count;
    }
    count = CrashCountAfter(count);
    EXPECT_EQ(count, step.countAfter);
  }
}

TEST(RideQuality, EveryRideStartsHappy) {
  EXPECT_EQ(std::string(HappyRide().label), "Happy");
  EXPECT_EQ(HappyRide().smiley, 0);
}

}  // namespace
}  // namespace ks::rules
