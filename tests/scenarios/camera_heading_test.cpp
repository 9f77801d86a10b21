// The drive's camera keeps the heading in the real town: after a bump that turns the taxi, and
// while it reverses, the view is behind the taxi's nose within a second; scenery between the
// taxi and the view pulls the view in; the minimap turns with the view; C cycles three views
// that each look different, and a toast names each.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "game/drive/game_play_script.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/vehicle_camera_controller.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/traffic/traffic_system.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

float Yaw(Vec3 v) { return glm::degrees(std::atan2(v.x, v.z)); }
float Between(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180.0f ? 360.0f - d : d;
}

class CameraHeading : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(town.RunUntil([] { return SpawnHandler::Selected_Taxi.get().get() != nullptr; }, 3.0f));
    town.Run(2.5f);
    camera = &GamePlayScript::_instance.get()->Cam->transform();
    follow = GamePlayScript::_instance.get()->Cam->GetComponent<VehicleCameraController>();
    ASSERT_NE(follow, nullptr);
    const CityRoots* city = CityRoots::Find(town.engine());
    const TrafficSystem* traffic = city->TrafficData->GetComponent<TrafficSystem>();
    const Vec3 p = Taxi().transform().position();
    spot = traffic->network().NearestLaneSpot(p, p, 30.0f);
  }
  static GameObject& Taxi() { return *SpawnHandler::Selected_Taxi.get().get(); }
  float ViewOffFacing() const { return Between(Yaw(camera->forward()), Yaw(Taxi().transform().forward())); }
  float LaneYaw() const { return Yaw(spot.direction); }
  // Runs, keeping the taxi going at `speed` m/s along its own facing (negative: backwards).
  void Drive(float speed, float seconds) {
    auto* body = Taxi().GetComponent<Rigidbody>();
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      const Vec3 v = Taxi().transform().forward() * speed;
      body->SetVelocity(Vec3(v.x, body->velocity().y, v.z));
      town.Run(1.0f / 60.0f);
    }
  }

  test::TempDir dir;
  test::TownDrive town{dir.path()};
  Transform* camera = nullptr;
  VehicleCameraController* follow = nullptr;
  TrafficSpot spot;
};

TEST_F(CameraHeading, AfterABumpAndInReverseTheViewIsBehindTheNoseWithinASecond) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  town.PutTaxi(spot.position, LaneYaw());
  Drive(8.0f, 2.0f);
  ASSERT_LT(ViewOffFacing(), 10.0f) << "behind it while it drives on";
  // A bump turns it 80° and leaves it crawling.
  Taxi().transform().SetRotation(Euler(0.0f, Yaw(Taxi().transform().forward()) + 80.0f, 0.0f));
  Drive(1.0f, 0.1f);
  // Meanwhile the minimap turns with the view, not with the taxi's nose: they agree on ahead.
  auto* minimap = town.engine().FindObjectOfType<minimap::MinimapCamera>();
  ASSERT_NE(minimap, nullptr);
  ASSERT_GT(ViewOffFacing(), 20.0f) << "the view is still turning";
  EXPECT_LE(Between(minimap->heading(), Yaw(camera->forward())), 3.0f);
  Drive(1.0f, 0.9f);
  EXPECT_LE(ViewOffFacing(), 30.0f) << "after the bump";
  // Reversing at 5 m/s: the view stays behind the nose instead of swinging round to face it.
  Drive(-5.0f, 1.0f);
  EXPECT_LE(ViewOffFacing(), 30.0f) << "reversing";
  Drive(-5.0f, 2.0f);
  EXPECT_LE(ViewOffFacing(), 10.0f) << "reversing on";
  EXPECT_LE(Between(minimap->heading(), Yaw(camera->forward())), 1.0f);
}

TEST_F(CameraHeading, ScenerybetweenTaxiAndViewPullsTheViewIn) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  town.PutTaxi(spot.position, LaneYaw());
  town.Run(1.0f);
  const float free = glm::length(camera->position() - follow->target->transform().position());
  // A wall across the road 3 m behind the taxi, taller than the view.
  GameObject& wall = town.engine().CreateObject("Wall");
  wall.transform().SetPosition(spot.position - spot.direction * 3.0f + kUp * 4.0f);
  wall.transform().SetRotation(Euler(0.0f, LaneYaw(), 0.0f));
  auto& box = wall.AddComponent<BoxCollider>();
  box.size = Vec3(12.0f, 8.0f, 0.4f);
  box.Refresh();
  town.Run(0.2f);
  const Vec3 eye = camera->position();
  const Vec3 at = follow->target->transform().position();
  EXPECT_LT(glm::length(eye - at), free - 2.0f) << "pulled in";
  EXPECT_GT(glm::dot(eye - wall.transform().position(), spot.direction), 0.0f) << "on the taxi's side of the wall";
}

TEST_F(CameraHeading, CCyclesThreeDifferentViewsAndNamesEach) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  town.PutTaxi(spot.position, LaneYaw());
  town.Run(1.0f);
  Input& input = *town.engine().Get<Input>();
  std::set<std::string> names;
  std::vector<Vec3> eyes{camera->position() - Taxi().transform().position()};
  for (int press = 0; press < 3; ++press) {
    input.InjectKey(Key::C, true);
    town.Run(1.0f / 60.0f);
    input.InjectKey(Key::C, false);
    town.Run(1.5f);
    names.insert(VehicleCameraController::ViewName(follow->mode));
    EXPECT_TRUE(town.engine().log().Contains(std::string("Toast: ") + VehicleCameraController::ViewName(follow->mode)));
    eyes.push_back(camera->position() - Taxi().transform().position());
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(follow->mode, VehicleCameraController::Mode::SmoothFollow) << "three presses come round again";
  // Chase, top-down and fixed stand metres apart from each other.
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) EXPECT_GT(glm::length(eyes[a] - eyes[b]), 2.5f) << a << " " << b;
  EXPECT_GT(eyes[1].y, 15.0f) << "the top-down view looks from high up";
}

}  // namespace
}  // namespace ks
