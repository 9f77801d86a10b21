#pragma once
// Typed accessors over the small group of training keys. They are class-wide; since the
// preferences belong to the engine, each takes the engine's preferences it works on.
namespace ks {

class Preferences;

class PrefsManger {
 public:
  static void SetCurrentLevel(Preferences& prefs, int level);
  static int GetCurrentLevel(const Preferences& prefs);
  static void SetLockedLevel(Preferences& prefs, int level);
  static int GetLockedLevel(const Preferences& prefs);
  static void SetLevelMode(Preferences& prefs, int mode);
  static int GetLevelMode(const Preferences& prefs);
  static void SetFromGamePlay(Preferences& prefs, int value);
  static int GetFromGamePlay(const Preferences& prefs);
};

}  // namespace ks
