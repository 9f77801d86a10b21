#include "game/drive/player_trigger_handler.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "game/drive/car_points.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_data.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/drive_report.h"
#include "game/drive/final_point.h"
#include "game/drive/game_play_script.h"
#include "game/drive/rules/level_end.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "game/progress/sound_manager.h"
#include "packages/pedestrians/ragdoll_script.h"
#include "packages/traffic/waypoint_mover.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

constexpr float kKmhPerMs = 3.6f;
// Fill amounts are sums of small float steps: a hair short of 1 counts as full.
constexpr float kFullWithin = 1e-4f;

GamePlayScript* Drive() { return GamePlayScript::_instance; }

bool ResultScreenUp() {
  const GamePlayScript* drive = Drive();
  return drive && drive->resultScreenUp();
}

// A person's voice; a model without a RagdollScript speaks with the male voice.
CustomerType VoiceOf(const GameObject* person) {
  if (!person) return CustomerType::male;
  const auto* ragdoll = person->GetComponentInChildren<RagdollScript>(true);
  return ragdoll ? ragdoll->_customerType : CustomerType::male;
}

// Clips go out on the effects source, whose volume each line sets first.
void PlayFx(LazyClip SoundManager::*clip, float volume) {
  // The clip arrives as a pointer to a SoundManager member, so callers can name it without having
  // a manager; if there is none, nothing plays.
  SoundManager* sounds = SoundManager::instance;
  if (!sounds) return;
  sounds->SetSoundFx(volume);
  sounds->PlayOneShotClip(sounds->*clip);
}

void PlayByVoice(const GameObject* person, LazyClip SoundManager::*male, LazyClip SoundManager::*female, float volume) {
  PlayFx(VoiceOf(person) == CustomerType::female ? female : male, volume);
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

Animator* AnimatorOf(const CustomerData* data, const GameObject* person) {
  if (data && data->animator) return data->animator.get();
  return person ? person->GetComponentInChildren<Animator>(true) : nullptr;
}

}  // namespace

bool PlayerTriggerHandler::Have(bool present, const char* what) {
  // insert reports true only when the name is new, so a check repeated every physics step logs a
  // single warning.
  if (!present && missingLogged_.insert(what).second)
    engine().log().Warning(std::string("PlayerTriggerHandler: no ") + what);
  return present;
}

void PlayerTriggerHandler::SetFill(float amount) {
  if (parkingImg) parkingImg->fillAmount = amount;
}

void PlayerTriggerHandler::ShowIndicator(bool shown) {
  if (parkingImg) parkingImg->gameObject().SetActive(shown);
}

// ---- Creation -------------------------------------------------------------------------------

void PlayerTriggerHandler::Awake() {
  fairprice = rules::kFareDivisor;
  rb = gameObject().GetComponent<Rigidbody>();
  pickCustomer = false;
  Show(Arrow, true);
  if (carpoints) {
    doorPosition = carpoints->DoorPosition;
    SittingPosition = carpoints->SittingPosition;
    ExitPosition = carpoints->ExitPosition;
  } else {
    Have(false, "carpoints");
  }
  isHighSpeed = false;
  isAddFair = false;
  tempFair = 0;
}

void PlayerTriggerHandler::Start() {
  // The spawner and the drive controller may wake after the taxi they made.
  spawnScript = SpawnHandler::instance.get();
  if (GamePlayScript* drive = Drive(); drive && !parkingImg) parkingImg = drive->parkingImg;
}

// ---- Speeds ---------------------------------------------------------------------------------

float PlayerTriggerHandler::VehicleSpeedKmh() const {
  // The first source present wins: the spawned car's controller, one on this object, then the
  // rigid body, whose 2 m/s would read as 7.2 km/h.
  if (const auto* controller = SpawnHandler::_carcontroller.get().get()) return controller->speedKmh();
  if (const auto* own = gameObject().GetComponent<vehicle::VehicleController>()) return own->speedKmh();
  return BodySpeed() * kKmhPerMs;
}

float PlayerTriggerHandler::BodySpeed() const { return rb ? rb->speed() : 0.0f; }

// ---- Every frame: the calm-ride complaint, then the fare meter --------------------------------

void PlayerTriggerHandler::Update() {
  const ClientRequirement* requirement = GamePlayScript::clientRequirement.get().get();
  const rules::RideWishes wishes = requirement ? requirement->Wishes() : rules::RideWishes{};
  if (rules::SpeedingFined(requirement ? &wishes : nullptr, VehicleSpeedKmh(), isHighSpeed)) {
    PlayByVoice(customer.get(), &SoundManager::SlowDownMale, &SoundManager::SlowDownFemale, 0.5f);
    isHighSpeed = true;
    if (GamePlayScript* drive = Drive()) drive->SpeedCheck();
    StartRoutine(CheckHighSpeed());
    return;
  }

  const GameObject* destination = SpawnHandler::TargetTrans.get().get();
  if (!pickCustomer || !destination || !isAddFair) return;
  const int d = static_cast<int>(glm::length(transform().position() - destination->transform().position()));
  if (rules::MeterSteps(d, GamePlayScript::DistanceFromFinalPoint)) {
    GamePlayScript::DistanceFromFinalPoint = rules::LoweredThreshold(GamePlayScript::DistanceFromFinalPoint);
    isAddFair = false;
    StartRoutine(CheckFairAgain());
  }
}

Routine PlayerTriggerHandler::CheckFairAgain() {
  co_await Wait(0.0f);
  isAddFair = true;
  tempFair += rules::StepFare(GamePlayScript::DistanceFromFinalPoint, fairprice);
  if (GamePlayScript* drive = Drive()) drive->AddFair(tempFair);
}

Routine PlayerTriggerHandler::CheckHighSpeed() {
  co_await Wait(kOverspeedCoolDown);
  isHighSpeed = false;
}

// ---- Volumes entered ------------------------------------------------------------------------

void PlayerTriggerHandler::OnTriggerEnter(Collider& other) {
  GameObject& volume = other.gameObject();
  GamePlayScript* drive = Drive();

  if (volume.CompareTag("water") && rules::HazardFailsLevel(rules::Hazard::Water, once) &&
      Have(drive, "drive controller"))
    drive->LevelFailed("water");

  if (volume.CompareTag("ServiceStation")) {
    if (Have(drive, "drive controller")) drive->CheckRepairStatus();
  } else if (volume.CompareTag("GasStation")) {
    if (Have(drive, "drive controller")) drive->CheckFuleStatus();
  }

  if (volume.CompareTag("Traffic") && !once) {
    GameObject* car = &volume;
    if (auto* mover = volume.GetComponentInParent<WaypointMover>()) {
      car = &mover->gameObject();
      mover->Pause(0.0f);
      mover->SetEnabled(false);
    }
    StartRoutine(Delaytraffic(car));
    if (!minusXP && drive) {
      const Preferences* prefs = engine().Get<Preferences>();
      const int xp = prefs ? prefs->GetInt(keys::TotalXP, GameConstants::_TotalCoins) : GameConstants::_TotalCoins;
      if (rules::XpAfterDeduction(xp, ConstMinusXP)) drive->MinusXP(ConstMinusXP);
    }
  }

  if (volume.CompareTag("Customer") || volume.CompareTag("ReachPoint")) {
    ShowIndicator(true);
    return;
  }
  if (volume.CompareTag("Hurdles")) {
    if (rules::HazardFailsLevel(rules::Hazard::Hurdle, once)) {
      if (Have(drive, "drive controller")) drive->LevelFailed("hurdle");
      once = true;
    }
    return;
  }
  if (volume.CompareTag("VIP")) {
    if (SpawnHandler::Taxi_number < 6) {
      customer = volume.parent();
      GamePlayScript::_currentCustomer = customer;
      if (drive) Show(drive->VipCarPanel, true);
    } else {
      ShowIndicator(true);
    }
    return;
  }
  if (volume.CompareTag("FinalPositionPath")) {
    const auto* zone = volume.GetComponent<FinalPoint>();
    if (zone && Have(SpawnHandler::instance.get() != nullptr, "spawner"))
      SpawnHandler::instance.get()->CustomerFinalPosition = zone->FinalPosition;
  }
}

Routine PlayerTriggerHandler::Delaytraffic(Ref<GameObject> car) {
  once = true;
  co_await Wait(kTrafficLatch);
  // The car may have been destroyed during the 15 s wait, so the reference is tested again; the
  // latch is released either way.
  if (car)
    if (auto* mover = car->GetComponent<WaypointMover>()) {
      mover->SetEnabled(true);
      mover->Resume();
    }
  once = false;
}

// ---- Every physics step inside a volume: boarding and alighting --------------------------------

void PlayerTriggerHandler::OnTriggerStay(Collider& other) {
  if (!parkingImg) return;
  GameObject& volume = other.gameObject();
  const bool boarding = volume.CompareTag("Customer") || (volume.CompareTag("VIP") && SpawnHandler::Taxi_number > 5);
  if (boarding) {
    if (BodySpeed() < kBoardBelowSpeed) {
      float fill = std::min(1.0f, parkingImg->fillAmount + kBoardFillPerStep);
      SetFill(fill >= 1.0f - kFullWithin ? 1.0f : fill);
    }
    if (parkingImg->fillAmount >= 1.0f && !pickCustomer && !ResultScreenUp()) Accept(volume);
    return;
  }
  if (volume.CompareTag("ReachPoint")) {
    float fill = std::min(1.0f, parkingImg->fillAmount + kAlightFillPerStep);
    SetFill(fill >= 1.0f - kFullWithin ? 1.0f : fill);
    if (parkingImg->fillAmount >= 1.0f) Alight(volume);
  }
}

void PlayerTriggerHandler::Accept(GameObject& volume) {
  GameObject* person = volume.parent();
  // Both checks come before any state is changed, so an incomplete passenger leaves the trip as it
  // was.
  if (!Have(person != nullptr, "passenger above the pick-up volume")) return;
  CustomerData* data = person->GetComponent<CustomerData>();
  if (!Have(data != nullptr, "CustomerData on the passenger")) return;
  GamePlayScript* drive = Drive();

  customer = person;
  GamePlayScript::_currentCustomer = customer;
  GamePlayScript::clientRequirement = Ref<ClientRequirement>(person->GetComponent<ClientRequirement>());
  _customerData = data;
  if (auto* agent = person->GetComponent<NavMeshAgent>(); agent && drive && drive->agent)
    agent->areaMask = drive->agent->areaMask;
  if (data->Character) data->Character->transform().SetLocalRotation(Quat(1, 0, 0, 0));

  isAddFair = true;
  if (carpoints && carpoints->mapPath) carpoints->mapPath->SetEnabled(true);
  pickCustomer = true;
  Show(navPlane, true);
  Show(doorPosition, true);

  if (Animator* animator = AnimatorOf(data, person)) animator->Play("walk");
  volume.SetActive(false);
  ShowIndicator(false);
  // Holds the taxi still while the passenger walks to the door. Within this class, PlayerDie and
  // DelayCustomerGetOut are what release it.
  if (rb) rb->SetKinematic(true);
  if (data->TaxiCall) data->TaxiCall->Stop();
  if (carpoints) Show(carpoints->PointsController, false);

  data->target = doorPosition;
  data->SitingPos = SittingPosition;
  data->ExitPosition = ExitPosition;
  data->move = true;
  data->SeePlayer = false;

  SetFill(0.0f);
  if (drive) {
    // Done before CustomerPicked so that the list no longer holds this passenger when that call
    // runs. A mission's passengers are kept out of the list, and for them this removes nothing.
    std::erase_if(drive->customersList, [person](const Ref<GameObject>& waiting) { return waiting.get() == person; });
    drive->CustomerPicked();
  }
  if (DriveReport* report = DriveReport::Of(engine())) report->Accepted();
}

void PlayerTriggerHandler::Alight(GameObject& marker) {
  if (!_customerData) {
    // A marker is only ever placed for a seated passenger; without one there is no one to drop.
    if (missingLogged_.insert("no passenger at the marker").second)
      engine().log().Warning("ReachPoint reached with no passenger aboard");
    return;
  }
  // Clearing this first stops Update from starting further fare steps. The marker is switched off
  // as well as destroyed, so it cannot trigger a second drop-off.
  pickCustomer = false;
  marker.SetActive(false);
  ShowIndicator(false);
  if (rb) rb->SetKinematic(true);
  engine().Destroy(marker);
  if (DriveReport* report = DriveReport::Of(engine())) report->Delivered();
  // The routines overlap: the passenger's collider and body come back at 1.5 s, and at 2 s
  // DelayCustomerGetOut reports the level complete and frees the taxi.
  StartRoutine(DelayCustomerGetOut());
  StartRoutine(ActiveCustomerCollider());
}

Routine PlayerTriggerHandler::DelayCustomerGetOut() {
  if (VoiceOf(customer.get()) == CustomerType::female)
    PlayFx(&SoundManager::FemaleThanku, 0.3f);
  else
    PlayFx(&SoundManager::MaleThanku, 0.5f);
  if (GamePlayScript* drive = Drive()) drive->StopTimer(false);
  SetFill(0.0f);
  if (CustomerData* data = _customerData.get()) {
    if (Animator* animator = AnimatorOf(data, customer.get())) animator->Play("ExitCar");
    data->SetEnabled(true);
    data->moveToExitPoint = true;
    data->GetoutFromCar();
  }

  co_await Wait(kGetOutDelay);

  GamePlayScript::clientRequirement = Ref<ClientRequirement>();
  tempFair = 0;
  GamePlayScript* drive = Drive();
  if (drive) drive->LevelComplete();
  // The result screen holds the taxi until it is closed (Continue releases it).
  if (!ResultScreenUp()) ReleaseAfterTrip();
}

void PlayerTriggerHandler::ReleaseAfterTrip() {
  if (rb) rb->SetKinematic(false);
  if (carpoints) Show(carpoints->PointsController, true);
}

Routine PlayerTriggerHandler::ActiveCustomerCollider() {
  co_await Wait(kColliderBackAfter);
  // The passenger may have been removed during the wait.
  if (!customer) co_return;
  if (auto* collider = customer->GetComponent<Collider>()) collider->SetEnabled(true);
  if (auto* body = customer->GetComponent<Rigidbody>()) body->SetKinematic(false);
}

// ---- Volumes left ---------------------------------------------------------------------------

void PlayerTriggerHandler::OnTriggerExit(Collider& other) {
  const GameObject& volume = other.gameObject();
  GamePlayScript* drive = Drive();
  if (volume.CompareTag("Customer") || volume.CompareTag("ReachPoint")) {
    // A stop broken off does not carry over: a gauge at 0.95 starts again from 0 on the next
    // visit.
    SetFill(0.0f);
    ShowIndicator(false);
  } else if (volume.CompareTag("GasStation")) {
    if (drive) drive->HideFuelPanel();
  } else if (volume.CompareTag("ServiceStation")) {
    if (drive) drive->HideDemagePanel();
  }
  if (volume.CompareTag("VIP") && drive) Show(drive->VipCarPanel, false);
}

// ---- Collisions -----------------------------------------------------------------------------

void PlayerTriggerHandler::OnCollisionEnter(const Collision& collision) {
  const GameObject* hit = collision.gameObject;
  if (!hit) return;
  GamePlayScript* drive = Drive();
  const bool fast = rules::IsCrash(VehicleSpeedKmh());
  const auto* ragdoll = hit->GetComponentInChildren<RagdollScript>(true);
  if (hit->CompareTag("Vehicle")) {
    if (fast) {
      if (drive) drive->Crashed();
      if (pickCustomer) PlayByVoice(customer.get(), &SoundManager::CrazyMale, &SoundManager::CrazyFemale, 0.5f);
    }
    if (ragdoll) PlayByVoice(hit, &SoundManager::MaleScream, &SoundManager::FemaleScream, 0.12f);
  } else if (hit->CompareTag("Bcycle")) {
    if (fast && drive) drive->Crashed();
    if (ragdoll) PlayByVoice(hit, &SoundManager::MaleScream, &SoundManager::FemaleScream, 0.4f);
  } else if (hit->CompareTag("People") || hit->CompareTag("Customer")) {
    if (fast && drive) drive->Crashed();
  }
}

// ---- Trip reset and the walk patch ----------------------------------------------------------

void PlayerTriggerHandler::HideNavPlane() { Show(navPlane, false); }

void PlayerTriggerHandler::PlayerDie() {
  // Undoes Accept for a passenger lost before sitting down: the taxi can move, the meter and route
  // stop, and clearing pickCustomer lets the next full gauge board someone. The spawning volume
  // returns only after a further 2 s.
  if (rb) rb->SetKinematic(false);
  isAddFair = false;
  if (carpoints && carpoints->mapPath) carpoints->mapPath->SetEnabled(false);
  pickCustomer = false;
  Show(navPlane, false);
  Show(doorPosition, false);
  if (_customerData) _customerData->move = false;
  Invoke(&PlayerTriggerHandler::ActivePointController, kSpawningBackAfter);
  engine().log().Info("Player Die Before Sit");
}

void PlayerTriggerHandler::ActivePointController() {
  if (carpoints) Show(carpoints->PointsController, true);
}

}  // namespace ks
