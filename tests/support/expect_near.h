#pragma once
// Vector comparison with a tolerance, for tests of positions and directions.
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace ks::test {

inline void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace ks::test
