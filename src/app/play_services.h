#pragma once
// The engine services a game run plays on: sound, input, physics, navigation (meshes built here
// are kept in `navMeshCacheDir`, empty for none; the meshes baked with the game are read from
// beside the program), the town's people, the UI
// and the renderer (headless: without a window).
// The program installs them after the preferences; tests and benchmarks that play whole scenes
// install the same.
#include <filesystem>

namespace ks {

class Engine;

void InstallPlayServices(Engine& engine, const std::filesystem::path& navMeshCacheDir, bool headless);

}  // namespace ks
