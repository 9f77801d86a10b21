// The town holds the taxi: its boundary stops a taxi driven at it, and a taxi that still gets
// out (past the boundary or under the land) is back on a lane within 2 s, or in a mission fails
// it with the cause. A wedged taxi is rescued by its key, for coins in career mode, and a taxi
// pushing at walking speed is offered the rescue.
#include "game/drive/taxi_recovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/drive/city_roots.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/database_manager.h"
#include "packages/traffic/traffic_system.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

GameObject& Taxi() { return *SpawnHandler::Selected_Taxi.get().get(); }

class TaxiRecoveryScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(town.RunUntil([] { return SpawnHandler::Selected_Taxi.get().get() != nullptr; }, 3.0f));
    town.Run(2.5f);  // past the start overlay
    city = CityRoots::Find(town.engine());
    ASSERT_TRUE(city && city->hasLand());
    traffic = city->TrafficData->GetComponent<TrafficSystem>();
    ASSERT_NE(traffic, nullptr);
  }
  // Flat metres from the taxi to the nearest lane, and whether it stands upright on it.
  float OffLane() const {
    const Vec3 p = Taxi().transform().position();
    return traffic->network().NearestLaneSpot(p, p, 0.0f).distance;
  }
  bool Upright() const { return glm::dot(Taxi().transform().up(), kUp) > 0.95f; }
  bool Inside() const {
    const Vec3 p = Taxi().transform().position();
    return p.x > city->landMin.x && p.x < city->landMax.x && p.z > city->landMin.y && p.z < city->landMax.y;
  }

  test::TempDir dir;
  test::TownDrive town{dir.path()};
  CityRoots* city = nullptr;
  TrafficSystem* traffic = nullptr;
};

TEST_F(TaxiRecoveryScenario, TheBoundaryStopsATaxiDrivenAtItAndTheLandHoldsIt) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  // South, out of the town's bottom edge at 80 km/h, from just inside the land.
  const Vec3 from((city->landMin.x + city->landMax.x) * 0.5f, 0.0f, city->landMin.y + 25.0f);
  town.LaunchTaxi(from, 180.0f, 80.0f);
  float lowest = 1e9f;
  for (int frame = 0; frame < 60 * 4; ++frame) {
    town.Run(1.0f / 60.0f);
    lowest = std::min(lowest, Taxi().transform().position().y);
    ASSERT_TRUE(Inside()) << "through the boundary at frame " << frame;
  }
  EXPECT_GT(lowest, -1.0f) << "fell under the land";
}

TEST_F(TaxiRecoveryScenario, ATaxiOutOfTheTownIsBackOnTheRoadWithinTwoSeconds) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  struct Case {
    const char* what;
    Vec3 at;
  };
  const Vec2 mid = (city->landMin + city->landMax) * 0.5f;
  const Case cases[] = {
      {"past the southern boundary", Vec3(mid.x, 0.0f, city->landMin.y - 30.0f)},
      {"past the eastern boundary", Vec3(city->landMax.x + 30.0f, 0.0f, mid.y)},
      {"under the land", Vec3(mid.x, city->floorHeight - 6.0f, mid.y)},
  };
  for (const Case& c : cases) {
    town.engine().log().Clear();
    town.LaunchTaxi(c.at, 180.0f, 40.0f);
    const bool back = town.RunUntil([&] { return Inside() && OffLane() < 1.0f && Upright(); }, 2.0f);
    EXPECT_TRUE(back) << c.what;
    EXPECT_TRUE(town.engine().log().Contains("Toast: Back on the road")) << c.what;
    // It faces along its lane, the way the traffic there drives.
    const Transform& t = Taxi().transform();
    const TrafficSpot lane = traffic->network().NearestLaneSpot(t.position(), t.position(), 0.0f);
    EXPECT_GT(glm::dot(t.forward(), lane.direction), 0.95f) << c.what;
    town.Run(2.5f);
    EXPECT_TRUE(Inside() && OffLane() < 1.5f) << c.what << ": it stays on the road";
  }
  EXPECT_EQ(town.Count("levelFailed"), 0) << "a career drive goes on";
}

TEST_F(TaxiRecoveryScenario, TheRescueKeyFreesAWedgedTaxiForItsCostInCareer) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  Input& input = *town.engine().Get<Input>();
  // Wedged nose-first against a block on the road, upturned on its side.
  const Vec3 p = Taxi().transform().position();
  const TrafficSpot spot = traffic->network().NearestLaneSpot(p, p);
  GameObject& block = town.engine().CreateObject("Block");
  block.transform().SetPosition(spot.position + spot.direction * 3.5f + kUp * 1.0f);
  auto& box = block.AddComponent<BoxCollider>();
  box.size = Vec3(6.0f, 2.0f, 1.0f);
  box.Refresh();
  town.PutTaxi(spot.position + kUp * 0.5f, glm::degrees(std::atan2(spot.direction.x, spot.direction.z)));
  Taxi().transform().SetRotation(Taxi().transform().rotation() * Euler(0.0f, 0.0f, 85.0f));
  town.Run(1.0f);
  ASSERT_FALSE(Upright());

  // Throttle into it: after 3 s at walking speed the rescue is offered, with its price.
  town.engine().log().Clear();
  input.InjectKey(Key::W, true);
  town.Run(2.5f);
  EXPECT_FALSE(town.engine().log().Contains("Toast: " + TaxiRecovery::HintText(true, false)));
  town.Run(1.0f);
  EXPECT_TRUE(town.engine().log().Contains("Toast: " + TaxiRecovery::HintText(true, false)));
  input.InjectKey(Key::W, false);

  const int coins = DatabaseManager::instance.get()->GetCoins();
  input.InjectKey(Key::R, true);
  town.Run(1.0f / 60.0f);
  input.InjectKey(Key::R, false);
  town.Run(0.5f);
  EXPECT_TRUE(Upright());
  EXPECT_LT(OffLane(), 1.0f);
  EXPECT_EQ(DatabaseManager::instance.get()->GetCoins(), coins - TaxiRecovery::kRescueCost);
  EXPECT_TRUE(town.engine().log().Contains("Toast: " + TaxiRecovery::RescuedText(true)));
}

class MissionRecovery : public ::testing::Test {
 protected:
  static test::TownDrive::Options Mission1() {
    test::TownDrive::Options options;
    options.level = DriveChoice{DriveChoice::Mode::Mission, 1};
    return options;
  }
  test::TempDir dir;
  test::TownDrive town{dir.path(), Mission1()};
};

TEST_F(MissionRecovery, LeavingTheTownInAMissionFailsItWithTheCause) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  ASSERT_TRUE(town.RunUntil([&] { return town.level() && town.level()->mission() == 1; }, 3.0f));
  ASSERT_TRUE(town.CloseObjective());
  const CityRoots* city = CityRoots::Find(town.engine());
  town.LaunchTaxi(Vec3(city->landMax.x + 30.0f, 0.0f, (city->landMin.y + city->landMax.y) * 0.5f), 90.0f, 30.0f);
  ASSERT_TRUE(town.RunUntil([&] { return town.Count("levelFailed") > 0; }, 4.0f));
  bool named = false;
  for (const std::string& line : town.lines())
    named = named || (line.find("levelFailed") != std::string::npos && line.find("\"outside\"") != std::string::npos);
  EXPECT_TRUE(named) << "the report names the cause";
  const GamePlayScript* drive = GamePlayScript::_instance;
  ASSERT_TRUE(town.RunUntil([&] { return drive->levelfailScreen->activeSelf(); }, 2.0f));
  EXPECT_EQ(drive->levelFailCause->text, "You left the town") << "the card says why";
  EXPECT_FALSE(town.engine().log().Contains("Toast: Back on the road"));
}

}  // namespace
}  // namespace ks
