/*
 * Drives the taxi into traffic, hurdles, water and loose objects, and checks the penalty, failure
 * screen or sounds that follow. Traffic contact and hurdles share the handler's `once` flag: while
 * a traffic contact holds it, for 15 seconds, further traffic cars and hurdles have no effect.
 * Failures show their screen after a delay, so those tests look both before and after it. The bump
 * cases are a table of tag, speed and passenger state against the crash report and the exact list
 * of clips played.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive_fixture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/water_script.h"
#include "game/progress/keys.h"
#include "packages/traffic/waypoint_mover.h"

namespace ks::drive_test {
namespace {

class TripHazardsTest : public DriveFixture {
 protected:
  // A traffic car ahead of the taxi with its sensing volume, a child of it, standing at `at`.
  WaypointMover& TrafficCar(Vec3 at) {
    // Keeps the car from waking until its parts are in place.
    Engine::ConstructionScope scope(engine);
    GameObject& car = engine.CreateObject("TrafficCar");
    // The car itself stands 12 units past the sensing volume, so the taxi at the origin touches
    // the volume and not the car.
    car.transform().SetPosition(at + Vec3(0.0f, 0.0f, 12.0f));
    car.AddComponent<Rigidbody>().SetKinematic(true);
    auto& mover = car.AddComponent<WaypointMover>();
    GameObject& sensing = Volume("Traffic", at, Vec3(4.0f, 3.0f, 8.0f), &car);
    // The volume is a child of the displaced car, so its world position is set outright to bring
    // it back to `at`.
    sensing.transform().SetPosition(at);
    return mover;
  }
};

// XP drops once, from 120 to 70. The second car arrives while `once` is still set, so it keeps
// moving and costs nothing.
TEST_F(TripHazardsTest, TrafficContactStopsTheCarForFifteenSecondsAndCostsFiftyXp) {
  prefs.SetInt(keys::TotalXP, 120);
  WaypointMover& first = TrafficCar(Vec3(0.0f));
  Frames(1);
  EXPECT_TRUE(first.isPaused());
  EXPECT_FALSE(first.enabled());
  EXPECT_TRUE(handler->once);
  EXPECT_EQ(prefs.GetInt(keys::TotalXP), 70);

  WaypointMover& second = TrafficCar(Vec3(0.0f));
  Frames(1);
  EXPECT_FALSE(second.isPaused()) << "a second car within 15 s is not stopped";
  EXPECT_TRUE(second.enabled());
  EXPECT_EQ(prefs.GetInt(keys::TotalXP), 70) << "nor does it cost XP";

  // With the frame already run this stays just short of 15 s, and the next 0.3 s goes past it,
  // which pins the release between the two.
  Seconds(14.8f);
  EXPECT_FALSE(first.enabled());
  Seconds(0.3f);
  EXPECT_TRUE(first.enabled());
  EXPECT_FALSE(first.isPaused());
  EXPECT_FALSE(handler->once);
}

// One XP short of the price of 50: the balance is left at 49 instead of going negative, but the
// car is paused all the same.
TEST_F(TripHazardsTest, TrafficContactWithTooLittleXpStillStopsTheCar) {
  prefs.SetInt(keys::TotalXP, 49);
  WaypointMover& car = TrafficCar(Vec3(0.0f));
  Frames(1);
  EXPECT_TRUE(car.isPaused());
  EXPECT_EQ(prefs.GetInt(keys::TotalXP), 49);
}

TEST_F(TripHazardsTest, HurdleFailsTheLevelAndLatches) {
  Volume("Hurdles", Vec3(0.0f, 0.0f, 12.0f), Vec3(4.0f, 3.0f, 2.0f));
  velocity = Vec3(0.0f, 0.0f, 10.0f);
  // At 10 m/s the taxi has covered about 12 units and met the hurdle. The flag is set at once,
  // while the screen is still to come.
  Seconds(1.2f);
  EXPECT_TRUE(handler->once);
  EXPECT_FALSE(levelfail->activeSelf());
  Seconds(1.0f);
  EXPECT_TRUE(levelfail->activeSelf());
  EXPECT_TRUE(Reported("levelFailed"));
}

// The traffic contact at the start sets the flag, and the hurdle 20 units ahead is reached after
// about 2 s, well inside the 15. Four seconds leave time for a failure screen to appear if one
// were coming.
TEST_F(TripHazardsTest, HurdleWithinFifteenSecondsOfTrafficDoesNotFail) {
  TrafficCar(Vec3(0.0f));
  Volume("Hurdles", Vec3(0.0f, 0.0f, 20.0f), Vec3(4.0f, 3.0f, 2.0f));
  velocity = Vec3(0.0f, 0.0f, 10.0f);
  Seconds(4.0f);
  EXPECT_FALSE(Reported("levelFailed"));
  EXPECT_FALSE(levelfail->activeSelf());
}

TEST_F(TripHazardsTest, VolumeTaggedWaterFailsTheLevel) {
  Volume("water", Vec3(0.0f, 0.0f, 12.0f), Vec3(6.0f, 3.0f, 6.0f));
  velocity = Vec3(0.0f, 0.0f, 10.0f);
  Seconds(1.0f);
  EXPECT_FALSE(levelfail->activeSelf()) << "the failure screen comes 1 s after the water";
  Seconds(1.2f);
  EXPECT_TRUE(levelfail->activeSelf());
}

TEST_F(TripHazardsTest, WaterScriptVolumeShowsTheFailureScreenForThePlayerOnly) {
  GameObject& water = Volume("Untagged", Vec3(0.0f, 0.0f, 12.0f), Vec3(6.0f, 3.0f, 6.0f));
  water.AddComponent<waterScript>();
  // Sits in the middle of the water with a body of its own, so a script that reacted to any body
  // would show the screen during the first 1.5 s.
  Volume("Untagged", Vec3(0.0f, 0.0f, 12.0f), Vec3(1.0f, 1.0f, 1.0f), nullptr, /*body=*/true);  // not the taxi
  Seconds(1.5f);
  EXPECT_FALSE(levelfail->activeSelf());
  velocity = Vec3(0.0f, 0.0f, 10.0f);
  Seconds(2.2f);
  EXPECT_TRUE(levelfail->activeSelf());
}

// The taxi's passenger-spawning volume reaches far ahead of it; it touching the river near a
// bridge is not the taxi falling in.
TEST_F(TripHazardsTest, AVolumeRidingOnTheTaxiDoesNotFallIntoTheWater) {
  GameObject& water = Volume("Untagged", Vec3(0.0f, 0.0f, 30.0f), Vec3(6.0f, 3.0f, 6.0f));
  water.AddComponent<waterScript>();
  // Centred 20 units ahead and 40 long, it covers 0 to 40 and overlaps the water at 27 to 33,
  // while the taxi itself stays at the start.
  Volume("PickController", Vec3(0.0f, 0.0f, 20.0f), Vec3(20.0f, 4.0f, 40.0f), taxi);
  Seconds(2.2f);
  EXPECT_FALSE(levelfail->activeSelf());
}

// One bump: what is hit, how fast, and what must follow. `voice` matters only when `ragdoll` is
// set, and `sounds` is compared in order with volumes, so an extra clip fails the case too.
struct BumpCase {
  const char* tag;
  float kmh;
  bool ragdoll;
  CustomerType voice;
  bool aboard;  // a passenger rides
  bool crash;
  std::vector<std::pair<std::string, float>> sounds;
};

class TripBumpTest : public DriveFixture, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(TripBumpTest, CrashAndSoundsByTagAndSpeed) {
  const BumpCase& c = GetParam();
  {
    Engine::ConstructionScope scope(engine);
    GameObject& other = engine.CreateObject("bumped");
    other.tag = c.tag;
    other.transform().SetPosition(Vec3(0.0f, 0.0f, 4.0f));
    auto& rb = other.AddComponent<Rigidbody>();
    // Without gravity the box hangs at bumper height, from 0.25 to 1.25 units up, and needs no
    // ground under it.
    rb.useGravity = false;
    rb.mass = 0.5f;  // light: the taxi barely slows
    auto& box = other.AddComponent<BoxCollider>();
    box.size = Vec3(1.0f, 1.0f, 1.0f);
    box.center = Vec3(0.0f, 0.75f, 0.0f);
    if (c.ragdoll) other.AddComponent<RagdollScript>()._customerType = c.voice;
  }
  PlayerTriggerHandler::pickCustomer = c.aboard;
  // Drops whatever was played before the drive, so the list compared below holds this run's clips
  // alone.
  heard.ClearPlayed();
  velocity = Vec3(0.0f, 0.0f, c.kmh / 3.6f);
  // The slowest case, 4 km/h, covers about 2.8 units in this time. The box face is 3.5 units from
  // the taxi's origin, and the taxi's own length closes the gap.
  Seconds(2.5f);
  EXPECT_EQ(Reported("crash"), c.crash);
  std::vector<std::pair<std::string, float>> sounds;
  for (const PlayedClip& p : heard.played()) sounds.emplace_back(p.clip, p.volume);
  EXPECT_EQ(sounds, c.sounds);
}

// The 4 and 10 km/h rows bracket the crash speed for the tagged objects, while an untagged one
// does not crash even at 30. The rider's cry comes with a crash, whereas the ragdoll's scream is
// also heard below crash speed.
INSTANTIATE_TEST_SUITE_P(
    Bumps, TripBumpTest,
    ::testing::Values(BumpCase{"Vehicle", 10.0f, false, CustomerType::male, false, true, {}},
                      BumpCase{"Vehicle", 10.0f, false, CustomerType::male, true, true, {{"CrazyMale", 0.5f}}},
                      BumpCase{"Vehicle", 4.0f, true, CustomerType::female, true, false, {{"FemaleScream", 0.12f}}},
                      BumpCase{"Bcycle", 10.0f, true, CustomerType::male, false, true, {{"MaleScream", 0.4f}}},
                      BumpCase{"Bcycle", 4.0f, false, CustomerType::male, false, false, {}},
                      BumpCase{"People", 4.0f, true, CustomerType::male, false, false, {}},
                      BumpCase{"People", 10.0f, true, CustomerType::male, false, true, {}},
                      BumpCase{"Customer", 10.0f, false, CustomerType::male, false, true, {}},
                      BumpCase{"Untagged", 30.0f, true, CustomerType::male, false, false, {}}),
    [](const ::testing::TestParamInfo<BumpCase>& info) {
      // The leading index keeps names unique even for rows alike in tag and speed, as in
      // 0_Vehicle10kmh and 1_Vehicle10kmhAboard.
      const BumpCase& c = info.param;
      return std::to_string(info.index) + "_" + c.tag + std::to_string(static_cast<int>(c.kmh)) + "kmh" +
             (c.ragdoll ? "Ragdoll" : "") + (c.aboard ? "Aboard" : "");
    });

}  // namespace
}  // namespace ks::drive_test
