#pragma once
// Engine services for game tests: preferences kept in memory (or in a test directory), so a test
// reads and writes keys exactly as the game does.
#include <filesystem>
#include <memory>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"

namespace ks::test {

inline Preferences& InstallPrefs(Engine& engine, const std::filesystem::path& file = {}) {
  auto store = std::make_unique<PrefsStore>(engine.log());
  if (!file.empty()) store->Open(file);
  return engine.Install(std::make_unique<Preferences>(engine, std::move(store)));
}

}  // namespace ks::test
