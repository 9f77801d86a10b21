#pragma once
// The progress store: the single keeper of the coin balance and the player's progress keys.
// Made in the first scene, it survives every scene change; later copies destroy themselves.
#include <string>
#include <string_view>

#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class Preferences;

class DatabaseManager : public Component {
 public:
  static inline RunStatic<DatabaseManager*> instance{nullptr};

  int coins = 0;           // always equal to the stored "Coins"
  int currentVehicle = 0;  // the vehicle in use or on show
  std::string moreGamesURL;
  std::string People = "People";
  std::string Psemaphore = "PeopleSemaphore";
  std::string Car = "Car";
  std::string Player = "Player";
  std::string PlayerName;

  void Awake() override;
  void OnDestroy() override;

  int GetVehicleUnlocked(int i) const;
  void SetVehicleUnlocked(int i);
  int GetCurrentVehicle() const;
  void SetCurrentVehicle(int i);
  int GetLevelsUnlocked() const;
  void SetLevelsUnlocked(int i);
  int GetCurrentLevel() const;
  void SetCurrentLevel(int i);
  int GetCurrentMode() const;
  void SetCurrentMode(int i);
  int GetCurrentenvironment() const;
  void SetCurrentEnvironment(int i);

  // The balance has one owner: every change goes through these two, which never clamp.
  int GetCoins() const { return coins; }
  void AddCoins(int i);
  void SubtractCoins(int i);

  int GetGenericInt(std::string_view key) const;
  void SetGenericInt(std::string_view key, int value);
  float GetGenericFloat(std::string_view key) const;
  void SetGenericFloat(std::string_view key, float value);
  std::string GetGenericString(std::string_view key) const;
  void SetGenericString(std::string_view key, std::string_view value);

 private:
  Preferences& prefs() const;
};

}  // namespace ks
