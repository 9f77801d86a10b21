// A passenger run over on the way to the taxi's door: the trip is reset on the taxi's side, the
// taxi's passenger-spawning volume comes back 2 s later (not before), and the next trip plays to
// the end; anyone else run over during a ride leaves that ride alone. The taxi holds still while
// its passenger walks to it, so the car that does it is one of the town's traffic cars, pushed
// along the pavement the way its lane would push it.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/platform/preferences.h"
#include "engine/scene/game_object.h"
#include "game/drive/car_points.h"
#include "game/drive/customer_data.h"
#include "game/drive/destroy_object.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/final_point.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/keys.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

constexpr float kStopAhead = 4.0f;  // m along the road from the passenger: a walk of a few metres
constexpr float kCarSpeed = 8.0f;   // m/s, a town car's pace
constexpr float kCarRunUp = 7.0f;   // m behind the passenger
constexpr float kSpawningBack = 2.0f;

struct Taxi {
  GameObject* object;
  PlayerTriggerHandler* handler;
  CarPoints* points;
};

Taxi TheTaxi() {
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  auto* handler = taxi->GetComponent<PlayerTriggerHandler>();
  return {taxi, handler, handler->carpoints.get()};
}

// The meter's sum for a trip that starts `distance` away and ends at the marker.
int MeterSum(int distance) {
  int fare = 0;
  for (int threshold = distance - 10; threshold > -10; threshold -= 10) fare += threshold / 50;
  return fare;
}

// The empty destination-assigning zone nearest to `from`.
GameObject* NearestEmptyZone(Engine& engine, Vec3 from) {
  GameObject* best = nullptr;
  float bestDistance = 0.0f;
  for (FinalPoint* zone : engine.FindObjectsOfType<FinalPoint>()) {
    if (zone->CurrentCustomer) continue;
    const float d = glm::length(zone->transform().position() - from);
    if (!best || d < bestDistance) best = &zone->gameObject(), bestDistance = d;
  }
  return best;
}

class PassengerRunOver : public ::testing::Test {
 protected:
  // Accepted, and a metre on their way to the door: the moment to be run over.
  void AcceptAndLetWalk() {
    ASSERT_TRUE(town.WaitForPassengers()) << "no one waits at the pick points";
    drive = GamePlayScript::_instance.get();
    passenger = drive->customersList.front();
    stand = passenger->transform().position();
    town.StopBeside(*passenger, kStopAhead);
    ASSERT_TRUE(town.RunUntil([&] { return town.Count("accepted") == 1; }, 3.0f)) << "the passenger was not accepted";
    data = passenger->GetComponent<CustomerData>();
    ASSERT_TRUE(data->move) << "not walking to the door";
    ASSERT_TRUE(town.RunUntil([&] { return glm::length(passenger->transform().position() - stand) > 1.0f; }, 4.0f));
    ASSERT_TRUE(data->move) << "at the door already";
    ASSERT_TRUE(TheTaxi().object->GetComponent<Rigidbody>()->isKinematic()) << "the taxi is held while they walk";
  }

  // A car comes along the pavement through where they walk; true once they are gone.
  bool RunOver() {
    const Transform& taxi = TheTaxi().object->transform();
    const Vec3 along = taxi.forward();
    const Vec3 towardsRoad = passenger->transform().forward();
    const Vec3 at = passenger->transform().position();
    // Nearer the buildings than they are, so the car passes clear of the taxi's side.
    Vec3 start = at - along * kCarRunUp - towardsRoad * 0.5f;
    start.y = 0.0f;
    car = town.TakeTrafficCar(start, taxi.eulerAngles().y);
    if (!car) return false;
    ragdoll = data->Character;
    return town.PushCar(
        *car, along * kCarSpeed, [&] { return !passenger; }, 3.0f);
  }

  test::TempDir dir;
  test::TownDrive town{dir.path()};
  GamePlayScript* drive = nullptr;
  Ref<GameObject> passenger;
  CustomerData* data = nullptr;
  Vec3 stand{0.0f};
  GameObject* car = nullptr;
  Ref<GameObject> ragdoll;
};

TEST_F(PassengerRunOver, ResetsTheTripOnTheTaxiAndLeavesTheRagdollForThreeSeconds) {
  AcceptAndLetWalk();
  ASSERT_TRUE(RunOver()) << "the car went through without killing the passenger";
  const double killed = town.engine().time().time;
  const Taxi taxi = TheTaxi();

  EXPECT_EQ(town.engine().log().Count("Client has Requirement"), 1);
  EXPECT_EQ(town.engine().log().Count("Player Die Before Sit"), 1);
  // The taxi's side of the trip: free to drive, no passenger, meter and route off, the walk
  // patch and the door volume gone, no passengers spawning yet.
  EXPECT_FALSE(PlayerTriggerHandler::pickCustomer.get());
  EXPECT_FALSE(taxi.object->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_FALSE(taxi.handler->isAddFair);
  EXPECT_FALSE(taxi.points->mapPath->enabled());
  EXPECT_FALSE(taxi.handler->navPlane->activeSelf());
  EXPECT_FALSE(taxi.handler->doorPosition->activeSelf());
  EXPECT_FALSE(taxi.points->PointsController->activeSelf());
  // The others were sent on their way when this one was accepted; no one waits now.
  EXPECT_TRUE(drive->customersList.empty());
  // Never seated: no destination, no marker, no fare, no result.
  EXPECT_FALSE(SpawnHandler::TargetTrans.get());
  EXPECT_EQ(town.engine().Find("Final Position"), nullptr);
  EXPECT_FALSE(drive->levelcompleteScreen->activeSelf());
  EXPECT_EQ(town.Count("seated"), 0);
  EXPECT_EQ(town.Count("levelComplete"), 0);

  // The body lies in the street, loose of the passenger, its limbs falling; 3 s later it is gone.
  ASSERT_TRUE(ragdoll);
  EXPECT_EQ(ragdoll->parent(), nullptr);
  ASSERT_NE(ragdoll->GetComponent<DestroyObject>(), nullptr);
  EXPECT_TRUE(ragdoll->GetComponent<DestroyObject>()->enabled());
  bool limbsLoose = false;
  std::vector<Rigidbody*> limbs;
  ragdoll->GetComponentsInChildren(limbs);
  for (const Rigidbody* limb : limbs) limbsLoose |= !limb->isKinematic();
  EXPECT_TRUE(limbsLoose);
  town.Run(2.7f);
  EXPECT_TRUE(ragdoll) << "gone before its 3 s";
  town.RunUntil([&] { return !ragdoll; }, 0.5f);
  EXPECT_FALSE(ragdoll) << "still there " << town.engine().time().time - killed << " s after the hit";
}

TEST_F(PassengerRunOver, SpawningResumesTwoSecondsLaterAndTheNextTripCompletes) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  AcceptAndLetWalk();
  ASSERT_TRUE(RunOver()) << "the car went through without killing the passenger";
  const double killed = town.engine().time().time;  // the frame that saw it; the hit was in it
  const Taxi taxi = TheTaxi();

  // Straight on into a zone with no one in it: nobody appears while the volume is off.
  GameObject* zone = NearestEmptyZone(town.engine(), taxi.object->transform().position());
  ASSERT_NE(zone, nullptr);
  FinalPoint& point = *zone->GetComponent<FinalPoint>();
  town.StopBeside(*zone);
  town.RunUntil([] { return false; }, static_cast<float>(killed + kSpawningBack - 0.1 - town.engine().time().time));
  EXPECT_FALSE(taxi.points->PointsController->activeSelf());
  EXPECT_FALSE(point.CurrentCustomer) << "a passenger spawned before the 2 s were up";
  EXPECT_TRUE(drive->customersList.empty());

  ASSERT_TRUE(town.RunUntil([&] { return point.CurrentCustomer.get() != nullptr; }, 0.3f))
      << "no passenger in the zone 2 s after the trip was reset";
  EXPECT_GE(town.engine().time().time, killed + kSpawningBack - 1.0 / 60.0);
  EXPECT_TRUE(taxi.points->PointsController->activeSelf());
  ASSERT_EQ(drive->customersList.size(), 1u);
  GameObject& next = *drive->customersList.front();
  EXPECT_EQ(&next, point.CurrentCustomer.get());

  // The next trip, from this zone's passenger to the marker, plays to the end.
  ASSERT_TRUE(town.PickUp(next)) << "the next passenger never sat down";
  EXPECT_EQ(town.Count("accepted"), 2);
  EXPECT_TRUE(PlayerTriggerHandler::pickCustomer.get());
  EXPECT_TRUE(taxi.points->mapPath->enabled());
  drive->OK_ButtonPressedClientPanel();
  ASSERT_EQ(town.Count("destination"), 1);
  EXPECT_GE(GamePlayScript::TotalDistanceFromFinalPoint.get(), 10);
  ASSERT_TRUE(town.DropOff()) << "no drop-off";
  EXPECT_EQ(town.Count("delivered"), 1);
  EXPECT_TRUE(drive->levelcompleteScreen->activeSelf());
  EXPECT_EQ(town.prefs().GetInt(keys::CustomerDrop), 1);
}

// Someone who waited for a taxi and was sent on their way when another passenger was taken on
// still carries their wishes; run over while that other passenger rides, it is no business of
// this trip's: the meter runs on, the route stays, the trip ends as it would have.
TEST_F(PassengerRunOver, AReleasedPassengerRunOverDuringAnotherRideLeavesTheRideAlone) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  ASSERT_TRUE(town.WaitForPassengers()) << "no one waits at the pick points";
  drive = GamePlayScript::_instance.get();
  GameObject& rider = *drive->customersList.front();
  // The bystander-to-be: the nearest other one waiting at a pick point (those in a zone vanish
  // as the taxi leaves it), near enough to stay in the town's play around the taxi.
  std::vector<const GameObject*> inZones;
  for (const FinalPoint* zone : town.engine().FindObjectsOfType<FinalPoint>())
    inZones.push_back(zone->CurrentCustomer.get());
  Ref<GameObject> released;
  float nearest = 140.0f;
  for (const Ref<GameObject>& waiting : drive->customersList) {
    const float d = glm::length(waiting->transform().position() - rider.transform().position());
    if (waiting.get() != &rider && d < nearest &&
        std::find(inZones.begin(), inZones.end(), waiting.get()) == inZones.end())
      released = waiting, nearest = d;
  }
  ASSERT_TRUE(released) << "no second passenger waiting nearby";
  ASSERT_TRUE(town.PickUp(rider)) << "the passenger never sat down";
  drive->OK_ButtonPressedClientPanel();
  const Taxi taxi = TheTaxi();
  ASSERT_TRUE(released->CompareTag("People")) << "not sent on their way";
  ASSERT_TRUE(PlayerTriggerHandler::pickCustomer.get());

  // A car comes at them head-on along their way.
  town.Run(1.0f);
  const Transform& walker = released->transform();
  Vec3 start = walker.position() + walker.forward() * 6.0f;
  start.y = 0.0f;
  car = town.TakeTrafficCar(start, walker.eulerAngles().y + 180.0f);
  ASSERT_NE(car, nullptr) << "no traffic in the town";
  ASSERT_TRUE(town.PushCar(
      *car, -walker.forward() * kCarSpeed, [&] { return !released; }, 3.0f))
      << "the car missed them";
  EXPECT_EQ(town.engine().log().Count("Client has Requirement"), 1);

  EXPECT_EQ(town.engine().log().Count("Player Die Before Sit"), 0);
  EXPECT_TRUE(PlayerTriggerHandler::pickCustomer.get());
  EXPECT_TRUE(taxi.points->mapPath->enabled());
  EXPECT_FALSE(taxi.points->PointsController->activeSelf()) << "passengers spawning during a ride";
  town.Run(2.5f);
  EXPECT_FALSE(taxi.points->PointsController->activeSelf()) << "passengers spawning during a ride";

  const int distance = GamePlayScript::TotalDistanceFromFinalPoint;
  ASSERT_TRUE(town.DropOff()) << "no drop-off";
  EXPECT_EQ(town.Count("delivered"), 1);
  EXPECT_EQ(GamePlayScript::TotalFair.get(), MeterSum(distance)) << "the meter stopped";
}

}  // namespace
}  // namespace ks
