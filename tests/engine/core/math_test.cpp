#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/expect_near.h"

namespace ks {
namespace {

using test::ExpectNear;

TEST(Math, LeftHandedYawTurnsForwardToTheRight) {
  // Yaw 90 turns +Z (forward) to +X (right): headings read as atan2(x, z).
  ExpectNear(Euler(0, 90, 0) * kForward, kRight);
  // Pitch 90 tips forward down to -Y.
  ExpectNear(Euler(90, 0, 0) * kForward, -kUp);
  // Roll 90 tips up over to -X.
  ExpectNear(Euler(0, 0, 90) * kUp, -kRight);
}

TEST(Math, EulerAppliesZThenXThenY) {
  const Quat composed = Euler(0, 30, 0) * Euler(20, 0, 0) * Euler(0, 0, 10);
  const Quat direct = Euler(20, 30, 10);
  for (Vec3 v : {kForward, kUp, kRight}) ExpectNear(composed * v, direct * v);
}

TEST(Math, EulerAnglesRoundTrip) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 200, 5), Vec3(0, 270, 0), Vec3(45, 0, 315)}) {
    const Vec3 back = EulerAngles(Euler(e));
    for (Vec3 v : {kForward, kUp}) ExpectNear(Euler(back) * v, Euler(e) * v);
    EXPECT_GE(back.y, 0.0f);
    EXPECT_LT(back.y, 360.0f);
  }
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
  const Vec3 dir = glm::normalize(Vec3(1, 0, 1));
  const Quat q = LookRotation(dir);
  ExpectNear(q * kForward, dir);
  ExpectNear(q * kUp, kUp);
  ExpectNear(LookRotation(-kUp) * kForward, -kUp);  // straight down still works
  EXPECT_NEAR(Angle(kForward, kRight), 90.0f, 1e-3f);
}

}  // namespace
}  // namespace ks
