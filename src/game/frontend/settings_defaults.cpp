/*
 * Uses CF1 as a marker: while it reads 0 the defaults are written, afterwards the player's own
 * values stay.
 */
#include "game/frontend/settings_defaults.h"

#include "engine/platform/preferences.h"
#include "game/progress/keys.h"

namespace ks {

void ApplySettingsDefaults(Preferences& prefs) {
  if (prefs.GetInt(keys::CF1) != 0) return;
  prefs.SetInt(keys::CF1, 1);
  prefs.SetFloat(keys::sound, 0.5f);
  prefs.SetFloat(keys::TilitVal, 1.0f);
}

}  // namespace ks
