#include "game/drive/taxi_recovery.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/drive/city_roots.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/spawn_handler.h"
#include "packages/toast/toast.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

constexpr const char* kBackOnTheRoad = "Back on the road";

// A mission or a driving test in progress: leaving the town ends it instead.
bool InLevel(const GamePlayScript* drive) {
  const LevelRun* level = drive ? drive->levelRun.get() : nullptr;
  return level && !level->finished() && (level->mission() > 0 || level->drivingTest() > 0);
}

bool Career(const GamePlayScript* drive) { return drive && drive->NewcurrentMode == NewGameMode::CareerMode; }

}  // namespace

std::string TaxiRecovery::HintText(bool career, bool pad) {
  std::string text = pad ? "Stuck? Press D-pad up to get back on the road" : "Stuck? Press R to get back on the road";
  if (career) text += " (" + std::to_string(kRescueCost) + " coins)";
  return text;
}

std::string TaxiRecovery::RescuedText(bool career) {
  return career ? std::string(kBackOnTheRoad) + " -" + std::to_string(kRescueCost) : kBackOnTheRoad;
}

void TaxiRecovery::Start() {
  if (!city) city = CityRoots::Find(engine());
}

void TaxiRecovery::Update() {
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  // Nothing to do for a taxi taken off after a failure, or while a screen holds the game.
  if (!taxi || !taxi->activeInHierarchy() || engine().time().timeScale < 0.5f) return;
  const float dt = engine().time().deltaTime;
  GamePlayScript* drive = GamePlayScript::_instance;
  const Input* input = engine().Get<Input>();
  if (input)
    if (const auto press = input->pressThisFrame())
      usedPad_ = press->kind == Binding::Kind::PadButton || press->kind == Binding::Kind::PadAxis;

  if (OutsideTown(*taxi)) {
    outside_ += dt;
    if (outside_ >= kOutsideFor) {
      outside_ = 0.0f;
      if (InLevel(drive)) {
        drive->LevelFailed("outside");
      } else if (PutOnRoad(*taxi, true)) {
        if (toast) toast->ShowNow(kBackOnTheRoad);
      }
    }
    return;
  }
  outside_ = 0.0f;

  if (input && !rescueButton.empty() && input->GetButtonDown(rescueButton)) {
    Rescue();
    return;
  }
  const auto* controller = taxi->GetComponent<vehicle::VehicleController>();
  const bool pushing = controller && controller->enabled() &&
                       std::abs(controller->lastInput().throttle) >= kStuckThrottle &&
                       controller->speedKmh() <= kWalkingSpeedKmh;
  stuck_ = pushing ? stuck_ + dt : 0.0f;
  if (stuck_ < kStuckHintAfter) {
    if (!pushing) hinted_ = false;
    return;
  }
  if (!hinted_ && toast) toast->Show(HintText(Career(drive), usedPad_));
  hinted_ = true;
}

bool TaxiRecovery::Rescue() {
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  if (!taxi || !taxi->activeInHierarchy() || engine().time().timeScale < 0.5f) return false;
  if (!PutOnRoad(*taxi, false)) return false;
  GamePlayScript* drive = GamePlayScript::_instance;
  const bool career = Career(drive);
  if (career) drive->MinusCoins(kRescueCost);
  if (toast) toast->ShowNow(RescuedText(career));  // the hint, if showing, is answered
  stuck_ = 0.0f;
  hinted_ = false;
  return true;
}

bool TaxiRecovery::OutsideTown(const GameObject& taxi) const {
  if (!city || !city->hasLand()) return false;
  const Vec3 p = taxi.transform().position();
  return p.y < city->floorHeight - kBelowFloor || p.x < city->landMin.x || p.x > city->landMax.x ||
         p.z < city->landMin.y || p.z > city->landMax.y;
}

bool TaxiRecovery::PutOnRoad(GameObject& taxi, bool facingIntoTown) {
  const TrafficSystem* traffic = city && city->TrafficData ? city->TrafficData->GetComponent<TrafficSystem>() : nullptr;
  if (!traffic) {
    engine().log().Warning("TaxiRecovery: no traffic network to put the taxi on");
    return false;
  }
  const Vec3 at = taxi.transform().position();
  // Into town: the side of the street heading for the middle; else whichever side the taxi faces.
  const Vec2 middle = city->hasLand() ? (city->landMin + city->landMax) * 0.5f : Vec2(at.x, at.z);
  const Vec3 towards = facingIntoTown ? Vec3(middle.x, 0.0f, middle.y) : at + taxi.transform().forward() * 20.0f;
  const TrafficSpot spot = traffic->network().NearestLaneSpot(at, towards);
  if (spot.lane < 0) return false;
  const auto* controller = taxi.GetComponent<vehicle::VehicleController>();
  const float lift = (controller ? vehicle::RestHeight(controller->tuning()) : 0.0f) + 0.2f;
  const float yaw = glm::degrees(std::atan2(spot.direction.x, spot.direction.z));
  taxi.transform().SetPosition(spot.position + kUp * lift);
  taxi.transform().SetRotation(Euler(0.0f, yaw, 0.0f));
  if (auto* body = taxi.GetComponent<Rigidbody>()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  engine().log().Info("TaxiRecovery: the taxi is back on lane " + std::to_string(spot.lane));
  return true;
}

}  // namespace ks
