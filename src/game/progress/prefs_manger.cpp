/*
 * Stores four training numbers, each under its own key in the preferences the caller passes in,
 * with no range check and no copy kept in memory.
 */
#include "game/progress/prefs_manger.h"

#include "engine/platform/preferences.h"
#include "game/progress/keys.h"

namespace ks {

// Separate from the progress store's "CurrentLevel" key, so neither setter affects the other.
void PrefsManger::SetCurrentLevel(Preferences& prefs, int level) { prefs.SetInt(keys::TrainCurrentLevel, level); }
int PrefsManger::GetCurrentLevel(const Preferences& prefs) { return prefs.GetInt(keys::TrainCurrentLevel, 1); }
void PrefsManger::SetLockedLevel(Preferences& prefs, int level) { prefs.SetInt(keys::TrainLockedLevel, level); }
int PrefsManger::GetLockedLevel(const Preferences& prefs) { return prefs.GetInt(keys::TrainLockedLevel, 1); }
void PrefsManger::SetLevelMode(Preferences& prefs, int mode) { prefs.SetInt(keys::TrainCurrentMode, mode); }
int PrefsManger::GetLevelMode(const Preferences& prefs) { return prefs.GetInt(keys::TrainCurrentMode, 1); }
void PrefsManger::SetFromGamePlay(Preferences& prefs, int value) { prefs.SetInt(keys::BackFromGamePlay, value); }
// Falls back to 0 when nothing is stored, where the other three getters fall back to 1.
int PrefsManger::GetFromGamePlay(const Preferences& prefs) { return prefs.GetInt(keys::BackFromGamePlay, 0); }

}  // namespace ks
