// The fare meter by its cases: a trip is the distances the taxi is seen at, frame by frame, and
// the meter steps and pays as the drive's trip handler runs it.
#include "game/drive/rules/fare_meter.h"

#include <gtest/gtest.h>

#include <vector>

namespace ks::rules {
namespace {

// A whole trip through the meter: it starts at `start` (the fare seed) and sees the taxi at each
// of `seen` in turn, taking at most one step per sighting (the handler steps every other frame).
int Fare(int start, const std::vector<int>& seen) {
  int threshold = start, fare = 0;
  for (int distance : seen) {
    if (!MeterSteps(distance, threshold)) continue;
    threshold = LoweredThreshold(threshold);
    fare += StepFare(threshold, kFareDivisor);
  }
  return fare;
}

// The taxi driving straight in from `start` to `end`, seen once for every unit it covers and
// lingering at the end long enough for every step it has earned.
std::vector<int> StraightIn(int start, int end) {
  std::vector<int> seen;
  for (int d = start; d >= end; --d) seen.push_back(d);
  seen.insert(seen.end(), 100, end);
  return seen;
}

TEST(FareMeter, PaysEachTenUnitStepItsThresholdOverFifty) {
  struct Case {
    int start, end, fare;
  };
  const Case cases[] = {
      {500, 5, 225},  // 9 five times, 8 five times ... 0 five times
      {500, 0, 225},
      {500, 250, 9 * 5 + 8 * 5 + 7 * 5 + 6 * 5 + 5 * 5},  // half way: thresholds 490 … 250
      {123, 0, 2 + 2 + 5 * 1},                            // 113, 103, then 93 … 53
      {49, 0, 0},                                         // every step below 50 pays 0
      {9, 0, 0},                                          // closer than 10 units: nothing
      {60, 55, 1},                                        // one step, at 50: 1
      {60, 51, 1},                                        // 50 is not yet closer than 50
  };
  for (const Case& c : cases)
    EXPECT_EQ(Fare(c.start, StraightIn(c.start, c.end)), c.fare) << c.start << " -> " << c.end;
}

TEST(FareMeter, DrivingAwayNeverLowersTheFareAndComingBackResumesWhereItStopped) {
  // In to 175 (thresholds 190, 180, 170: 3 each), out to 300 (nothing), back in to 165
  // (threshold 160: 3).
  std::vector<int> seen = StraightIn(200, 175);
  for (int d = 175; d <= 300; ++d) seen.push_back(d);
  const int out = Fare(200, seen);
  EXPECT_EQ(out, 9);
  for (int d = 300; d >= 165; --d) seen.push_back(d);
  seen.insert(seen.end(), 10, 165);
  EXPECT_EQ(Fare(200, seen), out + 3);
}

TEST(FareMeter, TakesOneStepPerSightingHoweverFarItJumped) {
  // A taxi that jumps from 500 to 0 between two sightings earns one step at a time.
  EXPECT_EQ(Fare(500, {0}), 9);
  EXPECT_EQ(Fare(500, {0, 0}), 9 + 9);
}

}  // namespace
}  // namespace ks::rules
