#include "content/scenes/scenes.h"

#include "content/scenes/boot_scene.h"
#include "content/scenes/city_scenes.h"
#include "content/scenes/drive_scene.h"
#include "content/scenes/main_menu_scene.h"
#include "content/testbed/testbed.h"
#include "engine/scene/engine.h"
#include "game/frontend/scene_names.h"

namespace ks {

void RegisterScenes(Engine& engine, const SceneSetup& setup) {
  SceneManager& s = engine.scenes();
  s.Register(scenes::Boot, [&engine, setup](Scene&) { BuildBootScene(engine, setup); });
  s.Register(scenes::HomeMenu, [&engine](Scene&) { BuildMainMenuScene(engine); });
  s.Register(scenes::MainMenu, [&engine](Scene&) { BuildMainMenuScene(engine); });
  s.Register(scenes::CityDay, [&engine](Scene&) { BuildCityDayOrNight(engine, /*night=*/false); });
  s.Register(scenes::CityNight, [&engine](Scene&) { BuildCityDayOrNight(engine, /*night=*/true); });
  s.Register(scenes::GamePlay, [&engine](Scene&) { BuildDriveScene(engine); });
  // The older level list's career drive: the day town.
  s.Register(scenes::LevelList, [&engine](Scene&) { BuildCityDayOrNight(engine, /*night=*/false); });
  // The renderer's test town, by day and by night, for looking at the renderer alone.
  s.Register(scenes::Testbed, [&engine](Scene&) { BuildRenderTestbed(engine, {}); });
  s.Register(scenes::TestbedNight, [&engine](Scene&) { BuildRenderTestbed(engine, {.night = true}); });
}

}  // namespace ks
