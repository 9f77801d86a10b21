#include <gtest/gtest.h>

#include <string>

#include "drive_fixture.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_data.h"
#include "game/drive/final_point.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"

namespace ks::drive_test {
namespace {

using TripFareTest = DriveFixture;

TEST_F(TripFareTest, FiveHundredUnitsApproachedToTheMarkerPayTwoHundredTwentyFive) {
  GameObject& zone = Zone(Vec3(0.0f, 0.0f, -40.0f), Vec3(0.0f, 0.0f, 500.0f));
  spawner->CustomerFinalPosition = zone.GetComponent<FinalPoint>()->FinalPosition;
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  BoardAndSeat(p);
  ASSERT_LT(glm::length(taxi->transform().position()), 1e-3f);
  EXPECT_EQ(GamePlayScript::TotalFair, 500) << "the raw distance before the first step";
  EXPECT_NE(drive->FairText->text, "500");
  const int coinsBefore = Coins();

  DriveTowards(Vec3(0.0f, 0.0f, 500.0f), 20.0f, 1.0f);
  EXPECT_EQ(handler->tempFair, 225);
  EXPECT_EQ(GamePlayScript::TotalFair, 225);
  EXPECT_EQ(drive->FairText->text, "225");
  EXPECT_EQ(GamePlayScript::DistanceFromFinalPoint, 0);

  for (int i = 0; i < 150 && PlayerTriggerHandler::pickCustomer; ++i) Frames(1);
  ASSERT_FALSE(PlayerTriggerHandler::pickCustomer) << "the marker's indicator fills at a stop";
  EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(Reported("delivered"));
  EXPECT_EQ(Plays("MaleThanku"), std::vector<float>{0.5f});
  auto* data = p.GetComponent<CustomerData>();
  EXPECT_TRUE(data->enabled());
  EXPECT_TRUE(data->moveToExitPoint);
  Seconds(1.9f);
  EXPECT_FALSE(Reported("levelComplete"));
  Seconds(0.2f);
  EXPECT_TRUE(Reported("levelComplete"));
  EXPECT_EQ(Coins(), coinsBefore + 225);
  EXPECT_EQ(handler->tempFair, 0);
  EXPECT_EQ(GamePlayScript::clientRequirement.get().get(), nullptr);
  ASSERT_TRUE(drive->levelcompleteScreen->activeSelf());
  EXPECT_TRUE(body->isKinematic()) << "the result screen holds the taxi";
  EXPECT_FALSE(pointsVolume->activeSelf()) << "no one is found for it behind the result screen";
  drive->Continue();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(pointsVolume->activeSelf());
  EXPECT_TRUE(p.GetComponent<Collider>()->enabled()) << "its collider is back 1.5 s after the drop-off";
  EXPECT_FALSE(p.GetComponent<Rigidbody>()->isKinematic());
}

// Fares for a destination `distance` units away, driven up to within 2 units of it.
TEST_F(TripFareTest, FareByStartingDistance) {
  struct Case {
    int distance;
    int fare;
  };
  const Case cases[] = {
      {500, 225}, {109, 5},  // 99 … 59 pay 1 each, 49 and below pay 0
      {59, 0},               // a threshold of 49 pays 0
      {10, 0},    {9, 0},    // closer than 10 units
  };
  GameObject& target = engine.CreateObject("target");
  for (const Case& c : cases) {
    SCOPED_TRACE("distance " + std::to_string(c.distance));
    taxi->transform().SetPosition(Vec3(0.0f));
    // The extra half unit keeps the starting distance just above the whole number, so small float
    // errors cannot push it below a threshold.
    target.transform().SetPosition(Vec3(0.0f, 0.0f, static_cast<float>(c.distance) + 0.5f));
    SpawnHandler::TargetTrans = Ref<GameObject>(&target);
    // These statics and the handler's fields are what a boarding would leave behind. They outlive
    // a loop pass, so every case has to set them again.
    GamePlayScript::DistanceFromFinalPoint = c.distance;
    GamePlayScript::TotalFair = c.distance;
    PlayerTriggerHandler::pickCustomer = true;
    handler->isAddFair = true;
    handler->tempFair = 0;
    Frames(2);
    DriveTowards(target.transform().position(), 10.0f, 2.0f);
    Frames(3);
    EXPECT_EQ(handler->tempFair, c.fare);
    // TotalFair began as the raw distance, yet it must end equal to the earned fare even when
    // nothing was earned, as with 9 ending at 0.
    EXPECT_EQ(GamePlayScript::TotalFair, c.fare);
  }
}

TEST_F(TripFareTest, DrivingAwayNeverLowersTheFareAndComingBackResumes) {
  GameObject& target = engine.CreateObject("target");
  target.transform().SetPosition(Vec3(0.0f, 0.0f, 200.5f));
  SpawnHandler::TargetTrans = Ref<GameObject>(&target);
  GamePlayScript::DistanceFromFinalPoint = 200;
  PlayerTriggerHandler::pickCustomer = true;
  handler->isAddFair = true;
  DriveTowards(Vec3(0.0f, 0.0f, 50.0f), 10.0f, 0.1f);  // 150 units short of it
  Frames(2);
  const int fare = handler->tempFair;
  const int threshold = GamePlayScript::DistanceFromFinalPoint;
  EXPECT_EQ(threshold, 150);
  EXPECT_EQ(fare, 5 * 3);  // 190 … 150 pay 3 each
  // Now about 260 units away. The threshold stays at 150, so the way back to that point is not
  // paid a second time.
  DriveTowards(Vec3(0.0f, 0.0f, -60.0f), 10.0f, 0.5f);
  EXPECT_EQ(handler->tempFair, fare);
  EXPECT_EQ(GamePlayScript::DistanceFromFinalPoint, threshold);
  DriveTowards(Vec3(0.0f, 0.0f, 70.0f), 10.0f, 0.1f);  // 130 units away
  Frames(2);
  EXPECT_EQ(GamePlayScript::DistanceFromFinalPoint, 130);
  // Passing 140 and 130 pays 2 each, which takes the fare from 15 to 19.
  EXPECT_EQ(handler->tempFair, fare + 2 + 2);
}

struct OverspeedCase {
  bool overspeed;  // the passenger asks for a calm ride
  CustomerType voice;
  float kmh;
  int complaints;  // in 5 s
};

// Adds the parameter interface to the existing drive fixture, since TEST_P needs both.
class TripOverspeedTest : public DriveFixture, public ::testing::WithParamInterface<OverspeedCase> {};

TEST_P(TripOverspeedTest, ComplaintsAndFinesInFiveSeconds) {
  const OverspeedCase& c = GetParam();
  PassengerTraits traits;
  traits.voice = c.voice;
  traits.overspeed = c.overspeed;
  // Placed 40 units to the side and not waiting, so the taxi drives on without meeting its pick-up
  // volume. The two assignments below make it the rider without a boarding.
  GameObject& rider = Passenger(Vec3(-40.0f, 0.0f, 0.0f), traits, false);
  handler->customer = &rider;
  GamePlayScript::clientRequirement = Ref<ClientRequirement>(rider.GetComponent<ClientRequirement>());
  const int coinsBefore = Coins();
  // Converts km/h to m/s: 72 km/h is 20 m/s.
  velocity = Vec3(0.0f, 0.0f, c.kmh / 3.6f);
  Seconds(5.0f);
  const char* clip = c.voice == CustomerType::female ? "SlowDownFemale" : "SlowDownMale";
  // Expects that many plays at volume 0.5. With no complaints the vector is empty, so the clip
  // must not have played at all.
  EXPECT_EQ(Plays(clip), std::vector<float>(c.complaints, 0.5f));
  EXPECT_EQ(Coins(), coinsBefore - c.complaints * GamePlayScript::kSpeedingFine);
}

// The 68 and 72 km/h rows bracket the speed at which complaints start. With complaints 3 s apart,
// a third would come at 6 s, after the run has ended.
INSTANTIATE_TEST_SUITE_P(Speeds, TripOverspeedTest,
                         ::testing::Values(OverspeedCase{true, CustomerType::male, 72.0f, 2},  // at 0 s and 3 s
                                           OverspeedCase{true, CustomerType::female, 90.0f, 2},
                                           OverspeedCase{true, CustomerType::male, 68.0f, 0},
                                           OverspeedCase{false, CustomerType::male, 150.0f, 0}),
                         [](const ::testing::TestParamInfo<OverspeedCase>& info) {
                           // Test names must be unique and hold only letters, digits and
                           // underscores, so the speed is cut to a whole number, as in
                           // CalmMale72kmh.
                           const OverspeedCase& c = info.param;
                           return std::string(c.overspeed ? "Calm" : "Any") +
                                  (c.voice == CustomerType::female ? "Female" : "Male") +
                                  std::to_string(static_cast<int>(c.kmh)) + "kmh";
                         });

}  // namespace
}  // namespace ks::drive_test
