#include "content/scenes/stand_in_scenes.h"

#include "content/scenes/title_screen.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "game/frontend/load_next_scene.h"

namespace ks {

void BuildStandInMenu(Engine& engine) { BuildTitleScreen(engine); }

void BuildStandInDrive(Engine& engine) {
  engine.CreateObject("GamePlay");
  // As the drive does when it starts: its own camera takes over (here, where the city's stood)
  // and the city's loading camera and canvas make way.
  LoadNextScene* city = engine.FindObjectOfType<LoadNextScene>();
  if (!city) return;
  GameObject& cam = engine.CreateObject("Drive Camera");
  cam.tag = "MainCamera";
  if (city->Cam) {
    cam.transform().SetPosition(city->Cam->transform().position());
    cam.transform().SetRotation(city->Cam->transform().rotation());
  }
  cam.AddComponent<Camera>().farClipPlane = 1200.0f;
  city->HideAssets();
}

}  // namespace ks
