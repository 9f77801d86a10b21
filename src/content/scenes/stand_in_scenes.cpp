#include "content/scenes/stand_in_scenes.h"

#include "content/city/city_layout.h"
#include "content/scenes/city_scenes.h"
#include "content/scenes/stand_in_taxi.h"
#include "content/scenes/title_screen.h"
#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "game/frontend/load_next_scene.h"

namespace ks {

void BuildStandInMenu(Engine& engine) { BuildTitleScreen(engine); }

void BuildStandInDrive(Engine& engine) {
  engine.CreateObject("GamePlay");
  // As the drive does when it starts: the taxi appears at a start point with its own camera,
  // and the city's loading camera and canvas make way.
  LoadNextScene* city = engine.FindObjectOfType<LoadNextScene>();
  if (!city) return;
  if (!TownLayout().taxiStarts.empty()) BuildStandInTaxi(engine, TownLayout().taxiStarts.front());
  city->HideAssets();
  if (CityRoots* roots = CityRoots::Find(engine); roots && roots->Signals) roots->Signals->SetActive(true);
}

}  // namespace ks
