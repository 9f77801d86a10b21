#pragma once
// Every scene of the game, registered with the engine in build order.
#include <string>

namespace ks {

class Engine;

struct SoundBank;

struct SceneSetup {
  // Where the first scene goes on to; empty: build index 1.
  std::string startScene;
  // Every clip of the game; must outlive the engine's scenes. nullptr: a silent game.
  const SoundBank* sounds = nullptr;
};

inline constexpr const char* kBootSceneName = "Boot";
inline constexpr const char* kMainMenuSceneName = "MainMenu";

void RegisterScenes(Engine& engine, const SceneSetup& setup);

}  // namespace ks
