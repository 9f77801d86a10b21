#include "engine/render/shadow_reach.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace ks {
namespace {

// Eye 2 m up at the origin looking level along +Z, 60° high and 16:9 wide: at 20 m ahead the
// view reaches about 20.5 m to either side.
Mat4 LevelView() {
  return PerspectiveProjection(60.0f, 16.0f / 9.0f, 0.3f, 500.0f) *
         ViewMatrix(Vec3(0.0f, 2.0f, 0.0f), Quat(1, 0, 0, 0));
}

// The sun low in the west: light travels east (+X) and down, one metre across per metre down.
const Vec3 kEastAndDown = glm::normalize(Vec3(1.0f, -1.0f, 0.0f));

TEST(ShadowReach, KeepsCastersWhoseShadowCanFallInView) {
  struct Case {
    const char* what;
    Bounds caster;
    float lowestReceiver;
    float margin;
    bool reaches;
  };
  const Case cases[] = {
      {"in view", {{0, 1, 20}, {1, 1, 1}}, 0.0f, 0.0f, true},
      {"behind the eye, its shadow too", {{0, 1, -20}, {1, 1, 1}}, 0.0f, 0.0f, false},
      // West of the view: a 20 m tower's shadow reaches 20 m east, into it; a 2 m box's does not.
      {"tower beside the view", {{-30, 10, 20}, {1, 10, 1}}, 0.0f, 0.0f, true},
      {"low box beside the view", {{-30, 1, 20}, {1, 1, 1}}, 0.0f, 0.0f, false},
      // Nothing receives below 15 m there: the tower's shadow ends 5 m east of its top.
      {"tower over a raised floor", {{-30, 10, 20}, {1, 10, 1}}, 15.0f, 0.0f, false},
      // East of the view its shadow falls further east, away from it.
      {"tower east of the view", {{30, 10, 20}, {1, 10, 1}}, 0.0f, 0.0f, false},
      // The low box's shadow stops about 0.45 m short of the view's edge: the filter's margin
      // reads there.
      {"short of the edge, no margin", {{-25, 1, 20}, {1, 1, 1}}, 0.0f, 0.0f, false},
      {"short of the edge, within the margin", {{-25, 1, 20}, {1, 1, 1}}, 0.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    const ShadowReach reach(LevelView(), kEastAndDown, c.lowestReceiver, c.margin);
    ASSERT_TRUE(reach.culls());
    EXPECT_EQ(reach.Reaches(c.caster), c.reaches) << c.what;
  }
}

TEST(ShadowReach, NothingLowerThanTheViewReceives) {
  // Straight down from 30 m through a narrow view that ends 2 m above the ground: the receivers
  // go far lower, but none of them is seen below 2 m, so a 20 m tower's shadow ends 18 m east of
  // it.
  const Mat4 down = PerspectiveProjection(4.0f, 1.0f, 0.3f, 28.0f) * ViewMatrix(Vec3(0, 30, 0), Euler(90, 0, 0));
  EXPECT_FALSE(ShadowReach(down, kEastAndDown, -100.0f, 0.0f).Reaches({{-40, 10, 0}, {1, 10, 1}}));
  EXPECT_TRUE(ShadowReach(down, kEastAndDown, -100.0f, 0.0f).Reaches({{-19, 10, 0}, {1, 10, 1}}));
}

TEST(ShadowReach, ALowSunOrNothingToReceiveKeepsEveryCaster) {
  const Bounds behind{{0, 1, -20}, {1, 1, 1}};
  const ShadowReach lowSun(LevelView(), glm::normalize(Vec3(1.0f, -0.05f, 0.0f)), 0.0f, 0.0f);
  EXPECT_FALSE(lowSun.culls());
  EXPECT_TRUE(lowSun.Reaches(behind));
  const ShadowReach noReceivers(LevelView(), kEastAndDown, INFINITY, 0.0f);
  EXPECT_FALSE(noReceivers.culls());
  EXPECT_TRUE(noReceivers.Reaches(behind));
}

}  // namespace
}  // namespace ks
