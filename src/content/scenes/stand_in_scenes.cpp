#include "content/scenes/stand_in_scenes.h"

#include "content/scenes/title_screen.h"
#include "engine/scene/engine.h"
#include "game/frontend/load_next_scene.h"

namespace ks {

void BuildStandInMenu(Engine& engine) { BuildTitleScreen(engine); }

void BuildStandInCity(Engine& engine, bool night) {
  GameObject& cam = engine.CreateObject("Main Camera");
  GameObject& canvas = engine.CreateObject("LoadingCanvas");
  GameObject& env = engine.CreateObject(night ? "Environment (night)" : "Environment (day)");
  env.SetActive(false);
  LoadNextScene& loader = engine.CreateObject("LoadNextScene").AddComponent<LoadNextScene>();
  loader.Cam = &cam;
  loader.CanvasObj = &canvas;
  loader.Env = &env;
}

void BuildStandInDrive(Engine& engine) { engine.CreateObject("GamePlay"); }

}  // namespace ks
