// The taxi's wear between drives: damage from crashes and the fuel the engine burns, their
// gauges, and the service and gas stations that restore them for coins or a rewarded video.
#include <algorithm>
#include <string>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/drive/game_play_script.h"
#include "game/drive/rules/condition_prices.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "game/rewards/data_gp.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

constexpr int kRepairReward = 3;
constexpr int kRefuelReward = 4;
constexpr float kNeedleDegreesFull = 135.0f;
constexpr float kArrowDegreesFull = 100.0f;

// The gauges turn in their own plane only, so whatever tilt the layout gave them stays.
void TurnGauge(GameObject& gauge, float z) {
  Vec3 angles = gauge.transform().localEulerAngles();
  angles.z = z;
  gauge.transform().SetLocalEulerAngles(angles);
}

// Null while no controller is set, so each caller tests the result before touching the tank.
vehicle::VehicleController* Taxi() { return SpawnHandler::_carcontroller.get().get(); }

// The vehicle whose wear is loaded and saved: the one the player drives.
int CurrentVehicle() {
  DatabaseManager* db = DatabaseManager::instance;
  // Without a progress store both loading and saving fall back to vehicle 0 and so use the same
  // keys.
  return db ? db->currentVehicle : 0;
}

std::string PriceLabel(int price) { return "-" + std::to_string(price); }

}  // namespace

// Returns true when the thing is absent, so callers can use it as a guard. Each name is remembered
// after its first warning; the fuel gauge asks every frame and would otherwise fill the log.
bool GamePlayScript::Missing(bool present, std::string_view what) {
  if (present) return false;
  if (std::find(missingNoted_.begin(), missingNoted_.end(), what) == missingNoted_.end()) {
    missingNoted_.emplace_back(what);
    engine().log().Warning("GamePlayScript: no " + std::string(what) + " set");
  }
  return true;
}

int GamePlayScript::RefuelPrice(float fuel) { return rules::RefuelPrice(fuel); }

int GamePlayScript::RepairPrice(float damage) { return rules::RepairPrice(damage); }

// ---- Drive start and end --------------------------------------------------------------------

void GamePlayScript::LoadCondition() {
  Preferences* prefs = engine().Get<Preferences>();
  if (Missing(prefs != nullptr, "preferences service")) return;
  const int vehicle = CurrentVehicle();
  // A vehicle with nothing stored starts undamaged and, below, with a full tank. Damage is loaded
  // even when the controller is missing; only the fuel depends on it.
  CarDamageValue = prefs->GetFloat(keys::CarDemageValue(vehicle), 0.0f);
  if (vehicle::VehicleController* taxi = Taxi(); !Missing(taxi != nullptr, "taxi vehicle controller"))
    taxi->fuelTank.SetLevel(prefs->GetFloat(keys::FuelValue(vehicle), 1.0f));
  SetDamageArrow();
}

// Writes the same keys LoadCondition reads. Without a controller the stored fuel is left as it
// was, not overwritten with a made-up level.
void GamePlayScript::SaveCondition() {
  Preferences* prefs = engine().Get<Preferences>();
  if (Missing(prefs != nullptr, "preferences service")) return;
  const int vehicle = CurrentVehicle();
  prefs->SetFloat(keys::CarDemageValue(vehicle), CarDamageValue);
  if (vehicle::VehicleController* taxi = Taxi(); !Missing(taxi != nullptr, "taxi vehicle controller"))
    prefs->SetFloat(keys::FuelValue(vehicle), taxi->fuelTank.level());
}

void GamePlayScript::RegisterConditionRewards() {
  // Both callbacks capture this object, so ClearConditionRewards has to run before it goes away;
  // OnDestroy does that, passing the same owner.
  Data_GP::SetRewardHandler(
      kRepairReward, [this] { RepairCompleteOnVideo(); }, this);
  Data_GP::SetRewardHandler(
      kRefuelReward, [this] { FillFuelOnVideo(); }, this);
}

void GamePlayScript::ClearConditionRewards() {
  Data_GP::ClearRewardHandler(kRepairReward, this);
  Data_GP::ClearRewardHandler(kRefuelReward, this);
}

// ---- Gauges ---------------------------------------------------------------------------------

void GamePlayScript::UpdateFuelDisplay() {
  vehicle::VehicleController* taxi = Taxi();
  if (Missing(taxi != nullptr, "taxi vehicle controller")) return;
  const float fuel = taxi->fuelTank.level();
  // Half a tank gives 67.5 degrees, applied to the gauge as -67.5; an empty tank puts the needle
  // at 0.
  fuelNeedleRotation = fuel * kNeedleDegreesFull;
  if (!Missing(fuelNeedle != nullptr, "fuelNeedle")) TurnGauge(*fuelNeedle, -fuelNeedleRotation);
  if (fuel == 0.0f) {
    // The offer stays up for as long as the tank is dry, whatever closed it meanwhile.
    if (!Missing(FuelPanel != nullptr, "FuelPanel")) FuelPanel->SetActive(true);
    taxi->fuelTank.SetLevel(0.0f);
  }
}

void GamePlayScript::SetDamageArrow() {
  // Damage of 0.3 turns the arrow to -30 degrees, full damage to -100.
  DamageArrowRotation = CarDamageValue * kArrowDegreesFull;
  if (!Missing(DamageArrow != nullptr, "DamageArrow")) TurnGauge(*DamageArrow, -DamageArrowRotation);
}

void GamePlayScript::DamageOnCrash() {
  CarDamageValue = rules::DamageAfterCrash(CarDamageValue);
  SetDamageArrow();
  if (rules::WrittenOff(CarDamageValue) && !Missing(DemagePanel != nullptr, "DemagePanel"))
    DemagePanel->SetActive(true);
}

// ---- Service station ------------------------------------------------------------------------

void GamePlayScript::CheckRepairStatus() {
  // An undamaged taxi gets the notice and no offer, so nothing can be bought from this path.
  if (CarDamageValue <= 0.0f) {
    if (!Missing(CarUptoDatePanel != nullptr, "CarUptoDatePanel")) CarUptoDatePanel->SetActive(true);
    return;
  }
  if (!Missing(DemagePanel != nullptr, "DemagePanel")) DemagePanel->SetActive(true);
  if (!Missing(repairPrice != nullptr, "repairPrice")) repairPrice->text = PriceLabel(RepairPrice(CarDamageValue));
}

void GamePlayScript::HideDemagePanel() {
  if (!Missing(DemagePanel != nullptr, "DemagePanel")) DemagePanel->SetActive(false);
}

void GamePlayScript::RepairCarOnCoins() {
  const int price = RepairPrice(CarDamageValue);
  if (!Missing(repairPrice != nullptr, "repairPrice")) repairPrice->text = PriceLabel(price);
  DatabaseManager* db = DatabaseManager::instance;
  if (Missing(db != nullptr, "progress store")) return;
  if (db->GetCoins() < price) {
    if (!Missing(StorePanel != nullptr, "StorePanel")) StorePanel->SetActive(true);
    return;
  }
  db->SubtractCoins(price);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->Save();  // a purchase is committed at once
  HideDemagePanel();
  CarDamageValue = 0.0f;
  if (!Missing(DamageArrow != nullptr, "DamageArrow")) TurnGauge(*DamageArrow, 0.0f);
}

void GamePlayScript::WatchVideoToRepairCar() {
  // Set before the ad is requested, so the reward type is already in place when the ad runs.
  Data_GP::AdType = kRepairReward;
  RewardedAdsController::ShowRewardedAd();
}

// Runs as the callback registered for kRepairReward and gives the same repair as the coin path,
// without touching the balance.
void GamePlayScript::RepairCompleteOnVideo() {
  HideDemagePanel();
  CarDamageValue = 0.0f;
  if (!Missing(DamageArrow != nullptr, "DamageArrow")) TurnGauge(*DamageArrow, 0.0f);
}

void GamePlayScript::CrossClickedRepairDialouge() {
  if (rules::WrittenOff(CarDamageValue)) {
    // A written-off taxi is sent on to the coin store, where the repair can be afforded.
    if (!Missing(StorePanel != nullptr, "StorePanel")) StorePanel->SetActive(true);
  } else if (CarDamageValue <= 0.0f) {
    HideDemagePanel();
  }
}

// ---- Gas station ----------------------------------------------------------------------------

void GamePlayScript::CheckFuleStatus() {
  vehicle::VehicleController* taxi = Taxi();
  if (Missing(taxi != nullptr, "taxi vehicle controller")) return;
  const float fuel = taxi->fuelTank.level();
  if (rules::TankFull(fuel)) {
    if (!Missing(FullFuelPanel != nullptr, "FullFuelPanel")) FullFuelPanel->SetActive(true);
    return;
  }
  if (!Missing(FuelPanel != nullptr, "FuelPanel")) FuelPanel->SetActive(true);
  if (!Missing(fuelPrice != nullptr, "fuelPrice")) fuelPrice->text = PriceLabel(RefuelPrice(fuel));
}

void GamePlayScript::HideFuelPanel() {
  if (!Missing(FuelPanel != nullptr, "FuelPanel")) FuelPanel->SetActive(false);
}

void GamePlayScript::FuelFillOnCoins() {
  vehicle::VehicleController* taxi = Taxi();
  if (Missing(taxi != nullptr, "taxi vehicle controller")) return;
  const int price = RefuelPrice(taxi->fuelTank.level());
  if (!Missing(fuelPrice != nullptr, "fuelPrice")) fuelPrice->text = PriceLabel(price);
  DatabaseManager* db = DatabaseManager::instance;
  if (Missing(db != nullptr, "progress store")) return;
  if (db->GetCoins() < price) {
    if (!Missing(StorePanel != nullptr, "StorePanel")) StorePanel->SetActive(true);
    return;
  }
  db->SubtractCoins(price);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->Save();  // a purchase is committed at once
  HideFuelPanel();
  taxi->fuelTank.SetLevel(1.0f);
}

void GamePlayScript::WatchVideoToFillFuelCar() {
  Data_GP::AdType = kRefuelReward;
  RewardedAdsController::ShowRewardedAd();
}

void GamePlayScript::FillFuelOnVideo() {
  HideFuelPanel();
  if (vehicle::VehicleController* taxi = Taxi(); !Missing(taxi != nullptr, "taxi vehicle controller"))
    taxi->fuelTank.SetLevel(1.0f);
}

void GamePlayScript::CrossClickedFuelDialouge() {
  vehicle::VehicleController* taxi = Taxi();
  if (Missing(taxi != nullptr, "taxi vehicle controller")) return;
  const float fuel = taxi->fuelTank.level();
  // A dry tank leads to the store and leaves FuelPanel open; UpdateFuelDisplay would bring it back
  // on its next run anyway. With some fuel left the player may simply close the offer.
  if (fuel == 0.0f) {
    if (!Missing(StorePanel != nullptr, "StorePanel")) StorePanel->SetActive(true);
  } else if (fuel > 0.0f) {
    HideFuelPanel();
  }
}

}  // namespace ks
