#pragma once
// Every scene of the game, registered with the engine in build order: the first scene (0), the
// main menu "_MainMenu" (1, where the drive's Home button goes too), "MainMenu" (the same menu),
// the two cities, the drive on top and the older level list's drive ("game").
#include <string>

namespace ks {

class Engine;
struct SoundBank;

struct SceneSetup {
  // A scene to go to straight from the first one; empty: the usual way on.
  std::string startScene;
  // Every clip of the game; must outlive the engine's scenes. nullptr: a silent game.
  const SoundBank* sounds = nullptr;
};

void RegisterScenes(Engine& engine, const SceneSetup& setup);

}  // namespace ks
