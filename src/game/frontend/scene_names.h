#pragma once
// The names scenes are loaded by. The first scene is build index 0 and the main menu
// "_MainMenu" (where the drive's Home button goes) index 1; "MainMenu" builds the same menu.
namespace ks::scenes {

inline constexpr const char* Boot = "Boot";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* HomeMenu = "_MainMenu";
inline constexpr const char* CityDay = "CityDay";
inline constexpr const char* CityNight = "CityNight";
inline constexpr const char* GamePlay = "_GamePlay";
inline constexpr const char* LevelList = "game";  // the older level list's career drive
inline constexpr const char* LoadScreen = "LoadScreen";
inline constexpr const char* ActiveCity = "City Day";  // the scene activeScene() looks for
inline constexpr const char* Testbed = "Testbed";
inline constexpr const char* TestbedNight = "TestbedNight";

}  // namespace ks::scenes
