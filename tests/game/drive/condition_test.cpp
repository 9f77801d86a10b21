// The taxi's wear: the gauges, the service and gas stations, the prices, the rewarded videos
// and the per-vehicle keys that carry damage and fuel from one drive to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/vehicles/vehicle_presets.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/drive/game_play_script.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/timer_script.h"
#include "game/progress/database_manager.h"
#include "game/progress/keys.h"
#include "game/rewards/data_gp.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"
#include "support/game_services.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// At this length Seconds(1.0) runs 51 steps: 1.0 / 0.02 gives 50, and the helper adds one.
constexpr double kFrame = 0.02;

// The gauge's own z angle in (-180, 180].
float ZAngle(const GameObject& gauge) {
  float z = gauge.transform().localEulerAngles().z;
  // The engine may report a small negative turn as a large positive one, so 225 becomes -135 and
  // 320 becomes -40. Exactly 180 stays as it is. Without this step the expected needle angles
  // below would be off by a full circle.
  if (z > 180.0f) z -= 360.0f;
  return z;
}

// A drive controller whose panels, labels and gauges are plain objects, with the progress
// store, the reward dispatcher, the stand-in video player and a city cab published as the
// player's taxi. Nothing is woken until Start() so each test can seed the store first.
class ConditionTest : public ::testing::Test {
 protected:
  // The initializer for prefs takes the engine, so engine must stay declared above prefs: members
  // are built in declaration order.
  ConditionTest() : prefs(test::InstallPrefs(engine)) { InstallPhysics(engine); }

  // Writes mode, coins and vehicle last, so a test that seeded those three keys itself would have
  // them replaced. Wear keys and First23 are left alone and must be seeded before this call,
  // because the stored condition is read while the scene starts. The default arguments give
  // vehicle 2 and 100 coins.
  void Start(int vehicle = 2, int coins = 100) {
    prefs.SetInt(keys::Mode, 1);
    prefs.SetInt(keys::Coins, coins);
    prefs.SetInt(keys::CurrentVehicle, vehicle);
    {
      // The scope stays open until the panels, labels and gauges are assigned. Those references
      // are filled in after AddComponent, so a controller woken earlier would find them empty.
      Engine::ConstructionScope scope(engine);
      engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
      engine.CreateObject("Data_GP").AddComponent<Data_GP>();
      engine.CreateObject("RewardedAdsController").AddComponent<RewardedAdsController>();
      const vehicle::VehicleTuning tuning = VehiclePreset("city_cab", engine.log());
      taxi = &vehicle::BuildVehicle(engine, tuning, Vec3(0.0f, vehicle::RestHeight(tuning), 0.0f));
      // A kinematic body is not pushed by gravity or contacts, so the cab stays at its rest height
      // while the tests step the engine to burn fuel or play a video.
      taxi->GetComponent<Rigidbody>()->SetKinematic(true);
      car = taxi->GetComponent<vehicle::VehicleController>();
      // The drive controller reaches the taxi through this static reference, which is why clearing
      // it in the last test cuts the controller off from the vehicle. It is shared by the whole
      // process, so Start() points it at the current test's car again.
      SpawnHandler::_carcontroller = Ref<vehicle::VehicleController>(car);
      SpawnHandler::Selected_Taxi = Ref<GameObject>(taxi);

      root = &engine.CreateObject("GamePlay");
      drive = &root->AddComponent<GamePlayScript>();
      root->AddComponent<TimerScript>();
      drive->FuelPanel = &Panel("FuelPanel");
      drive->FullFuelPanel = &Panel("FullFuelPanel");
      drive->DemagePanel = &Panel("DemagePanel");
      drive->CarUptoDatePanel = &Panel("CarUptoDatePanel");
      drive->StorePanel = &Panel("StorePanel");
      drive->fuelPrice = &engine.CreateObject("fuelPrice").AddComponent<Text>();
      drive->repairPrice = &engine.CreateObject("repairPrice").AddComponent<Text>();
      drive->fuelNeedle = &engine.CreateObject("fuelNeedle");
      drive->DamageArrow = &engine.CreateObject("DamageArrow");
    }
    // One step is run before the test body continues, so the idling engine has already burnt a
    // trace of fuel. Checks made right after Start() therefore need a tolerance, while those made
    // right after SetLevel can be exact.
    engine.Step(kFrame);
  }

  GameObject& Panel(const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    // Panels begin closed, so a panel found open was opened by the drive code or by the test
    // itself.
    o.SetActive(false);
    return o;
  }
  bool Shown(const Ref<GameObject>& panel) const { return panel->activeSelf(); }
  // Reads the live count in the database object, not the stored preference. The refuel test
  // compares both, to prove that a purchase is also written through.
  int Coins() const { return DatabaseManager::instance.get()->GetCoins(); }
  float Fuel() const { return car->fuelTank.level(); }
  // The division is cut to a whole number and one frame is added, so the run covers at least the
  // time asked for and a wait for a video does not stop a frame short.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s / kFrame) + 1, kFrame); }

  Engine engine;
  Preferences& prefs;
  GameObject* taxi = nullptr;
  vehicle::VehicleController* car = nullptr;
  GameObject* root = nullptr;
  GamePlayScript* drive = nullptr;
};

// First23 is not set here, which marks the first drive: the seeded 0.7 damage and 0.2 fuel are
// ignored, and a full tank is written back over the stored fuel.
TEST_F(ConditionTest, FirstDriveStartsIntactWithAFullTank) {
  prefs.SetFloat(keys::CarDemageValue(2), 0.7f);  // left over from before the first drive
  prefs.SetFloat(keys::FuelValue(2), 0.2f);
  Start(2);
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 0.0f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::FuelValue(2)), 1.0f);
  EXPECT_NEAR(Fuel(), 1.0f, 1e-4f);  // less what the idling engine burnt in the first step
  // A full tank turns the needle by 135 degrees, and the other levels scale with it: 0.5 gives
  // 67.5 and 0.25 gives 33.75. The rotation fields hold the positive figure, the transform the
  // negative one.
  EXPECT_NEAR(ZAngle(*drive->fuelNeedle), -135.0f, 0.01f);
  EXPECT_NEAR(ZAngle(*drive->DamageArrow), 0.0f, 1e-3f);
  EXPECT_FALSE(Shown(drive->FuelPanel));
}

TEST_F(ConditionTest, LaterDrivesLoadTheStoredWearAndTurnTheGaugesInTheirOwnPlane) {
  prefs.SetInt(keys::First23, 1);
  prefs.SetFloat(keys::CarDemageValue(2), 0.4f);
  prefs.SetFloat(keys::FuelValue(2), 0.5f);
  Start(2);
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 0.4f);
  // Damage is scaled by 100 degrees, so 0.4 becomes 40 in the field and -40 on the arrow.
  EXPECT_FLOAT_EQ(drive->DamageArrowRotation, 40.0f);
  EXPECT_NEAR(ZAngle(*drive->DamageArrow), -40.0f, 1e-3f);
  EXPECT_NEAR(Fuel(), 0.5f, 1e-4f);  // the idling engine burns a little from the first step
  EXPECT_NEAR(ZAngle(*drive->fuelNeedle), -67.5f, 0.05f);

  // A tilted gauge keeps its tilt.
  drive->fuelNeedle->transform().SetLocalEulerAngles(Vec3(10.0f, 20.0f, 0.0f));
  // The display is refreshed by a direct call with no engine step in between, so no fuel burns and
  // the needle can be checked to a thousandth of a degree.
  car->fuelTank.SetLevel(0.25f);
  drive->UpdateFuelDisplay();
  const Vec3 needle = drive->fuelNeedle->transform().localEulerAngles();
  EXPECT_NEAR(needle.x, 10.0f, 1e-3f);
  EXPECT_NEAR(needle.y, 20.0f, 1e-3f);
  EXPECT_NEAR(ZAngle(*drive->fuelNeedle), -33.75f, 1e-3f);
  EXPECT_FLOAT_EQ(drive->fuelNeedleRotation, 33.75f);
}

// The refuel figures fit 20 coins for the missing share of the tank plus 1, with the fraction
// dropped: at 0.98 that is 0.4 + 1 = 1.4, so 1. The cases 0.05 and 0.35 land on the whole numbers
// 20 and 14, where a tiny rounding error downwards would cost a coin. Repair is 20 for the damaged
// values tested.
TEST_F(ConditionTest, PricesCutOffTheFraction) {
  struct Case {
    float value;
    int refuel, repair;
  };
  const std::vector<Case> cases = {
      {0.0f, 21, 21}, {0.05f, 20, 20}, {0.35f, 14, 20}, {0.5f, 11, 20}, {0.98f, 1, 20}, {1.0f, 1, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GamePlayScript::RefuelPrice(c.value), c.refuel) << "fuel " << c.value;
    EXPECT_EQ(GamePlayScript::RepairPrice(c.value), c.repair) << "damage " << c.value;
  }
}

TEST_F(ConditionTest, HalfATankIsOfferedForElevenCoinsAndFilledForThem) {
  Start(2, 30);
  car->fuelTank.SetLevel(0.5f);
  drive->CheckFuleStatus();
  EXPECT_TRUE(Shown(drive->FuelPanel));
  EXPECT_FALSE(Shown(drive->FullFuelPanel));
  EXPECT_EQ(drive->fuelPrice->text, "-11");

  // The purchase takes effect inside the call: 30 - 11 leaves 19 coins, the tank reads exactly
  // full and the offer closes without an engine step.
  drive->FuelFillOnCoins();
  EXPECT_EQ(Coins(), 19);
  EXPECT_EQ(prefs.GetInt(keys::Coins), 19);
  EXPECT_FLOAT_EQ(Fuel(), 1.0f);
  EXPECT_FALSE(Shown(drive->FuelPanel));
  EXPECT_FALSE(Shown(drive->StorePanel));

  drive->HideFuelPanel();  // leaving the station
  EXPECT_FALSE(Shown(drive->FuelPanel));
}

TEST_F(ConditionTest, TooFewCoinsForFuelOpenTheStoreAndChargeNothing) {
  // Half a tank costs 11, so 10 coins is one short. The store then opens on top of the offer,
  // which stays up, and neither coins nor fuel change.
  Start(2, 10);
  car->fuelTank.SetLevel(0.5f);
  drive->CheckFuleStatus();
  drive->FuelFillOnCoins();
  EXPECT_TRUE(Shown(drive->StorePanel));
  EXPECT_TRUE(Shown(drive->FuelPanel));
  EXPECT_EQ(Coins(), 10);
  EXPECT_FLOAT_EQ(Fuel(), 0.5f);
}

TEST_F(ConditionTest, ANearlyFullTankGetsTheFullTankPanelAndNoOffer) {
  Start();
  // The limit lies above 0.985 and no higher than 0.99. The marker text shows that the price label
  // is not even written when no offer is made.
  for (float fuel : {0.99f, 0.995f, 1.0f}) {
    drive->FullFuelPanel->SetActive(false);
    drive->fuelPrice->text = "untouched";
    car->fuelTank.SetLevel(fuel);
    drive->CheckFuleStatus();
    EXPECT_TRUE(Shown(drive->FullFuelPanel)) << fuel;
    EXPECT_FALSE(Shown(drive->FuelPanel)) << fuel;
    EXPECT_EQ(drive->fuelPrice->text, "untouched") << fuel;
  }
  car->fuelTank.SetLevel(0.985f);
  drive->FullFuelPanel->SetActive(false);
  drive->CheckFuleStatus();
  EXPECT_FALSE(Shown(drive->FullFuelPanel));
  EXPECT_TRUE(Shown(drive->FuelPanel));
  EXPECT_EQ(drive->fuelPrice->text, "-1");
}

TEST_F(ConditionTest, ADamagedTaxiIsOfferedARepairForTwentyAndNineteenCoinsOpenTheStore) {
  prefs.SetInt(keys::First23, 1);
  prefs.SetFloat(keys::CarDemageValue(2), 0.35f);
  // 19 coins is one short of the price of 20. After the single coin added below, the repair goes
  // through and leaves 0, so having exactly the price is enough.
  Start(2, 19);
  drive->CheckRepairStatus();
  EXPECT_TRUE(Shown(drive->DemagePanel));
  EXPECT_FALSE(Shown(drive->CarUptoDatePanel));
  EXPECT_EQ(drive->repairPrice->text, "-20");

  drive->RepairCarOnCoins();
  EXPECT_TRUE(Shown(drive->StorePanel));
  EXPECT_TRUE(Shown(drive->DemagePanel));
  EXPECT_EQ(Coins(), 19);
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 0.35f);

  DatabaseManager::instance.get()->AddCoins(1);
  drive->RepairCarOnCoins();
  EXPECT_EQ(Coins(), 0);
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 0.0f);
  EXPECT_FALSE(Shown(drive->DemagePanel));
  EXPECT_NEAR(ZAngle(*drive->DamageArrow), 0.0f, 1e-3f);
}

// Coins spent at the station or won are on disk at once, not a commit later: a crash cannot undo
// a purchase or a prize the player saw.
TEST_F(ConditionTest, PurchasesAreCommittedAtOnce) {
  test::TempDir dir;
  prefs.store().Open(dir / "prefs.db");
  prefs.SetInt(keys::First23, 1);
  prefs.SetFloat(keys::CarDemageValue(2), 0.35f);
  Start(2, 60);
  ASSERT_TRUE(prefs.Save());
  auto onDisk = [&] {
    PrefsStore reader(engine.log());
    reader.Open(dir / "prefs.db");
    return reader.GetInt(keys::Coins);
  };
  car->fuelTank.SetLevel(0.5f);
  drive->CheckFuleStatus();
  drive->FuelFillOnCoins();
  EXPECT_EQ(onDisk(), 49);
  drive->CheckRepairStatus();
  drive->RepairCarOnCoins();
  EXPECT_EQ(onDisk(), 29);
  // So is a prize: the doubled fare of a watched video.
  GamePlayScript::TotalFair = 10;
  drive->DoubleReward();
  EXPECT_EQ(onDisk(), 49);
}

TEST_F(ConditionTest, AnIntactTaxiNeedsNoRepair) {
  Start();
  drive->CheckRepairStatus();
  EXPECT_TRUE(Shown(drive->CarUptoDatePanel));
  EXPECT_FALSE(Shown(drive->DemagePanel));
  EXPECT_EQ(drive->repairPrice->text, "");
}

TEST_F(ConditionTest, TwentyCrashesWreckTheTaxiAndOpenTheRepairOffer) {
  Start();
  // A crash adds 0.05 damage, which is 5 degrees on the arrow, so the twentieth reaches 1.0 and
  // 100 degrees. The check at the top of the loop proves the offer does not open earlier, and the
  // extra crash after the loop proves that damage and arrow stop at their limits.
  for (int crash = 1; crash <= 20; ++crash) {
    EXPECT_FALSE(Shown(drive->DemagePanel)) << "before crash " << crash;
    drive->DamageOnCrash();
    EXPECT_NEAR(ZAngle(*drive->DamageArrow), -5.0f * static_cast<float>(crash), 1e-3f) << crash;
  }
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 1.0f);
  EXPECT_TRUE(Shown(drive->DemagePanel));
  drive->DamageOnCrash();
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 1.0f);
  EXPECT_FLOAT_EQ(drive->DamageArrowRotation, 100.0f);
}

TEST_F(ConditionTest, ClosingAnOfferDependsOnHowBadThingsAre) {
  Start();
  struct Case {
    float damage;
    bool store, repairPanelStays;
  };
  // Both panels are reset on each pass, since a store opened by the wrecked case would otherwise
  // still be showing in the next one. A wreck opens the store and keeps the offer, half damage
  // keeps the offer alone, and an intact car closes it.
  for (const Case& c : std::vector<Case>{{1.0f, true, true}, {0.5f, false, true}, {0.0f, false, false}}) {
    drive->StorePanel->SetActive(false);
    drive->DemagePanel->SetActive(true);
    drive->CarDamageValue = c.damage;
    drive->CrossClickedRepairDialouge();
    EXPECT_EQ(Shown(drive->StorePanel), c.store) << "damage " << c.damage;
    EXPECT_EQ(Shown(drive->DemagePanel), c.repairPanelStays) << "damage " << c.damage;
  }
  struct FuelCase {
    float fuel;
    bool store, fuelPanelStays;
  };
  // An empty tank behaves like a wreck, but with 0.3 left the fuel offer closes, unlike the repair
  // offer at partial damage.
  for (const FuelCase& c : std::vector<FuelCase>{{0.0f, true, true}, {0.3f, false, false}}) {
    drive->StorePanel->SetActive(false);
    drive->FuelPanel->SetActive(true);
    car->fuelTank.SetLevel(c.fuel);
    drive->CrossClickedFuelDialouge();
    EXPECT_EQ(Shown(drive->StorePanel), c.store) << "fuel " << c.fuel;
    EXPECT_EQ(Shown(drive->FuelPanel), c.fuelPanelStays) << "fuel " << c.fuel;
  }
}

TEST_F(ConditionTest, RunningDryKeepsTheRefuelOfferUpUntilTheTankIsFilled) {
  Start(2, 50);
  car->StartEngine();
  // So little fuel is left that it runs out well within the second that follows, which lets the
  // test see the engine stop by itself and the offer open without a visit to a station.
  car->fuelTank.SetLevel(1e-6f);
  Seconds(1.0);
  ASSERT_FLOAT_EQ(Fuel(), 0.0f);
  EXPECT_FALSE(car->engineRunning());
  EXPECT_TRUE(Shown(drive->FuelPanel));
  EXPECT_NEAR(ZAngle(*drive->fuelNeedle), 0.0f, 1e-3f);

  // Closing or leaving does not get rid of it while the tank is dry.
  drive->CrossClickedFuelDialouge();
  EXPECT_TRUE(Shown(drive->StorePanel));
  drive->StorePanel->SetActive(false);
  // Hiding the panel is followed by a single step, so the controller has to bring the offer back
  // within one frame while the tank is dry.
  drive->HideFuelPanel();
  engine.Step(kFrame);
  EXPECT_TRUE(Shown(drive->FuelPanel));
  Seconds(2.0);
  EXPECT_TRUE(Shown(drive->FuelPanel));
  EXPECT_FLOAT_EQ(Fuel(), 0.0f);

  drive->FuelFillOnCoins();
  // An empty tank costs the full 21, so 50 becomes 29.
  EXPECT_EQ(Coins(), 29);
  Seconds(1.0);
  EXPECT_FALSE(Shown(drive->FuelPanel));
  EXPECT_GT(Fuel(), 0.99f);
}

TEST_F(ConditionTest, VideosRepairAndRefuelOnALaterFrameEvenWithoutCoins) {
  prefs.SetInt(keys::First23, 1);
  prefs.SetFloat(keys::CarDemageValue(2), 1.0f);
  prefs.SetFloat(keys::FuelValue(2), 0.0f);
  Start(2, 0);
  // No station check was made: the first engine step found the stored tank empty and opened the
  // offer by itself.
  ASSERT_TRUE(Shown(drive->FuelPanel));
  drive->FuelFillOnCoins();
  EXPECT_TRUE(Shown(drive->StorePanel));

  drive->WatchVideoToFillFuelCar();
  // The request type tells the reward dispatcher what to pay out: 4 stands for fuel and 3 for
  // repair. These are the same numbers the handler test below looks up.
  EXPECT_EQ(Data_GP::AdType.get(), 4);
  EXPECT_FLOAT_EQ(Fuel(), 0.0f);  // never inside the request
  EXPECT_TRUE(Shown(drive->FuelPanel));
  Seconds(RewardedAdsController::kVideoSeconds + 0.5);
  EXPECT_GT(Fuel(), 0.99f);
  EXPECT_FALSE(Shown(drive->FuelPanel));
  EXPECT_EQ(Coins(), 0);

  drive->CheckRepairStatus();
  ASSERT_TRUE(Shown(drive->DemagePanel));
  drive->WatchVideoToRepairCar();
  EXPECT_EQ(Data_GP::AdType.get(), 3);
  // One step into the video the damage must still be there. The repair arrives only after the full
  // video length has passed.
  engine.Step(kFrame);
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 1.0f);
  Seconds(RewardedAdsController::kVideoSeconds + 0.5);
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 0.0f);
  EXPECT_FALSE(Shown(drive->DemagePanel));
  EXPECT_NEAR(ZAngle(*drive->DamageArrow), 0.0f, 1e-3f);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(ConditionTest, AVideoThatDoesNotPayLeavesTheOfferAsItWas) {
  Start(2, 0);
  car->fuelTank.SetLevel(0.4f);
  drive->CheckFuleStatus();
  drive->WatchVideoToFillFuelCar();
  // Hiding the player skips the video unwatched.
  RewardedAdsController::Instance.get()->gameObject().SetActive(false);
  Seconds(RewardedAdsController::kVideoSeconds + 0.5);
  EXPECT_TRUE(Shown(drive->FuelPanel));
  // The upper bound tells an unpaid video from a paid one, which would have filled the tank, and
  // still allows the level to sink below 0.4 as fuel burns.
  EXPECT_LT(Fuel(), 0.41f);
}

TEST_F(ConditionTest, AGoneControllerTakesNoMoreVideoRewards) {
  Start();
  EXPECT_TRUE(Data_GP::HasRewardHandler(3));
  EXPECT_TRUE(Data_GP::HasRewardHandler(4));
  // The handlers belong to the controller on this object. If they stayed registered, a later
  // reward would call into a component that is gone, so its removal must also take them out.
  engine.Destroy(*root);
  engine.Step(kFrame);
  EXPECT_FALSE(Data_GP::HasRewardHandler(3));
  EXPECT_FALSE(Data_GP::HasRewardHandler(4));
}

TEST_F(ConditionTest, EachVehicleKeepsItsOwnWearAcrossDrives) {
  prefs.SetInt(keys::First23, 1);
  Start(2);
  drive->CarDamageValue = 0.3f;
  // Writing the damage field does not turn the arrow, so the gauge is refreshed by hand.
  drive->SetDamageArrow();
  car->fuelTank.SetLevel(0.6f);
  // Hiding the controller is what saves the wear, under the keys of the current vehicle. No step
  // runs after SetLevel, so the stored 0.6 is exact.
  root->SetActive(false);  // the drive ends: the controller is hidden
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::CarDemageValue(2)), 0.3f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::FuelValue(2)), 0.6f);

  // The next drive is in vehicle 5, which has never been driven.
  DatabaseManager::instance.get()->currentVehicle = 5;
  // The tank is nearly emptied first, so the full reading afterwards must come from LoadCondition.
  // A vehicle with no stored keys counts as intact and full even though First23 is set.
  car->fuelTank.SetLevel(0.1f);
  drive->LoadCondition();
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 0.0f);
  EXPECT_FLOAT_EQ(Fuel(), 1.0f);
  drive->CarDamageValue = 0.8f;
  car->fuelTank.SetLevel(0.2f);
  drive->SaveCondition();

  DatabaseManager::instance.get()->currentVehicle = 2;
  drive->LoadCondition();
  EXPECT_FLOAT_EQ(drive->CarDamageValue, 0.3f);
  EXPECT_FLOAT_EQ(Fuel(), 0.6f);
  EXPECT_NEAR(ZAngle(*drive->DamageArrow), -30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::CarDemageValue(5)), 0.8f);
  EXPECT_FLOAT_EQ(prefs.GetFloat(keys::FuelValue(5)), 0.2f);
}

TEST_F(ConditionTest, MissingGaugesAndPanelsAreReportedOnceAndNothingBreaks) {
  Start();
  drive->fuelNeedle = nullptr;
  drive->FuelPanel = nullptr;
  drive->StorePanel = nullptr;
  // An empty tank makes the running frames reach for the missing fuel panel, and both clicks below
  // reach for the missing store. The count of 1 shows that repeated use does not fill the log.
  car->fuelTank.SetLevel(0.0f);
  Seconds(1.0);
  drive->CrossClickedFuelDialouge();
  drive->CrossClickedFuelDialouge();
  EXPECT_EQ(engine.log().Count("GamePlayScript: no fuelNeedle set"), 1);
  EXPECT_EQ(engine.log().Count("GamePlayScript: no FuelPanel set"), 1);
  EXPECT_EQ(engine.log().Count("GamePlayScript: no StorePanel set"), 1);

  // With an empty reference the frame update, the station check and the video refill must all cope
  // without a car, and together they leave a single message.
  SpawnHandler::_carcontroller = Ref<vehicle::VehicleController>();
  Seconds(1.0);
  drive->CheckFuleStatus();
  drive->FillFuelOnVideo();
  EXPECT_EQ(engine.log().Count("GamePlayScript: no taxi vehicle controller set"), 1);
}

}  // namespace
}  // namespace ks
