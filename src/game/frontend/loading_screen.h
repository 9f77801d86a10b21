#pragma once
// The front end's way into a drive "through the loading screen". The loading-screen service is
// still to come, so this stands in for it: a drive ("_GamePlay") needs its city, so the chosen
// city scene is loaded and adds the drive on top itself; any other scene is loaded as named.
#include <string_view>

namespace ks {

class Engine;

void LoadLevelWithLoadingScreen(Engine& engine, std::string_view scene, std::string_view loadingScene);

}  // namespace ks
