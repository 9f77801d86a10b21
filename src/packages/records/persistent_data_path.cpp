/*
 * Takes the directory from the preferences store's file, or gives an empty path when Preferences
 * is absent.
 */
#include "packages/records/persistent_data_path.h"

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"

namespace ks {

std::filesystem::path PersistentDataPath(const Engine& engine) {
  Preferences* prefs = engine.Get<Preferences>();
  if (!prefs) return {};
  return prefs->store().file().parent_path();
}

}  // namespace ks
