// A whole career trip in the real town, with the taxi put where a driver would stop: beside the
// first waiting passenger, then in the destination marker. Everything between is the game's own.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "engine/platform/preferences.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/keys.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

// The meter's sum for a trip that starts `distance` away and ends at the marker.
int MeterSum(int distance) {
  int fare = 0;
  for (int threshold = distance - 10; threshold > -10; threshold -= 10) fare += threshold / 50;
  return fare;
}

TEST(ScriptedTrip, APassengerAtAPickPointIsCarriedToTheMarkerAndPaysTheMeterSum) {
  test::TempDir dir;
  test::TownDrive town(dir.path());
  ASSERT_TRUE(town.WaitForPassengers()) << "no one waits at the pick points";
  GamePlayScript& drive = *GamePlayScript::_instance.get();
  GameObject& passenger = *drive.customersList.front();
  ASSERT_TRUE(town.PickUpFirstPassenger()) << "the passenger never sat down";
  EXPECT_EQ(town.Count("accepted"), 1);
  EXPECT_TRUE(PlayerTriggerHandler::pickCustomer.get());
  drive.OK_ButtonPressedClientPanel();
  ASSERT_EQ(town.Count("destination"), 1);
  const int distance = GamePlayScript::TotalDistanceFromFinalPoint;
  EXPECT_GE(distance, 100);

  ASSERT_TRUE(town.DropOff()) << "no drop-off";
  EXPECT_EQ(town.Count("delivered"), 1);
  EXPECT_EQ(GamePlayScript::TotalFair.get(), MeterSum(distance));
  EXPECT_TRUE(drive.levelcompleteScreen->activeSelf());
  EXPECT_EQ(town.prefs().GetInt(keys::CustomerDrop), 1);
  EXPECT_EQ(town.prefs().GetInt(keys::LevelsUnlocked), 1);  // a career level done opens the next
  EXPECT_EQ(town.prefs().GetInt(keys::GameEarnings), 1000);
  EXPECT_NE(town.lines().back().find("\"fare\":" + std::to_string(MeterSum(distance))), std::string::npos)
      << town.lines().back();
  // The passenger gets out and walks on as one of the town's people, upright, along the pavement.
  EXPECT_TRUE(town.RunUntil([&] { return passenger.CompareTag("People"); }, 5.0f));
  const Vec3 from = passenger.transform().position();
  town.RunUntil([] { return false; }, 6.0f);
  EXPECT_GT(glm::dot(passenger.transform().up(), kUp), 0.95f);
  EXPECT_GT(glm::length(passenger.transform().position() - from), 1.0f);
  EXPECT_LT(passenger.transform().position().y, 0.5f);
}

}  // namespace
}  // namespace ks
