#include "game/rewards/screens/paid_balance.h"

#include <algorithm>
#include <string>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/main_menu_script.h"
#include "game/progress/database_manager.h"

namespace ks {

void ShowPaidBalance(Engine& engine, bool inMenu) {
  if (Preferences* prefs = engine.Get<Preferences>()) prefs->Save();
  MainMenu* menu = MainMenu::instance;
  MainMenuScript* header = MainMenuScript::_instance;
  if (menu && menu->coinsText) menu->coinsText->text = std::to_string(Balance());
  if (header) header->InitializeCoins();
  if (!menu && !header && inMenu) engine.log().Info("No main menu in the scene: the coin labels stay as they were");
}

int StoredCount(const Engine& engine, std::string_view key) {
  const Preferences* prefs = engine.Get<Preferences>();
  return prefs ? std::max(0, prefs->GetInt(key, 0)) : 0;
}

void StoreCount(Engine& engine, std::string_view key, int count) {
  if (Preferences* prefs = engine.Get<Preferences>()) prefs->SetInt(key, count);
}

int Balance() { return DatabaseManager::instance ? DatabaseManager::instance->GetCoins() : 0; }

void PayCoins(Engine& engine, int coins) {
  if (DatabaseManager* db = DatabaseManager::instance)
    db->AddCoins(coins);
  else
    engine.log().Warning("No progress store: " + std::to_string(coins) + " coins not paid");
}

}  // namespace ks
