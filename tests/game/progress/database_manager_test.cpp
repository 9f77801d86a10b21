#include "game/progress/database_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "game/progress/new_game_mode.h"
#include "game/progress/prefs_manger.h"
#include "support/game_services.h"

namespace ks {
namespace {

struct ProgressFixture : ::testing::Test {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  int boots = 0;

  void SetUp() override {
    // Creates a manager on every load, so entering Boot again really does produce a second one for
    // the store to deal with.
    e.scenes().Register("Boot", [this](Scene&) {
      ++boots;
      e.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
    });
    e.scenes().Register("Menu", [](Scene&) {});
  }
  // Loads the scene and runs one frame, so the scene's objects exist when it returns.
  void Load(const char* scene) {
    e.scenes().LoadScene(scene);
    e.Step(1.0 / 60);
  }
};

TEST_F(ProgressFixture, FreshInstallStartsFromNothing) {
  Load("Boot");
  DatabaseManager* db = DatabaseManager::instance;
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->GetCoins(), 0);
  EXPECT_EQ(db->currentVehicle, 0);
  EXPECT_EQ(db->PlayerName, "Player");
  EXPECT_EQ(db->GetCurrentMode(), static_cast<int>(NewGameMode::FreeMode));
  // Vehicle 0 reads as locked too, although it is the current vehicle on a fresh install, so code
  // that asks for unlocked vehicles must allow for the first one itself.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(db->GetVehicleUnlocked(i), 0);
  EXPECT_EQ(db->People, "People");
  EXPECT_EQ(db->Psemaphore, "PeopleSemaphore");
}

TEST_F(ProgressFixture, CachedValuesComeFromTheStoreAtCreation) {
  // Written before Boot loads, because the manager reads these keys as it is created; a later
  // write would not reach its cached fields.
  prefs.SetInt(keys::Coins, 750);
  prefs.SetInt(keys::CurrentVehicle, 4);
  prefs.SetString(keys::PlayerNamePrefs, "Ada");
  Load("Boot");
  EXPECT_EQ(DatabaseManager::instance->coins, 750);
  EXPECT_EQ(DatabaseManager::instance->currentVehicle, 4);
  EXPECT_EQ(DatabaseManager::instance->PlayerName, "Ada");
}

TEST_F(ProgressFixture, ReenteringTheFirstSceneKeepsTheOneStoreAndItsBalance) {
  Load("Boot");
  DatabaseManager* first = DatabaseManager::instance;
  first->AddCoins(100);
  // Cache and key now differ on purpose, 100 against 5. Reading 100 at the end shows that neither
  // the scene change nor the duplicate manager loaded the balance again.
  prefs.SetInt(keys::Coins, 5);  // behind the store's back: the cache must not reload
  Load("Menu");
  Load("Boot");
  e.Step(1.0 / 60);  // the duplicate is gone by the end of its first frame
  EXPECT_EQ(boots, 2);
  EXPECT_EQ(DatabaseManager::instance.get(), first);
  EXPECT_EQ(e.FindObjectsOfType<DatabaseManager>().size(), 1u);
  EXPECT_EQ(first->GetCoins(), 100);
}

TEST_F(ProgressFixture, CoinChangesKeepCacheAndKeyEqual) {
  Load("Boot");
  DatabaseManager& db = *DatabaseManager::instance;
  db.AddCoins(300);
  db.SubtractCoins(120);  // a fine, then a fare
  db.AddCoins(225);
  // 300 - 120 + 225 = 405, and the key must agree with the cache at once, without a separate save
  // call.
  EXPECT_EQ(db.GetCoins(), 405);
  EXPECT_EQ(prefs.GetInt(keys::Coins), 405);
  db.SubtractCoins(1000);  // no clamp: callers check first
  EXPECT_EQ(db.GetCoins(), -595);
  EXPECT_EQ(prefs.GetInt(keys::Coins), -595);
}

TEST_F(ProgressFixture, BalanceStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
  prefs.SetInt(keys::Coins, std::numeric_limits<int>::max() - 10);
  Load("Boot");
  // The balance is 10 below the largest int, so adding 100 would pass the end by 90; it stops at
  // the largest value.
  DatabaseManager::instance->AddCoins(100);
  EXPECT_EQ(prefs.GetInt(keys::Coins), std::numeric_limits<int>::max());
  // Taking away the lowest int means adding 2147483648, which does not fit in an int, so the sum
  // cannot be made by negating the argument as an int. The balance is already at the top and stays
  // there.
  DatabaseManager::instance->SubtractCoins(std::numeric_limits<int>::min());
  EXPECT_EQ(DatabaseManager::instance->coins, std::numeric_limits<int>::max());
}

TEST_F(ProgressFixture, OperationsReadAndWriteTheirKeys) {
  Load("Boot");
  DatabaseManager& db = *DatabaseManager::instance;
  db.SetVehicleUnlocked(7);
  db.SetCurrentVehicle(2);
  db.SetLevelsUnlocked(5);
  db.SetCurrentLevel(3);
  db.SetCurrentMode(static_cast<int>(NewGameMode::CareerMode));
  db.SetCurrentEnvironment(1);
  db.SetGenericFloat(keys::FuelValue(7), 0.25f);
  db.SetGenericString(keys::PPAccepted, "Yes");
  // The key names are written out here rather than taken from keys, so a changed spelling fails
  // the test instead of silently cutting players off from their saved values.
  EXPECT_EQ(prefs.GetInt("Vehicle7"), 1);
  EXPECT_EQ(prefs.GetInt("CurrentVehicle"), 2);
  EXPECT_EQ(prefs.GetInt("LevelsUnlocked"), 5);
  EXPECT_EQ(prefs.GetInt("CurrentLevel"), 3);
  EXPECT_EQ(prefs.GetInt("Mode"), 1);
  EXPECT_EQ(prefs.GetInt("Environment"), 1);
  EXPECT_EQ(db.GetCurrentenvironment(), 1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("7FuelValue"), 0.25f);
  EXPECT_EQ(db.GetGenericString("PPAccepted"), "Yes");
  // A key that was never written reads as 0 or as empty text, so the caller cannot tell it from a
  // stored 0 or a stored empty string.
  EXPECT_EQ(db.GetGenericInt("Absent"), 0);
  EXPECT_EQ(db.GetGenericString("Absent"), "");
}

TEST(Keys, FamiliesSpellNumbersPlainly) {
  const std::pair<std::string, const char*> cases[] = {
      {keys::CarDemageValue(3), "3CarDemageValue"},
      {keys::FuelValue(3), "3FuelValue"},
      {keys::FuelValue(13), "13FuelValue"},
      {keys::Vehicle(0), "Vehicle0"},
      {keys::AchievementAvailable(6), "Achievement6Available"},
      {keys::AchievementClaimed(0), "Achievement0Claimed"},
      {keys::UnlockedCar(1), "Unlocked_Car1"},
      {keys::VehicleRims("Taxi2", 0), "VehicleTaxi2Rims0"},
      {keys::WatchVideo(10), "WatchVideo10"},
      {keys::GetWatchVideo(2), "GetWatchVideo2"},
      {keys::GameUrl(4), "Game4Url"},
      {keys::ImageUrl(4), "Image4Url"},
      {keys::VehicleBodyColor("Taxi2", keys::ColorText(1, 0.5f, 0, 1)),
       "VehicleTaxi2BodyColorRGBA(1.000, 0.500, 0.000, 1.000)"},
      {keys::VehiclePlateColor("T", keys::ColorText(0.1234f, 0.9996f, 0.0005f, 0.25f)),
       "VehicleTPlateColorRGBA(0.123, 1.000, 0.001, 0.250)"},
  };
  for (const auto& [built, expected] : cases) EXPECT_EQ(built, expected);
}

TEST(PrefsManger, TrainingKeysReadTheirOwnDefaults) {
  Engine e;
  Preferences& prefs = test::InstallPrefs(e);
  // With nothing stored, the three level values start at 1, not at the 0 an absent integer gives
  // elsewhere; only the flag for coming from game play starts at 0.
  EXPECT_EQ(PrefsManger::GetCurrentLevel(prefs), 1);
  EXPECT_EQ(PrefsManger::GetLockedLevel(prefs), 1);
  EXPECT_EQ(PrefsManger::GetLevelMode(prefs), 1);
  EXPECT_EQ(PrefsManger::GetFromGamePlay(prefs), 0);
  PrefsManger::SetLockedLevel(prefs, 4);
  PrefsManger::SetFromGamePlay(prefs, 1);
  EXPECT_EQ(prefs.GetInt("TrainLockedLevel"), 4);
  EXPECT_EQ(PrefsManger::GetFromGamePlay(prefs), 1);
}

TEST(GameConstants, StoreLinksFollowTheSettingsAndResetWithTheRun) {
  Engine first;
  // Has to come after the Engine is built, since a new engine puts these values back to their
  // defaults. The rating link is put together from the host and the package name, while the third
  // setting is used as it is given.
  GameConstants::Configure({"com.example.game", "127.0.0.1:8080", "http://127.0.0.1:8080/dev"});
  EXPECT_EQ(GameConstants::_RateUs.get(), "https://127.0.0.1:8080/store/apps/details?id=com.example.game");
  EXPECT_EQ(GameConstants::_MoreApps.get(), "http://127.0.0.1:8080/dev");
  GameConstants::currentMode = 1;
  // Building the engine is enough to reset the statics, even with the first one still alive:
  // currentMode goes from 1 back to 3, and the links return to the default settings.
  Engine second;  // a new run
  EXPECT_EQ(GameConstants::currentMode.get(), 3);
  EXPECT_EQ(GameConstants::_PackageName.get(), StoreSettings{}.packageName);
  EXPECT_EQ(GameConstants::_RateUs.get(), StoreDetailsUrl(StoreSettings{}.storeHost, StoreSettings{}.packageName));
}

}  // namespace
}  // namespace ks
