// A taxi boxed in: the autopilot cannot see behind it, so it backs off at a walking pace (a touch
// at that speed is no crash) and then plans another way and drives on.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/driver.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/engine.h"
#include "game/drive/spawn_handler.h"
#include "packages/vehicle/vehicle_controller.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

using Limit = autopilot::Driver::Limit;

TEST(AutopilotStuck, BacksOffAtAWalkingPaceThenDrivesOnAnotherWay) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  test::TempDir dir;
  test::TownDrive town(dir.path());
  Engine& engine = town.engine();
  autopilot::Autopilot pilot(engine, autopilot::Autopilot::Options{});
  auto car = [] { return SpawnHandler::_carcontroller.get().get(); };
  auto step = [&] {
    pilot.Tick();
    engine.Step(1.0 / 60.0);
  };
  for (int frame = 0; frame < 60 * 30 && !(car() && car()->speedKmh() > 15.0f); ++frame) step();
  ASSERT_TRUE(car() && car()->speedKmh() > 15.0f) << "never got going";

  // A wall across the road a few metres ahead of the moving taxi.
  const Transform& taxi = car()->gameObject().transform();
  const Vec3 ahead = Vec3(taxi.forward().x, 0.0f, taxi.forward().z);
  GameObject& wall = engine.CreateObject("Road block");
  wall.transform().SetPosition(taxi.position() + glm::normalize(ahead) * 14.0f + Vec3(0.0f, 1.0f, 0.0f));
  wall.transform().SetRotation(taxi.rotation());
  wall.AddComponent<BoxCollider>().size = Vec3(14.0f, 2.0f, 1.0f);

  float fastestBack = 0.0f;
  bool backedOff = false, onAgain = false;
  for (int frame = 0; frame < 60 * 60 && !onAgain; ++frame) {
    step();
    const float speed = car()->forwardSpeed();
    if (pilot.driver().limitedBy() == Limit::Reversing) {
      backedOff = true;
      fastestBack = std::min(fastestBack, speed);
    } else if (backedOff && speed > 4.0f) {
      onAgain = true;
    }
  }
  EXPECT_TRUE(backedOff) << "it never backed off from the wall";
  EXPECT_GT(fastestBack, -1.5f) << "backed off blind at " << -fastestBack * 3.6f << " km/h";
  EXPECT_TRUE(onAgain) << "it never drove on after backing off";
  EXPECT_EQ(pilot.failure(), "");
}

}  // namespace
}  // namespace ks
