#include "content/scenes/stand_in_scenes.h"

#include "content/scenes/title_screen.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "game/frontend/load_next_scene.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/traffic/traffic_system.h"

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
  // Until the taxi is there, traffic and people gather round the street point under the camera.
  GameObject& focus = engine.CreateObject("Taxi Stand-In");
  const Vec3 above = cam.transform().position();
  focus.transform().SetPosition({above.x, 0.0f, above.z});
  focus.transform().SetEulerAngles({0.0f, cam.transform().eulerAngles().y, 0.0f});
  TrafficSystem::player = Ref<GameObject>(&focus);
  if (Pedestrians* people = engine.Get<Pedestrians>()) people->player = &focus;
  city->HideAssets();
}

}  // namespace ks
