#include "game/frontend/boot_sequence.h"

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "game/frontend/settings_defaults.h"

namespace ks {

void BootSequence::Awake() {
  if (Preferences* prefs = engine().Get<Preferences>()) ApplySettingsDefaults(*prefs);
}

}  // namespace ks
