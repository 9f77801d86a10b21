#pragma once
// On the player's taxi: turns contacts with the city's tagged volumes and solid collisions into
// the trip's events — stopping beside a passenger to take them on, the fare meter, the calm-ride
// complaint, stopping at the destination to drop them off, crashes, traffic contacts, water,
// road works and the station panels.
#include <set>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"
#include "game/drive/rules/awards.h"
#include "game/drive/rules/fare_meter.h"
#include "game/drive/rules/fines.h"

namespace ks {

class CarPoints;
class CustomerData;
class GameObject;
class Image;
class Rigidbody;
class SpawnHandler;

class PlayerTriggerHandler : public Component {
 public:
  static constexpr float kBoardFillPerStep = 0.05f;
  static constexpr float kAlightFillPerStep = 0.01f;
  static constexpr float kBoardBelowSpeed = 2.0f;  // m/s
  static constexpr float kBumpAboveKmh = rules::kCrashAboveKmh;
  static constexpr float kOverspeedKmh = rules::kOverspeedKmh;
  static constexpr float kTrafficLatch = 15.0f;  // s
  static constexpr float kOverspeedCoolDown = 3.0f;
  static constexpr float kGetOutDelay = 2.0f;
  static constexpr float kColliderBackAfter = 1.5f;
  static constexpr float kSpawningBackAfter = 2.0f;

  // true from the moment a passenger is accepted until the drop-off completes or the trip resets
  static inline RunStatic<bool> pickCustomer{false};

  Ref<SpawnHandler> spawnScript;
  Ref<Image> parkingImg;
  Ref<GameObject> customer;
  bool once = false;     // traffic and hurdle latch
  bool minusXP = false;  // touching traffic costs no XP when set
  int ConstMinusXP = rules::kTrafficContactXp;
  Ref<GameObject> doorPosition, SittingPosition, ExitPosition;
  Ref<Rigidbody> rb;
  Ref<GameObject> navPlane;
  Ref<GameObject> Arrow;
  Ref<CarPoints> carpoints;
  bool isHighSpeed = false;
  bool isAddFair = false;
  int tempFair = 0;
  int fairprice = rules::kFareDivisor;
  Ref<CustomerData> _customerData;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

  void HideNavPlane();
  void PlayerDie();
  // After a drop-off: the taxi may move and take on passengers again (once the result screen,
  // if it came up, is closed).
  void ReleaseAfterTrip();
  Routine CheckFairAgain();
  void ActivePointController();

 private:
  float VehicleSpeedKmh() const;
  float BodySpeed() const;
  void Accept(GameObject& volume);
  void Alight(GameObject& marker);
  Routine Delaytraffic(Ref<GameObject> car);
  Routine DelayCustomerGetOut();
  Routine ActiveCustomerCollider();
  Routine CheckHighSpeed();
  // False (and logged once per name) when a scene reference is missing.
  bool Have(bool present, const char* what);
  void SetFill(float amount);
  void ShowIndicator(bool shown);
  std::set<std::string> missingLogged_;
};

}  // namespace ks
