/*
 * Checks the signal cycle twice: as a plain function of group, number of groups and time through
 * ModeAt, then in a stepped engine, where the modes are read at the lane ends. Each group gets 12
 * s of green, 3 s of yellow and 1 s with all red, so two groups share a 32 s cycle.
 */
#include "packages/traffic/junction_controller.h"

#include <gtest/gtest.h>

#include "traffic_fixture.h"

namespace ks::test {
namespace {

using M = TrafficMode;

TEST(JunctionCycleTest, GreenTwelveYellowThreeThenAllRedForOneBeforeTheOtherGroup) {
  JunctionController c;
  struct Case {
    float t;
    M first, second;
  };
  // Times wrap in both directions: -1 reads as 31, the second all-red moment, and 77 as 77 - 64 =
  // 13, yellow for the first group.
  for (Case k : {Case{0.0f, M::Go, M::Stop}, Case{11.95f, M::Go, M::Stop}, Case{12.0f, M::Wait, M::Stop},
                 Case{14.95f, M::Wait, M::Stop}, Case{15.0f, M::Stop, M::Stop}, Case{15.95f, M::Stop, M::Stop},
                 Case{16.0f, M::Stop, M::Go}, Case{27.95f, M::Stop, M::Go}, Case{28.0f, M::Stop, M::Wait},
                 Case{31.0f, M::Stop, M::Stop}, Case{32.0f, M::Go, M::Stop}, Case{-1.0f, M::Stop, M::Stop},
                 Case{64.0f + 13.0f, M::Wait, M::Stop}}) {
    EXPECT_EQ(c.ModeAt(0, 2, k.t), k.first) << k.t;
    EXPECT_EQ(c.ModeAt(1, 2, k.t), k.second) << k.t;
  }
  // A junction with one group still gets its red moment each cycle.
  EXPECT_EQ(c.ModeAt(0, 1, 15.5f), M::Stop);
  EXPECT_EQ(c.ModeAt(0, 1, 16.5f), M::Go);
}

TEST(JunctionCycleTest, NoTwoGroupsAreEverOpenAtOnce) {
  JunctionController c;
  for (int groups : {2, 3})
    for (float t = 0.0f; t < 100.0f; t += 0.05f) {
      int open = 0;
      // Yellow counts as open too. The 100 s cover two full cycles even with three groups, at 48 s
      // each.
      for (int g = 0; g < groups; ++g) open += c.ModeAt(g, groups, t) != M::Stop;
      ASSERT_LE(open, 1) << groups << " groups at " << t;
    }
}

class JunctionInTheWorld : public TrafficWorld {};

TEST_F(JunctionInTheWorld, NodesFollowGameTimeAndHoldWhileItStandsStill) {
  JunctionController& j = junction();
  ASSERT_EQ(j.nodes.size(), 2u);
  EXPECT_EQ(j.nodes[0]->junction, 0);
  EXPECT_EQ(j.nodes[1]->group, 1);
  j.offset = 0.0f;
  Run(1.0f);
  EXPECT_EQ(system->ModeAtEnd(0), M::Go);
  EXPECT_EQ(system->ModeAtEnd(2), M::Stop);
  EXPECT_EQ(system->ModeAtEnd(1), M::Go);  // no signal at that lane's end
  Run(12.0f);
  EXPECT_EQ(system->ModeAtEnd(0), M::Wait);
  engine.time().timeScale = 0.0f;
  // Ten seconds of steps would carry the cycle from 13 s to 23 s, red for this group, if game time
  // were running.
  for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60.0);
  EXPECT_EQ(system->ModeAtEnd(0), M::Wait);
  engine.time().timeScale = 1.0f;
  Run(2.5f);  // 15.5 s: the all-red moment
  EXPECT_EQ(system->ModeAtEnd(0), M::Stop);
  EXPECT_EQ(system->ModeAtEnd(2), M::Stop);
  Run(1.0f);
  EXPECT_EQ(system->ModeAtEnd(2), M::Go);
}

}  // namespace
}  // namespace ks::test
