#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "app/autopilot/driver.h"
#include "app/autopilot/kerb_stop.h"
#include "app/autopilot/menu_pilot.h"
#include "content/hud/drive_hud_handles.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "game/drive/customer_data.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/database_manager.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::autopilot {

namespace {

constexpr double kReadScreenFor = 1.0;   // s a result screen stays before the autopilot moves on
constexpr double kReadPanelFor = 0.5;    // s for the passenger panel
constexpr double kBoardWithin = 8.0;     // s stopped beside a passenger before trying another
constexpr double kLostFor = 12.0;        // s without a route to a passenger before trying another
constexpr double kNoProgressFor = 60.0;  // s without getting nearer before trying another way
constexpr float kProgressDistance = 10.0f;
constexpr double kSkipFor = 30.0;     // s a passenger given up on stays given up on
constexpr double kErrandFor = 420.0;  // s a visit to a station may take before it is given up
constexpr double kErrandRetryAfter = 120.0;
constexpr double kPanelWaitFor = 4.0;  // s standing at the station for its panel to show
constexpr float kFullTank = 0.99f;

bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

bool Under(const GameObject& o, const GameObject* ancestor) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

// A button of `buttons` that lies on `screen`.
Button* OnScreen(const std::vector<Ref<Button>>& buttons, const Ref<GameObject>& screen) {
  for (const Ref<Button>& b : buttons)
    if (b && screen && Under(b->gameObject(), screen.get())) return b.get();
  return nullptr;
}

void Press(const Ref<Button>& b) {
  if (b) b->Press();
}

// A station's volume lies over the kerb lane facing the road, like a waiting passenger.
PickUp StopAt(const GameObject& station) { return PickUpFor(station); }

vehicle::VehicleController* TaxiController() { return SpawnHandler::_carcontroller.get().get(); }

float FuelLevel() {
  const vehicle::VehicleController* c = TaxiController();
  return c ? c->fuelTank.level() : 1.0f;
}

int Coins() {
  const DatabaseManager* db = DatabaseManager::instance;
  return db ? db->GetCoins() : 0;
}

}  // namespace

Autopilot::Autopilot(Engine& engine, Options options)
    : engine_(engine),
      options_(options),
      driver_(std::make_unique<Driver>(engine)),
      menus_(std::make_unique<MenuPilot>(engine)) {}

Autopilot::~Autopilot() = default;

std::optional<Autopilot::Errand> Autopilot::ErrandDue(const GameObject& taxi) const {
  const GamePlayScript* drive = GamePlayScript::_instance;
  if (!drive || !TaxiController()) return std::nullopt;
  bool fuel;
  if (FuelLevel() < options_.refuelBelow)
    fuel = true;
  else if (drive->CarDamageValue > options_.repairAbove)
    fuel = false;
  else
    return std::nullopt;
  // The nearest station of the kind.
  const Vec3 at = taxi.transform().position();
  GameObject* best = nullptr;
  float nearest = 1e9f;
  for (GameObject* s : engine_.FindGameObjectsWithTag(fuel ? "GasStation" : "ServiceStation")) {
    if (!s->activeInHierarchy()) continue;
    const float d = glm::length(s->transform().position() - at);
    if (d < nearest) nearest = d, best = s;
  }
  if (!best) return std::nullopt;
  Errand e;
  e.fuel = fuel;
  e.station = best;
  e.since = clock_;
  return e;
}

void Autopilot::BuyFuel(const DriveHud& hud) {
  if (Coins() >= GamePlayScript::RefuelPrice(FuelLevel()))
    Press(hud.fuelOnCoinsButton);
  else
    Press(hud.fuelVideoButton);  // the video pays later; a request while it plays is ignored
}

bool Autopilot::RunErrand(GameObject& taxi, const DriveHud* hud, DriveCommand* command) {
  GamePlayScript* drive = GamePlayScript::_instance;
  Errand& e = *errand_;
  if (!drive || !hud || !e.station) return false;
  const bool done = e.fuel ? FuelLevel() >= kFullTank : drive->CarDamageValue <= 0.0f;
  if (done) {
    if (e.paid) ++(e.fuel ? refuels_ : repairs_);
    if (!e.paid) errandRetryAt_ = clock_ + kErrandRetryAfter;
    return false;
  }
  if (clock_ - e.since > kErrandFor) {
    errandRetryAt_ = clock_ + kErrandRetryAfter;
    return false;
  }
  // Nothing to do here after all (the full-tank or no-repair notice).
  if (Shown(drive->FullFuelPanel) || Shown(drive->CarUptoDatePanel)) {
    Press(e.fuel ? hud->fullFuelCloseButton : hud->upToDateCloseButton);
    errandRetryAt_ = clock_ + kErrandRetryAfter;
    return false;
  }
  const Ref<GameObject>& panel = e.fuel ? drive->FuelPanel : drive->DemagePanel;
  if (Shown(drive->StorePanel)) {
    // Too few coins: the store opened instead; the video it is, then.
    Press(hud->storeCloseButton);
    Press(e.fuel ? hud->fuelVideoButton : hud->repairVideoButton);
  } else if (Shown(panel)) {
    if (e.panelSince < 0.0) e.panelSince = clock_;
    if (!e.paid && clock_ - e.panelSince > kReadPanelFor) {
      e.paid = true;
      const int price =
          e.fuel ? GamePlayScript::RefuelPrice(FuelLevel()) : GamePlayScript::RepairPrice(drive->CarDamageValue);
      if (Coins() >= price)
        Press(e.fuel ? hud->fuelOnCoinsButton : hud->repairOnCoinsButton);
      else
        Press(e.fuel ? hud->fuelVideoButton : hud->repairVideoButton);
    }
    *command = driver_->Hold();
    return true;
  }
  if (e.paid) {
    // Paid by video: standing still until it pays.
    *command = driver_->Hold();
    return true;
  }
  const PickUp stop = StopAt(*e.station);
  *command = driver_->DriveTo(taxi, stop.at, stop.heading, clock_);
  if (driver_->arrived()) {
    // Standing in the volume and no panel: it was entered before the errand began. Out and in.
    if (e.panelSince < 0.0) e.panelSince = clock_;
    if (clock_ - e.panelSince > kPanelWaitFor) {
      e.panelSince = -1.0;
      driver_->TryAnotherWay(clock_);
    }
  } else if (!Shown(panel)) {
    e.panelSince = -1.0;
  }
  return true;
}

void Autopilot::Fail(std::string reason) {
  failure_ = std::move(reason);
  finished_ = true;
  ReleaseInput();
}

bool Autopilot::NoNearer(Vec3 at, Vec3 goal) {
  const float d = glm::length(Vec2(goal.x - at.x, goal.z - at.z));
  if (glm::length(goal - progressGoal_) > kProgressDistance || d < nearest_ - kProgressDistance) {
    progressGoal_ = goal;
    nearest_ = d;
    progressSince_ = clock_;
  }
  if (clock_ - progressSince_ <= kNoProgressFor) return false;
  progressSince_ = clock_;
  nearest_ = d;
  return true;
}

void Autopilot::ReleaseInput() {
  if (Input* input = engine_.Get<Input>()) input->ClearVirtualInput();
}

void Autopilot::Tick() {
  const Time& time = engine_.time();
  // While the game stands still (a failed level stops time) real frames still count.
  clock_ += time.timeScale > 0.0f ? time.deltaTime : time.unscaledDeltaTime;
  if (finished_) return;
  Input* input = engine_.Get<Input>();
  if (!input) return;
  if (options_.handOver && input->anyKeyDown()) {
    handedOver_ = true;
    finished_ = true;
    ReleaseInput();
    return;
  }
  if (clock_ - tripStart_ > options_.tripTimeLimit) {
    Fail("trip " + std::to_string(tripsCompleted() + 1) + " did not complete within " +
         std::to_string(static_cast<int>(options_.tripTimeLimit)) + " s of game time");
    return;
  }

  DriveCommand command = driver_->Hold();
  auto apply = [&] {
    input->SetVirtualAxis("Vertical", command.vertical);
    input->SetVirtualAxis("Horizontal", command.horizontal);
    input->SetVirtualButton("Brake", command.brake);
  };
  GamePlayScript* drive = GamePlayScript::_instance;
  if (!drive) {
    driver_->Forget();
    // The front end's screens on the way to a drive; their time is no trip's.
    if (menus_->Tick(clock_)) tripStart_ = clock_;
    if (!menus_->failure().empty()) return Fail(menus_->failure());
    return apply();
  }
  const auto* handles = drive->gameObject().GetComponent<DriveHudHandles>();
  const DriveHud* hud = handles ? &handles->hud : nullptr;

  const LevelRun* level = drive->levelRun.get();
  if (level && !level->mission() && !level->drivingTest()) level = nullptr;
  if (level && LevelOver(*level)) return;

  // The result screen: the trip is done; then Continue, or now and then Restart.
  if (Shown(drive->levelcompleteScreen)) {
    if (!onResult_) {
      onResult_ = true;
      pressed_ = false;
      screenSince_ = clock_;
      tripSeconds_.push_back(clock_ - tripStart_);
      driver_->Forget();
      if (options_.trips > 0 && tripsCompleted() >= options_.trips) {
        finished_ = true;
        ReleaseInput();
        return;
      }
    }
    if (!pressed_ && clock_ - screenSince_ > kReadScreenFor && hud) {
      const bool restart = options_.restartEvery > 0 && tripsCompleted() % options_.restartEvery == 0;
      Button* restartButton = restart ? OnScreen(hud->restartButtons, drive->levelcompleteScreen) : nullptr;
      pressed_ = true;
      tripStart_ = clock_;
      if (restartButton)
        restartButton->Press();
      else
        Press(hud->continueButton);
    }
    return apply();
  }
  onResult_ = false;

  // A failed level: play it again.
  if (Shown(drive->levelfailScreen)) {
    if (screenSince_ < 0.0) screenSince_ = clock_;
    if (clock_ - screenSince_ > kReadScreenFor && hud) {
      screenSince_ = clock_ + 100.0;  // once per screen
      if (Button* b = OnScreen(hud->restartButtons, drive->levelfailScreen)) b->Press();
    }
    driver_->Forget();
    return apply();
  }

  // Panels that wait for the player: the passenger's, and the ones this driver has no use for.
  if (Shown(drive->ClientPanel)) {
    if (screenSince_ < 0.0) screenSince_ = clock_;
    if (clock_ - screenSince_ > kReadPanelFor && hud) {
      screenSince_ = -1.0;
      Press(hud->clientPanelOkButton);
    }
    return apply();
  }
  // A level's objective: read, then OK.
  if (Shown(drive->objectiveScreen)) {
    if (screenSince_ < 0.0) screenSince_ = clock_;
    if (clock_ - screenSince_ > kReadScreenFor && hud) {
      screenSince_ = -1.0;
      Press(hud->objectiveOkButton);
    }
    return apply();
  }
  screenSince_ = -1.0;
  if (hud) {
    if (Shown(drive->VipCarPanel)) {
      if (GameObject* vip = GamePlayScript::_currentCustomer.get().get()) skipped_.push_back(vip);
      Press(hud->vipCloseButton);
    }
    if (Shown(drive->FuelPanel) && FuelLevel() <= 0.0f) {
      BuyFuel(*hud);
      return apply();
    }
    // The station panels are the errand's; passing through a station on the way, they are closed.
    if (!errand_) {
      if (Shown(drive->FuelPanel)) Press(hud->fuelCloseButton);
      if (Shown(drive->FullFuelPanel)) Press(hud->fullFuelCloseButton);
      if (Shown(drive->DemagePanel)) Press(hud->repairCloseButton);
      if (Shown(drive->CarUptoDatePanel)) Press(hud->upToDateCloseButton);
      if (Shown(drive->StorePanel)) Press(hud->storeCloseButton);
    }
  }

  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  if (!taxi || !taxi->activeInHierarchy()) return apply();

  // A level's clock leaves no time for errands.
  if (level && !PlayerTriggerHandler::pickCustomer) {
    command = PlayLevel(*taxi, *level);
    return apply();
  }

  // Between trips, no one aboard: fuel and repairs come first.
  if (!level && !PlayerTriggerHandler::pickCustomer) {
    if (!errand_ && clock_ >= errandRetryAt_) {
      errand_ = ErrandDue(*taxi);
      if (errand_) {
        passenger_.Reset();
        roamGoal_.reset();
        driver_->Forget();
      }
    }
    if (errand_) {
      if (RunErrand(*taxi, hud, &command)) return apply();
      // The visit is no part of the trip's time.
      tripStart_ += clock_ - errand_->since;
      errand_.reset();
      driver_->Forget();
      progressSince_ = clock_;
    }
  }

  // Getting no nearer for long (a corner it cannot take, a jam that does not clear): another way.
  const Vec3 at = taxi->transform().position();
  auto noNearer = [&](Vec3 goal) { return NoNearer(at, goal); };

  if (PlayerTriggerHandler::pickCustomer) {
    // Aboard (or walking to the door): to the marker once it stands, else stay still.
    passenger_.Reset();
    GameObject* target = SpawnHandler::TargetTrans.get().get();
    if (target && target->activeInHierarchy()) {
      if (noNearer(target->transform().position())) driver_->TryAnotherWay(clock_);
      command = driver_->DriveTo(*taxi, target->transform().position(), target->transform().forward(), clock_);
    } else {
      progressSince_ = clock_;
    }
    return apply();
  }

  // The nearest waiting passenger (the one chosen stays chosen while they wait). Someone still on
  // the drive's list may have stopped waiting: a VIP turned away from an ordinary taxi walks off.
  auto waiting = [&](const Ref<GameObject>& p) {
    const CustomerData* calling = p ? p->GetComponent<CustomerData>() : nullptr;
    return calling && calling->SeePlayer && p->activeInHierarchy() &&
           std::find(skipped_.begin(), skipped_.end(), p) == skipped_.end() &&
           std::find(drive->customersList.begin(), drive->customersList.end(), p) != drive->customersList.end();
  };
  // A passenger given up on may be tried again later.
  if (!skipped_.empty() && clock_ - skippedAt_ > kSkipFor) skipped_.clear();
  if (!waiting(passenger_)) {
    passenger_.Reset();
    float best = 1e9f;
    for (const Ref<GameObject>& p : drive->customersList) {
      if (!waiting(p)) continue;
      const float d = glm::length(p->transform().position() - taxi->transform().position());
      if (d < best) {
        best = d;
        passenger_ = p;
      }
    }
    chosenAt_ = clock_;
    stoppedAt_ = -1.0;
    if (passenger_) driver_->Forget();
  }
  if (!passenger_) {
    // No one waits: drive on through the town, where passengers appear in the zones passed.
    if (!roamGoal_ || driver_->arrived() || driver_->lost() || noNearer(*roamGoal_)) {
      roamGoal_ = driver_->FarPlace(*taxi, ++roamCount_);
      driver_->Forget();
    }
    if (roamGoal_) command = driver_->DriveTo(*taxi, *roamGoal_, Vec3(0.0f), clock_);
    return apply();
  }
  roamGoal_.reset();
  const PickUp pick = PickUpFor(*passenger_);
  const bool noProgress = noNearer(pick.at);
  command = driver_->DriveTo(*taxi, pick.at, pick.heading, clock_);
  // Stopped beside them, or no way there: someone else.
  if (driver_->arrived()) {
    if (stoppedAt_ < 0.0) stoppedAt_ = clock_;
    progressSince_ = clock_;
  } else {
    stoppedAt_ = -1.0;
  }
  const bool gaveUp = (stoppedAt_ >= 0.0 && clock_ - stoppedAt_ > kBoardWithin) ||
                      (driver_->lost() && clock_ - chosenAt_ > kLostFor) || noProgress;
  if (gaveUp) {
    skipped_.push_back(passenger_);
    skippedAt_ = clock_;
    passenger_.Reset();
  }
  apply();
}

}  // namespace ks::autopilot
