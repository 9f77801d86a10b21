/*
 * Reads and writes the player's progress through the engine's preferences service, and keeps the
 * coin balance, a vehicle index and the player's name in memory as well. Awake fills those members
 * from the store, so they hold their defaults until it has run on the registered instance. The
 * numbered and generic accessors go straight to the preferences, while a coin change updates the
 * member first and then writes it back.
 */
#include "game/progress/database_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "game/progress/keys.h"

namespace ks {

// Looked up on each call; a missing service throws instead of passing for a player with no
// progress.
Preferences& DatabaseManager::prefs() const {
  Preferences* p = engine().Get<Preferences>();
  if (!p) throw std::logic_error("DatabaseManager needs the engine's preferences service");
  return *p;
}

void DatabaseManager::Awake() {
  if (instance.get() != nullptr && instance.get() != this) {
    // The first store stays the only one; this copy never registers or loads anything.
    engine().Destroy(gameObject());
    // Without this return the copy would go on to replace `instance` with itself.
    return;
  }
  instance = this;
  currentVehicle = prefs().GetInt(keys::CurrentVehicle);
  PlayerName = prefs().GetString(keys::PlayerNamePrefs, "Player");
  coins = prefs().GetInt(keys::Coins);
  engine().DontDestroyOnLoad(gameObject());
}

// A discarded copy is destroyed too, so the pointer is cleared only by the instance it names.
void DatabaseManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

int DatabaseManager::GetVehicleUnlocked(int i) const { return prefs().GetInt(keys::Vehicle(i)); }
void DatabaseManager::SetVehicleUnlocked(int i) { prefs().SetInt(keys::Vehicle(i), 1); }
int DatabaseManager::GetCurrentVehicle() const { return prefs().GetInt(keys::CurrentVehicle); }
// Writes the stored key only; the `currentVehicle` member is left as it was.
void DatabaseManager::SetCurrentVehicle(int i) { prefs().SetInt(keys::CurrentVehicle, i); }
int DatabaseManager::GetLevelsUnlocked() const { return prefs().GetInt(keys::LevelsUnlocked); }
void DatabaseManager::SetLevelsUnlocked(int i) { prefs().SetInt(keys::LevelsUnlocked, i); }
int DatabaseManager::GetCurrentLevel() const { return prefs().GetInt(keys::CurrentLevel); }
void DatabaseManager::SetCurrentLevel(int i) { prefs().SetInt(keys::CurrentLevel, i); }
int DatabaseManager::GetCurrentMode() const { return prefs().GetInt(keys::Mode); }
void DatabaseManager::SetCurrentMode(int i) { prefs().SetInt(keys::Mode, i); }
int DatabaseManager::GetCurrentenvironment() const { return prefs().GetInt(keys::Environment); }
void DatabaseManager::SetCurrentEnvironment(int i) { prefs().SetInt(keys::Environment, i); }

namespace {
// The balance is a 32-bit number; a sum past its ends stops there instead of wrapping round to
// a balance of the opposite sign.
int SaturatedSum(int64_t sum) {
  // With 2147483000 coins, adding 1000 gives 2147484000, which is cut to 2147483647. Zero is no
  // limit: 50 minus 80 gives -30.
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void DatabaseManager::AddCoins(int i) {
  // Widened to 64 bits before adding, because a signed overflow in int would be undefined before
  // the clamp could act.
  coins = SaturatedSum(int64_t{coins} + i);
  prefs().SetInt(keys::Coins, coins);
}

void DatabaseManager::SubtractCoins(int i) {
  coins = SaturatedSum(int64_t{coins} - i);
  prefs().SetInt(keys::Coins, coins);
}

int DatabaseManager::GetGenericInt(std::string_view key) const { return prefs().GetInt(key); }
void DatabaseManager::SetGenericInt(std::string_view key, int value) { prefs().SetInt(key, value); }
float DatabaseManager::GetGenericFloat(std::string_view key) const { return prefs().GetFloat(key); }
void DatabaseManager::SetGenericFloat(std::string_view key, float value) { prefs().SetFloat(key, value); }
std::string DatabaseManager::GetGenericString(std::string_view key) const { return prefs().GetString(key); }
void DatabaseManager::SetGenericString(std::string_view key, std::string_view value) { prefs().SetString(key, value); }

}  // namespace ks
