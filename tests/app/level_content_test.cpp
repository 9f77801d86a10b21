// Every mission and driving test of the shipped town keeps what its objective text promises: the
// passengers it names, a destination for each, checkpoints for a test, and a way through the town
// in the autopilot's own lane routes that fits the time limit at town pace with the lights obeyed.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "app/autopilot/road_route.h"
#include "content/city/city_layout.h"
#include "content/city/city_map.h"
#include "content/city_scene/traffic_from_city.h"
#include "game/progress/game_constants.h"

namespace ks {
namespace {

// A town drive's pace with the lights, the zebras and the corners: what the autopilot averages
// between a start and a kerb (its trips in the town run at 7–9 m/s).
constexpr float kTownPace = 6.5f;             // m/s
constexpr float kStopAllowance = 20.0f;       // s per passenger: stopping, the walk to the door, the panel, alighting
constexpr float kCheckpointAllowance = 6.0f;  // s per checkpoint: braking into it and the held stop

// How many passengers an objective text names: "a Customer" is one, "4 Customers" four.
std::optional<int> NamedPassengers(std::string_view text) {
  if (text.find("a Customer") != std::string_view::npos) return 1;
  for (size_t at = text.find(" Customer"); at != std::string_view::npos; at = text.find(" Customer", at + 1)) {
    size_t begin = at;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
    if (begin < at) return std::stoi(std::string(text.substr(begin, at - begin)));
  }
  return std::nullopt;
}

TEST(LevelObjective, NamedPassengersReadsTheTexts) {
  EXPECT_EQ(NamedPassengers("Hey! Pick and Drop a Customer waiting. Hurry Up!"), 1);
  EXPECT_EQ(NamedPassengers("Today's Misson! Pick and Drop 2 Customers."), 2);
  EXPECT_EQ(NamedPassengers("Final Mission! Provide Pick n Drop to 12 Customers. Thankyou."), 12);
  EXPECT_EQ(NamedPassengers("Pro TEST!Drive Carefully without Colliding anywhere."), std::nullopt);
}

Vec3 Heading(float yawDegrees) {
  const float r = glm::radians(yawDegrees);
  return Vec3(std::sin(r), 0.0f, std::cos(r));
}

// A passenger faces the road; the taxi stops beside them heading with the traffic on their kerb.
Vec3 KerbHeading(const Placement& passenger) {
  const Vec3 f = Heading(passenger.yaw);
  return Vec3(f.z, 0.0f, -f.x);
}

class ShippedLevels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const CityMap map = ShippedCityMap();
    city_ = new CityLayout(GenerateCity(map, map.seed));
    net_ = new TrafficNetwork(TrafficFromCity(*city_));
  }
  static void TearDownTestSuite() {
    delete net_;
    delete city_;
  }

  static const LevelRoot* Level(LevelKind kind, int number) {
    for (const LevelRoot& l : city_->levels)
      if (l.kind == kind && l.number == number) return &l;
    return nullptr;
  }

  // The lane route's length from one kerb place to the next, or a negative number without one.
  static float Leg(Vec3 from, Vec3 fromHeading, Vec3 to, Vec3 toHeading) {
    const auto a = autopilot::NearestLane(*net_, from, fromHeading, 9.0f);
    const auto b = autopilot::NearestLane(*net_, to, toHeading, 9.0f);
    if (!a || !b) return -1.0f;
    const auto route = autopilot::PlanRoadRoute(*net_, *a, *b);
    return route ? route->path.length() : -1.0f;
  }

  static inline CityLayout* city_ = nullptr;
  static inline TrafficNetwork* net_ = nullptr;
};

TEST_F(ShippedLevels, EachMissionHoldsThePassengersItsObjectiveNamesAndFitsItsTimeLimit) {
  for (int m = 1; m <= static_cast<int>(GameConstants::missionsObjective.size()); ++m) {
    SCOPED_TRACE("mission " + std::to_string(m));
    const LevelRoot* level = Level(LevelKind::Mission, m);
    ASSERT_NE(level, nullptr);
    const std::string_view objective = GameConstants::missionsObjective[m - 1];
    const std::optional<int> named = NamedPassengers(objective);
    ASSERT_TRUE(named) << "the objective names no passengers: " << objective;
    EXPECT_EQ(static_cast<int>(level->customers.size()), *named) << "passengers, for \"" << objective << "\"";
    EXPECT_EQ(static_cast<int>(level->reachPoints.size()), *named) << "destinations, for \"" << objective << "\"";
    if (level->customers.size() != level->reachPoints.size()) continue;

    // The start, then each passenger and their destination in the level's order.
    float length = 0.0f;
    Vec3 at = level->start.position, heading = Heading(level->start.yaw);
    for (size_t i = 0; i < level->customers.size(); ++i) {
      const Placement& passenger = level->customers[i];
      const Placement& destination = level->reachPoints[i];
      const float pick = Leg(at, heading, passenger.position, KerbHeading(passenger));
      ASSERT_GE(pick, 0.0f) << "no lane route to passenger " << i + 1;
      const float ride =
          Leg(passenger.position, KerbHeading(passenger), destination.position, Heading(destination.yaw));
      ASSERT_GE(ride, 0.0f) << "no lane route from passenger " << i + 1 << " to their destination";
      length += pick + ride;
      at = destination.position;
      heading = Heading(destination.yaw);
    }
    const float needs = length / kTownPace + kStopAllowance * static_cast<float>(level->customers.size());
    const float limit = GameConstants::missionsTime[m - 1];
    EXPECT_LE(needs, limit) << length << " m of route";
    std::printf("mission %d: route %.0f m, needs about %.0f s of %.0f s\n", m, length, needs, limit);
  }
}

TEST_F(ShippedLevels, EachDrivingTestHasCheckpointsAndNoPassengersAlongARoute) {
  for (int t = 1; t <= static_cast<int>(GameConstants::drivingtestObjective.size()); ++t) {
    SCOPED_TRACE("driving test " + std::to_string(t));
    const LevelRoot* level = Level(LevelKind::DrivingTest, t);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(NamedPassengers(GameConstants::drivingtestObjective[t - 1]), std::nullopt);
    EXPECT_TRUE(level->customers.empty()) << "a test carries no one";
    EXPECT_FALSE(level->reachPoints.empty()) << "no checkpoints";
    // Beginner, advance, pro: each asks more of the driver than the one before.
    if (const LevelRoot* before = Level(LevelKind::DrivingTest, t - 1)) {
      EXPECT_GT(level->reachPoints.size(), before->reachPoints.size()) << "checkpoints";
    }
    float length = 0.0f;
    Vec3 at = level->start.position, heading = Heading(level->start.yaw);
    for (size_t i = 0; i < level->reachPoints.size(); ++i) {
      const Placement& checkpoint = level->reachPoints[i];
      const float leg = Leg(at, heading, checkpoint.position, Heading(checkpoint.yaw));
      ASSERT_GE(leg, 0.0f) << "no lane route to checkpoint " << i + 1;
      length += leg;
      at = checkpoint.position;
      heading = Heading(checkpoint.yaw);
    }
    std::printf("driving test %d: route %.0f m, about %.0f s\n", t, length,
                length / kTownPace + kCheckpointAllowance * static_cast<float>(level->reachPoints.size()));
  }
}

}  // namespace
}  // namespace ks
