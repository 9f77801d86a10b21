// A level that cannot be played is named with the reason, so its list button is disabled and the
// command line refuses it; every level of the shipped town can start.
#include "content/city/level_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "small_map.h"

namespace ks {
namespace {

MapLevel& LevelOf(CityMap& map, LevelKind kind, int number) {
  for (MapLevel& l : map.levels)
    if (l.kind == kind && l.number == number) return l;
  throw std::logic_error("no such level in the small map");
}

struct BrokenLevel {
  const char* what;
  LevelKind kind;
  std::function<void(MapLevel&)> breakIt;
  std::optional<std::string> why;
};

TEST(LevelCheck, NamesWhyABrokenLevelCannotStart) {
  const BrokenLevel cases[] = {
      {"sound mission", LevelKind::Mission, [](MapLevel&) {}, std::nullopt},
      {"sound test", LevelKind::DrivingTest, [](MapLevel&) {}, std::nullopt},
      {"mission without passengers", LevelKind::Mission, [](MapLevel& l) { l.customers.clear(); },
       "mission 2 has no passengers"},
      {"mission with a passenger but no destination", LevelKind::Mission, [](MapLevel& l) { l.reachPoints.clear(); },
       "mission 2 has a passenger without a destination"},
      {"test without checkpoints", LevelKind::DrivingTest, [](MapLevel& l) { l.reachPoints.clear(); },
       "driving test 2 has no checkpoints"},
      {"test without checkpoints but with a stray passenger", LevelKind::DrivingTest,
       [](MapLevel& l) {
         l.customers = l.reachPoints;
         l.reachPoints.clear();
       },
       "driving test 2 has no checkpoints"},
  };
  for (const BrokenLevel& c : cases) {
    CityMap map = test::SmallMap();
    c.breakIt(LevelOf(map, c.kind, 2));
    EXPECT_EQ(WhyLevelCannotStart(map, c.kind, 2), c.why) << c.what;
    // Only the broken one: its neighbours still start.
    EXPECT_EQ(WhyLevelCannotStart(map, c.kind, 1), std::nullopt) << c.what;
  }
  EXPECT_EQ(WhyLevelCannotStart(test::SmallMap(), LevelKind::Mission, 6), "mission 6 is not in the town");
}

TEST(LevelCheck, ListsTheReasonForEachLevelOfAKind) {
  CityMap map = test::SmallMap();
  LevelOf(map, LevelKind::Mission, 4).customers.clear();
  EXPECT_EQ(WhyLevelsCannotStart(map, LevelKind::Mission, 6),
            (std::vector<std::string>{"", "", "", "mission 4 has no passengers", "", "mission 6 is not in the town"}));
  EXPECT_EQ(WhyLevelsCannotStart(map, LevelKind::DrivingTest, 3), (std::vector<std::string>{"", "", ""}));
}

TEST(LevelCheck, EveryShippedLevelCanStart) {
  const CityMap map = ShippedCityMap();
  for (int m = 1; m <= 5; ++m) EXPECT_EQ(WhyLevelCannotStart(map, LevelKind::Mission, m), std::nullopt) << m;
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(WhyLevelCannotStart(map, LevelKind::DrivingTest, t), std::nullopt) << t;
}

}  // namespace
}  // namespace ks
