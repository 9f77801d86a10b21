/*
 * Joins the map parts at start, then keeps the minimap camera on the selected taxi. Start hands
 * over the camera's texture, the map area's size and the service stations, and hooks the view's
 * events to FitMapCamera. LateUpdate does the following and reacts only to a change of taxi.
 */
#include "content/scenes/minimap_rig.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/drive/camera_scaler.h"
#include "game/drive/city_roots.h"
#include "game/drive/map_positions.h"
#include "game/drive/spawn_handler.h"
#include "packages/minimap/map_area.h"
#include "packages/minimap/map_view_toggle.h"
#include "packages/minimap/minimap_camera.h"
#include "packages/minimap/minimap_image.h"

namespace ks {

void MinimapRig::Start() {
  if (minimapCamera && minimapImage) minimapImage->texture = minimapCamera->texture();
  if (toggle) {
    toggle->area = engine().FindObjectOfType<minimap::MapArea>(true);
    if (scaler && toggle->area) {
      scaler->w_amount = toggle->area->size().x;
      scaler->h_amount = toggle->area->size().y;
      scaler->defaultSize = margin;
    }
    // Both listeners capture this, so the rig has to live as long as the toggle can raise these
    // events.
    toggle->onOpened.AddListener([this] { FitMapCamera(); });
    toggle->onResized.AddListener([this] { FitMapCamera(); });
  }
  if (mapPositions) {
    if (const CityRoots* city = CityRoots::Find(engine())) {
      Ref<GameObject>* slots[] = {&mapPositions->serviceStation1, &mapPositions->serviceStation2,
                                  &mapPositions->serviceStation3, &mapPositions->serviceStation4};
      // Stops at the shorter of the two lists: with two stations in the city, the third and fourth
      // slots keep what they had.
      for (size_t i = 0; i < 4 && i < city->serviceStations.size(); ++i) *slots[i] = city->serviceStations[i];
    }
  }
  LateUpdate();
}

void MinimapRig::LateUpdate() {
  if (!minimapCamera) return;
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  // A null selection counts as a change too, so the target is cleared when there is no taxi.
  if (minimapCamera->target.get() != taxi) {
    minimapCamera->target = taxi;
    minimapCamera->Follow();
  }
}

void MinimapRig::FitMapCamera() {
  if (scaler) scaler->SetRes();
}

}  // namespace ks
