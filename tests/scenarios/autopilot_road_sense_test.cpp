// The autopilot's road sense in the real town: it stops short of a zebra while someone is on it
// and drives on once the way is clear. (Its slowing for curves is held by the driving-quality
// gate, autopilot_sweep's test: without it the runs crash and run red lights.)
#include <gtest/gtest.h>

#include <optional>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/driver.h"
#include "content/city/city_layout.h"
#include "content/scenes/city_scenes.h"
#include "engine/scene/engine.h"
#include "game/drive/spawn_handler.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicle/vehicle_controller.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

using Limit = autopilot::Driver::Limit;

vehicle::VehicleController* Car() { return SpawnHandler::_carcontroller.get().get(); }

// On the ground plan, within the four corners of a crossing (either winding).
bool Within(const Quad& area, Vec3 p) {
  int sign = 0;
  for (size_t i = 0; i < area.size(); ++i) {
    const Vec3 a = area[i], b = area[(i + 1) % area.size()];
    const float cross = (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
    const int s = cross > 0.0f ? 1 : (cross < 0.0f ? -1 : 0);
    if (s != 0 && sign != 0 && s != sign) return false;
    if (s != 0) sign = s;
  }
  return true;
}

bool OnAZebra(Vec3 p) {
  for (const Crossing& c : TownLayout().crossings)
    if (Within(c.area, p)) return true;
  return false;
}

class AutopilotRoadSense : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
    town.emplace(dir.path());
    pilot.emplace(town->engine(), autopilot::Autopilot::Options{});
  }
  void Step() {
    pilot->Tick();
    town->engine().Step(1.0 / 60.0);
  }
  // Frames until `done` holds, for at most `seconds`; true when it held.
  template <typename Done>
  bool StepUntil(Done done, float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  Vec3 Nose() const {
    const Transform& t = Car()->gameObject().transform();
    return t.position() + t.forward() * 2.3f;  // the taxi's front bumper
  }

  test::TempDir dir;
  std::optional<test::TownDrive> town;
  std::optional<autopilot::Autopilot> pilot;
};

TEST_F(AutopilotRoadSense, StopsShortOfAZebraWhileSomeoneIsOnItAndDrivesOnOnceItIsClear) {
  ASSERT_TRUE(StepUntil([this] { return Car() && Car()->speedKmh() > 25.0f && !OnAZebra(Nose()); }, 60.0f))
      << "never got going";
  ASSERT_FALSE(OnAZebra(Nose()));
  auto* traffic = town->engine().FindObjectOfType<TrafficSystem>();
  ASSERT_NE(traffic, nullptr);
  // From here someone walks on every zebra in the town.
  const auto watch = traffic->IsCrossingOccupied;
  bool walkers = true;
  traffic->IsCrossingOccupied = [&](int crossing) { return walkers || (watch && watch(crossing)); };

  bool nosedOn = false;
  const bool stopped = StepUntil(
      [&] {
        nosedOn = nosedOn || OnAZebra(Nose());
        return pilot->driver().limitedBy() == Limit::Crossing && Car()->speedKmh() < 0.5f;
      },
      90.0f);
  ASSERT_TRUE(stopped) << "it never stopped for the people on a zebra";
  EXPECT_FALSE(nosedOn) << "it drove onto a zebra with someone on it";
  // It waits as long as they are there.
  const Vec3 waitedAt = Car()->gameObject().transform().position();
  for (int frame = 0; frame < 5 * 60; ++frame) {
    Step();
    EXPECT_FALSE(OnAZebra(Nose())) << "frame " << frame;
    if (OnAZebra(Nose())) break;
  }
  EXPECT_LT(glm::length(Car()->gameObject().transform().position() - waitedAt), 0.5f);

  walkers = false;
  EXPECT_TRUE(StepUntil([] { return Car()->speedKmh() > 15.0f; }, 30.0f)) << "it never drove on";
  EXPECT_EQ(pilot->failure(), "");
}

}  // namespace
}  // namespace ks
