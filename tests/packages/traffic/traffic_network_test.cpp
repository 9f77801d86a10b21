/*
 * Checks traffic paths and networks as plain data, with no engine running. The path test reads one
 * small polyline by distance. The network tests start from the fixture's ring, call Finish to fill
 * in the derived fields, and then read those fields or ask Check, whose message is empty when it
 * finds no fault.
 */
#include "packages/traffic/traffic_network.h"

#include <gtest/gtest.h>

#include <functional>

#include "traffic_fixture.h"

namespace ks::test {
namespace {

TEST(TrafficPathTest, LooksUpPointsDirectionsAndTurnsByDistance) {
  // Two 10 m legs, with the corner point given twice so that the middle segment has no length.
  // Distance 15 is 5 m into the second leg, and (7, 0, 12) projects onto (7, 0, 10), at 10 + 7 =
  // 17.
  const TrafficPath path({Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(0, 0, 10), Vec3(10, 0, 10)});
  EXPECT_FLOAT_EQ(path.length(), 20.0f);
  EXPECT_EQ(path.PointAt(-3.0f), Vec3(0, 0, 0));
  EXPECT_EQ(path.PointAt(4.0f), Vec3(0, 0, 4));
  EXPECT_EQ(path.PointAt(15.0f), Vec3(5, 0, 10));
  EXPECT_EQ(path.PointAt(99.0f), Vec3(10, 0, 10));
  EXPECT_EQ(path.DirectionAt(5.0f), kForward);
  EXPECT_EQ(path.DirectionAt(10.0f), kRight);  // the repeated corner point has no direction of its own
  EXPECT_NEAR(path.TurnBetween(0.0f, 20.0f), 90.0f, 1e-3f);
  EXPECT_NEAR(path.Project(Vec3(7, 0, 12)), 17.0f, 1e-4f);
}

TEST(TrafficNetworkTest, FinishJoinsLanesToTheirLinksAndJunctionGroups) {
  TrafficNetwork net = RingNetwork();
  net.Finish();
  EXPECT_EQ(net.Check(), "");
  for (int i = 0; i < 4; ++i) ASSERT_EQ(net.lanes[i].links, std::vector<int>{i}) << i;
  EXPECT_EQ(net.lanes[0].junction, 0);
  EXPECT_EQ(net.lanes[0].group, 0);
  EXPECT_EQ(net.lanes[2].group, 1);
  EXPECT_EQ(net.lanes[1].junction, -1);
  EXPECT_FLOAT_EQ(net.lanes[0].stopLine, net.lanes[0].path.length());  // unset: at the end
  // Lanes and links share one range of segment numbers, here 4 + 4 = 8; LinkSegment turns a link's
  // index into its number there.
  EXPECT_EQ(net.segmentCount(), 8);
  EXPECT_TRUE(net.IsLink(net.LinkSegment(0)));
  EXPECT_EQ(&net.PathOf(net.LinkSegment(2)), &net.links[2].path);
  EXPECT_EQ(net.YieldsOf(1).size(), 1u);
}

TEST(TrafficNetworkTest, CheckNamesTheFirstFault) {
  struct Case {
    const char* fault;
    std::function<void(TrafficNetwork&)> breakIt;
    const char* message;
  };
  // Crossing 1 is out of range because the ring has only crossing 0, and 500 m lies past the end
  // of an 88 m lane.
  const Case cases[] = {
      {"link to a missing lane", [](TrafficNetwork& n) { n.links[1].toLane = 9; },
       "link 1 joins a lane that does not exist"},
      {"lane with no way out", [](TrafficNetwork& n) { n.links.erase(n.links.begin() + 3); }, "lane 3 leads nowhere"},
      {"link away from its lane's end",
       [](TrafficNetwork& n) {
         auto pts = n.links[0].path.points();
         pts.front().x += 2.0f;
         n.links[0].path = TrafficPath(pts);
       },
       "link 0 does not start where its lane ends"},
      {"link missing the next lane's start",
       [](TrafficNetwork& n) {
         auto pts = n.links[2].path.points();
         pts.back().z += 3.0f;
         n.links[2].path = TrafficPath(pts);
       },
       "link 2 does not end where its next lane starts"},
      {"lane in two groups", [](TrafficNetwork& n) { n.junctions[0].groups[1].push_back(0); },
       "lane 0 arrives in two approach groups"},
      {"junction without groups", [](TrafficNetwork& n) { n.junctions[0].groups.clear(); },
       "junction 0 has no approach group"},
      {"yield on an unknown crossing", [](TrafficNetwork& n) { n.lanes[1].yields[0].crossing = 1; },
       "lane 1 yields at a bad crossing"},
      {"yield beyond the lane", [](TrafficNetwork& n) { n.lanes[1].yields[0].at = 500.0f; },
       "lane 1 yields at a bad crossing"},
      {"one-point lane", [](TrafficNetwork& n) { n.lanes[2].path = TrafficPath({Vec3(0)}); },
       "lane 2 has fewer than two points"},
  };
  // Each case damages a fresh ring before Finish runs. The one-point lane also pulls links 1 and 2
  // away from its ends, so the expected message depends on points being counted before joins are
  // compared.
  for (const Case& c : cases) {
    TrafficNetwork net = RingNetwork();
    c.breakIt(net);
    net.Finish();
    EXPECT_EQ(net.Check(), c.message) << c.fault;
  }
}

}  // namespace
}  // namespace ks::test
