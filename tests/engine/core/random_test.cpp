/*
 * Pins down both Range overloads and the seeding of Random. Integers stop short of max, while
 * floats may land on either end. The seeds are fixed, so a failing run fails again with the same
 * draws.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

namespace ks {
namespace {

TEST(Random, IntegerRangeExcludesMaxAndReachesEveryValue) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = r.Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST(Random, IntegerRangeReturnsMinWhenMaxIsNotAbove) {
  Random r(1);
  for (auto [min, max] : {std::pair{5, 5}, {5, 2}, {-3, -3}, {0, -100}}) EXPECT_EQ(r.Range(min, max), min);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random r(3);
  for (int i = 0; i < 5000; ++i) {
    const float v = r.Range(2.0f, 2.5f);
    ASSERT_GE(v, 2.0f);
    ASSERT_LE(v, 2.5f);
  }
  // A degenerate range can only give its one value.
  EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, SameSeedRepeatsAndReseedRestarts) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
  const int first = Random(9).Range(0, 1 << 30);
  // 100 draws have already moved a along, so a match shows that Seed replaces the whole state.
  a.Seed(9);
  EXPECT_EQ(a.Range(0, 1 << 30), first);
}

}  // namespace
}  // namespace ks
