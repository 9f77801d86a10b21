#include "engine/render/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ks {
namespace {

constexpr double kBudget = 1.0 / 60.0;
constexpr int kWindow = RenderScaleController::kWindow;

// Feeds frames whose time follows the scale the way a fill-bound frame does: `fullScaleSeconds`
// at scale 1, shrinking with the square of the scale. Returns the scale after each frame.
std::vector<float> Feed(RenderScaleController& c, double fullScaleSeconds, int frames) {
  std::vector<float> scales;
  for (int i = 0; i < frames; ++i) {
    const double s = c.scale();
    scales.push_back(c.AddFrame(fullScaleSeconds * s * s));
  }
  return scales;
}

TEST(RenderScaleController, StaysAtFullScaleWhenFramesFit) {
  RenderScaleController c(kBudget);
  c.SetFloor(0.5f);
  for (float s : Feed(c, 0.010, 200)) EXPECT_EQ(s, 1.0f);
}

TEST(RenderScaleController, LowersInStepsUntilTheFrameFits) {
  RenderScaleController c(kBudget);
  c.SetFloor(0.5f);
  // 30 ms at full scale: 0.75 gives 16.9 ms (over), 0.625 gives 11.7 ms (fits).
  const std::vector<float> scales = Feed(c, 0.030, 300);
  // No change before a whole window of frames, then one step per window at most.
  for (int i = 0; i < kWindow - 1; ++i) EXPECT_EQ(scales[i], 1.0f) << i;
  EXPECT_EQ(scales[kWindow - 1], 1.0f - RenderScaleController::kStep);
  for (size_t i = 1; i < scales.size(); ++i)
    EXPECT_LE(std::abs(scales[i] - scales[i - 1]), RenderScaleController::kStep + 1e-6f) << i;
  EXPECT_FLOAT_EQ(scales.back(), 0.625f);
  // Settled: no flipping back up to the step that was over budget.
  for (size_t i = 100; i < scales.size(); ++i) EXPECT_FLOAT_EQ(scales[i], 0.625f) << i;
}

TEST(RenderScaleController, NeverGoesBelowTheFloor) {
  RenderScaleController c(kBudget);
  c.SetFloor(0.75f);
  for (float s : Feed(c, 0.200, 300)) EXPECT_GE(s, 0.75f);
  EXPECT_EQ(c.scale(), 0.75f);
  // A raised floor lifts the scale at once.
  c.SetFloor(0.875f);
  EXPECT_EQ(c.scale(), 0.875f);
}

TEST(RenderScaleController, RisesBackWithHeadroomWhenTheLoadDrops) {
  RenderScaleController c(kBudget);
  c.SetFloor(0.5f);
  Feed(c, 0.060, 200);
  EXPECT_EQ(c.scale(), 0.5f);
  // The load falls to 20 ms at full scale: up through 0.625 to 0.75 (11.3 ms); 0.875 (15.3 ms)
  // would fit, but with too little room to be sure of it, so it stops below.
  const std::vector<float> scales = Feed(c, 0.020, 300);
  for (size_t i = 1; i < scales.size(); ++i) EXPECT_GE(scales[i], scales[i - 1]) << i;
  EXPECT_EQ(scales.back(), 0.75f);
  // Lighter still: back to full scale.
  Feed(c, 0.008, 100);
  EXPECT_EQ(c.scale(), 1.0f);
}

TEST(RenderScaleController, SlackKeepsFramesAtTheRefreshPeriod) {
  // With vsync frames take the refresh period, a little over the target half the time.
  RenderScaleController c(kBudget);
  c.SetFloor(0.5f);
  c.SetSlack(0.25);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(c.AddFrame(kBudget * (i % 2 ? 1.02 : 0.99)), 1.0f) << i;
  // A missed refresh (two periods) is still too long.
  for (int i = 0; i < kWindow; ++i) c.AddFrame(2.0 * kBudget);
  EXPECT_LT(c.scale(), 1.0f);
}

TEST(RenderScaleController, SingleSlowFramesDoNotMoveIt) {
  RenderScaleController c(kBudget);
  c.SetFloor(0.5f);
  for (int i = 0; i < 300; ++i) {
    // Every fourth frame a hitch (loading, a collection): the median stays well under budget.
    EXPECT_EQ(c.AddFrame(i % 4 == 0 ? 0.25 : 0.010), 1.0f) << i;
  }
}

TEST(RenderScaleController, IgnoresNonsenseTimesAndResets) {
  RenderScaleController c(kBudget);
  c.SetFloor(0.5f);
  for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    for (int i = 0; i < 3 * kWindow; ++i) EXPECT_EQ(c.AddFrame(bad), 1.0f);
  Feed(c, 0.060, 100);
  EXPECT_LT(c.scale(), 1.0f);
  c.Reset();
  EXPECT_EQ(c.scale(), 1.0f);
  // After a reset it waits for a whole window of new frames again.
  for (int i = 0; i < kWindow - 1; ++i) EXPECT_EQ(c.AddFrame(0.060), 1.0f);
}

TEST(ShadowMapSizeFor, ShrinksWithTheSceneInWholeSteps) {
  struct Case {
    int full;
    float scale;
    int size;
  };
  const Case cases[] = {
      {2048, 1.0f, 2048}, {2048, 0.5f, 1024}, {2048, 0.625f, 1280}, {4096, 0.75f, 3072},
      {512, 0.5f, 256},   {512, 0.1f, 256},   {0, 0.5f, 0},         {2048, 1.5f, 2048},
  };
  for (const Case& c : cases) EXPECT_EQ(ShadowMapSizeFor(c.full, c.scale), c.size) << c.full << " at " << c.scale;
}

}  // namespace
}  // namespace ks
