/*
 * Loads the game-play scene over the current one in a coroutine, and on HideAssets swaps the
 * city's camera and canvas for its environment.
 */
#include "game/frontend/load_next_scene.h"

#include "engine/scene/engine.h"
#include "game/frontend/scene_names.h"

namespace ks {

void LoadNextScene::Start() { StartRoutine(LoadEnvironment()); }

Routine LoadNextScene::LoadEnvironment() {
  co_await NextFrame();
  std::shared_ptr<AsyncOperation> load = engine().scenes().LoadSceneAsync(scenes::GamePlay, LoadSceneMode::Additive);
  if (!load) co_return;  // logged by the scene manager
  // Activation is held until progress reaches 0.9, then allowed; the loop goes on until the load
  // is done.
  load->allowSceneActivation = false;
  while (!load->isDone) {
    if (load->progress >= 0.9f) load->allowSceneActivation = true;
    co_await NextFrame();
  }
}

void LoadNextScene::HideAssets() {
  if (Cam) Cam->SetActive(false);
  if (CanvasObj) CanvasObj->SetActive(false);
  if (Env) Env->SetActive(true);
}

}  // namespace ks
