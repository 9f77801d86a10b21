#include <gtest/gtest.h>

#include <algorithm>

#include "drive_fixture.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "game/drive/car_points.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_data.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"

namespace ks::drive_test {
namespace {

using TripBoardingTest = DriveFixture;

// Looks the volume up by child name and gives null when the passenger has no such child.
GameObject* PickUpVolume(GameObject& passenger) {
  Transform* t = passenger.transform().Find("PickUp");
  return t ? &t->gameObject() : nullptr;
}

TEST_F(TripBoardingTest, FillsOnlyBelowTwoMetresPerSecondAndEmptiesOnLeaving) {
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, -12.0f));
  velocity = Vec3(0.0f, 0.0f, 3.0f);
  // The loop ends as soon as the volume is entered. The cap of 200 frames keeps a volume that is
  // not reached from hanging the test, and the assertion after it then reports the miss.
  for (int i = 0; i < 200 && !parkingImg->gameObject().activeSelf(); ++i) Frames(1);
  ASSERT_TRUE(parkingImg->gameObject().activeSelf()) << "entering the pick-up volume shows the indicator";
  Frames(10);
  EXPECT_FLOAT_EQ(parkingImg->fillAmount, 0.0f) << "3 m/s is too fast to board";
  // Slow enough to board: ten frames at 0.05 each bring the indicator to 0.5.
  velocity = Vec3(0.0f, 0.0f, 1.0f);
  Frames(10);
  EXPECT_NEAR(parkingImg->fillAmount, 0.5f, 1e-4f);
  velocity = Vec3(0.0f, 0.0f, 2.0f);  // 2 m/s is not below 2
  Frames(5);
  EXPECT_NEAR(parkingImg->fillAmount, 0.5f, 1e-4f);
  // Still at 2 m/s, so the indicator holds at 0.5 until the taxi rolls out of the far side, where
  // it is hidden and reset to 0.
  for (int i = 0; i < 300 && parkingImg->gameObject().activeSelf(); ++i) Frames(1);
  EXPECT_FALSE(parkingImg->gameObject().activeSelf()) << "leaving hides the indicator";
  EXPECT_FLOAT_EQ(parkingImg->fillAmount, 0.0f);
  EXPECT_FALSE(PlayerTriggerHandler::pickCustomer);
  EXPECT_TRUE(p.GetComponent<CustomerData>()->SeePlayer);
}

TEST_F(TripBoardingTest, TwentyStillStepsAcceptThePassengerAndHandItTheWayToTheDoor) {
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  // Stands 30 units further on, out of the taxi's reach, to show what acceptance does to
  // passengers who were not picked.
  GameObject& other = Passenger(Vec3(-4.0f, 0.0f, 30.0f));
  auto* data = p.GetComponent<CustomerData>();
  GameObject* volume = PickUpVolume(p);
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
  // One frame short of full: 19 x 0.05 = 0.95, and none of the trip state may have changed yet.
  Frames(19);
  EXPECT_NEAR(parkingImg->fillAmount, 0.95f, 1e-4f);
  EXPECT_FALSE(PlayerTriggerHandler::pickCustomer);
  EXPECT_FALSE(navPlane->activeSelf());
  Frames(1);
  ASSERT_TRUE(PlayerTriggerHandler::pickCustomer);

  EXPECT_EQ(handler->customer.get(), &p);
  EXPECT_EQ(GamePlayScript::_currentCustomer.get().get(), &p);
  EXPECT_EQ(GamePlayScript::clientRequirement.get().get(), p.GetComponent<ClientRequirement>());
  EXPECT_EQ(handler->_customerData.get(), data);
  // The passenger walks to the door under the same navigation area mask as the drive controller's
  // own agent.
  EXPECT_EQ(p.GetComponent<NavMeshAgent>()->areaMask, drive->agent->areaMask);
  EXPECT_TRUE(handler->isAddFair);
  EXPECT_TRUE(points->mapPath->enabled());
  EXPECT_TRUE(navPlane->activeSelf());
  EXPECT_TRUE(doorPos->activeSelf());
  EXPECT_EQ(p.GetComponentInChildren<Animator>()->currentState(), "walk");
  EXPECT_FALSE(volume->activeSelf());
  EXPECT_FALSE(parkingImg->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(parkingImg->fillAmount, 0.0f);
  EXPECT_TRUE(body->isKinematic()) << "the taxi is held still";
  EXPECT_FALSE(pointsVolume->activeSelf()) << "no passengers spawn during the trip";
  EXPECT_EQ(data->target.get(), doorPos);
  EXPECT_EQ(data->SitingPos.get(), seat);
  EXPECT_EQ(data->ExitPosition.get(), exitPoint);
  EXPECT_TRUE(data->move);
  EXPECT_FALSE(data->SeePlayer);
  EXPECT_TRUE(drive->customersList.empty());
  EXPECT_EQ(other.GetComponent<CustomerData>(), nullptr) << "the other waiting passenger is released";
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_TRUE(Reported("accepted"));
}

TEST_F(TripBoardingTest, AnotherPassengersVolumeFillsButIsRefusedWhileServing) {
  GameObject& first = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  Board(first);
  GameObject& second = Passenger(Vec3(-4.0f, 0.0f, 2.0f), {}, /*waiting=*/false);
  // Five frames more than a full indicator needs. It stays at 1, and the refused passenger keeps
  // an active volume and its SeePlayer flag, both of which acceptance would have cleared.
  Frames(25);
  EXPECT_FLOAT_EQ(parkingImg->fillAmount, 1.0f);
  EXPECT_TRUE(PickUpVolume(second)->activeSelf());
  EXPECT_TRUE(second.GetComponent<CustomerData>()->SeePlayer);
  EXPECT_EQ(GamePlayScript::_currentCustomer.get().get(), &first);
  EXPECT_EQ(handler->_customerData.get(), first.GetComponent<CustomerData>());
}

TEST_F(TripBoardingTest, NoOneBoardsWhileTheResultScreenIsUp) {
  drive->levelcompleteScreen->SetActive(true);
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f));
  Frames(40);
  EXPECT_FALSE(PlayerTriggerHandler::pickCustomer);
  EXPECT_TRUE(p.GetComponent<CustomerData>()->SeePlayer) << "still waiting";
  drive->Continue();
  Frames(2);
  EXPECT_TRUE(PlayerTriggerHandler::pickCustomer) << "boards once the screen is closed";
  EXPECT_EQ(handler->customer.get(), &p);
}

TEST_F(TripBoardingTest, VipVolumeBelowIndexSixOffersTheVipCarAndNeverFills) {
  SpawnHandler::Taxi_number = 5;
  PassengerTraits vip;
  vip.vip = true;
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f), vip);
  // Ten frames more than an ordinary boarding takes, so an indicator still at 0 shows that filling
  // is blocked, not slow. The VIP is already recorded as current customer although no trip has
  // begun.
  Frames(30);
  EXPECT_TRUE(vipPanel->activeSelf());
  EXPECT_EQ(handler->customer.get(), &p);
  EXPECT_EQ(GamePlayScript::_currentCustomer.get().get(), &p);
  EXPECT_FALSE(parkingImg->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(parkingImg->fillAmount, 0.0f);
  EXPECT_FALSE(PlayerTriggerHandler::pickCustomer);
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 40.0f));
  Frames(2);
  EXPECT_FALSE(vipPanel->activeSelf()) << "leaving hides the offer";
}

// Unlike an ordinary volume, this one keeps its progress when the taxi leaves: 10 frames give 0.5,
// the absence changes nothing, and 10 more frames on return complete the boarding.
TEST_F(TripBoardingTest, VipVolumeFromIndexSixFillsAndLeavingKeepsTheIndicator) {
  SpawnHandler::Taxi_number = 6;
  PassengerTraits vip;
  vip.vip = true;
  GameObject& p = Passenger(Vec3(-4.0f, 0.0f, 0.0f), vip);
  Frames(10);
  EXPECT_FALSE(vipPanel->activeSelf());
  EXPECT_TRUE(parkingImg->gameObject().activeSelf());
  EXPECT_NEAR(parkingImg->fillAmount, 0.5f, 1e-4f);
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 40.0f));
  Frames(3);
  EXPECT_NEAR(parkingImg->fillAmount, 0.5f, 1e-4f);
  EXPECT_TRUE(parkingImg->gameObject().activeSelf());
  taxi->transform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
  Frames(10);
  EXPECT_TRUE(PlayerTriggerHandler::pickCustomer);
  EXPECT_EQ(GamePlayScript::_currentCustomer.get().get(), &p);
}

TEST_F(TripBoardingTest, MarkerWithNoPassengerEverAcceptedIsIgnored) {
  GameObject& marker = engine.Instantiate(spawner->spawnCube, Vec3(0.0f, 0.0f, 0.0f));
  // The reference turns false if the marker is destroyed, which is how a drop-off would show here.
  Ref<GameObject> alive(&marker);
  Frames(150);
  EXPECT_TRUE(alive) << "no drop-off happens";
  EXPECT_FALSE(Reported("delivered"));
  // A count of exactly one also proves that the message is not repeated on each of the 150 frames
  // spent on the marker.
  EXPECT_EQ(engine.log().Count("ReachPoint reached with no passenger aboard"), 1);
}

}  // namespace
}  // namespace ks::drive_test
