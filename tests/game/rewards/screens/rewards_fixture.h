#pragma once
// A run with the services the paying screens use: preferences in a test directory (so a commit can be seen), the
// progress store and the dispatcher, and labels to read what the player would see.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/progress/database_manager.h"
#include "game/rewards/data_gp.h"
#include "support/game_services.h"
#include "support/temp_dir.h"

namespace ks::test {

struct RewardsFixture : ::testing::Test {
  TempDir dir;
  Engine engine;
  Preferences& prefs = InstallPrefs(engine, dir / "prefs.db");
  DatabaseManager& db = engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>();
  Data_GP& dispatcher = engine.CreateObject("Data_GP").AddComponent<Data_GP>();

  Text& MakeLabel(const std::string& name, GameObject* parent = nullptr) {
    return engine.CreateObject(name, parent).AddComponent<Text>();
  }
  // A video that has earned its reward, as the ad side reports it.
  void Watched(int kind) {
    Data_GP::AdType = kind;
    Data_GP::RewardedAdWatched();
  }
  int Coins() const { return db.GetCoins(); }
};

}  // namespace ks::test
