/*
 * Makes a trigger volume follow the selected taxi and turns its enter and exit events into
 * passengers appearing and vanishing. Update copies the taxi's pose, and the triggers then report
 * the zones it sweeps over. The zone's CurrentCustomer links the two handlers: entering fills it,
 * leaving destroys the object it refers to.
 */
#include "game/drive/points_controller.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "game/drive/final_point.h"
#include "game/drive/game_play_script.h"
#include "game/drive/spawn_handler.h"

namespace ks {

namespace {

// Null for a volume without the tag and for a tagged one that has no FinalPoint, so both handlers
// ignore them alike.
FinalPoint* ZoneOf(Collider& other) {
  GameObject& volume = other.gameObject();
  return volume.CompareTag("FinalPositionPath") ? volume.GetComponent<FinalPoint>() : nullptr;
}

}  // namespace

void PointsController::Update() {
  const GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  if (!taxi) return;
  transform().SetPosition(taxi->transform().position());
  transform().SetRotation(taxi->transform().rotation());
}

void PointsController::OnTriggerEnter(Collider& other) {
  FinalPoint* zone = ZoneOf(other);
  // A passenger already being destroyed counts as gone, so coming back right after leaving can
  // fill the zone again.
  if (!zone || (zone->CurrentCustomer && !zone->CurrentCustomer->destroying())) return;
  SpawnHandler* spawner = SpawnHandler::instance;
  if (!spawner || spawner->characters.empty()) {
    engine().log().Warning("PointsController: no passenger templates");
    return;
  }
  int r = engine().random().Range(0, kTemplatesDrawn);
  const int count = static_cast<int>(spawner->characters.size());
  if (r >= count) {
    engine().log().Warning("PointsController: " + std::to_string(kTemplatesDrawn) + " passenger templates wanted, " +
                           std::to_string(count) + " found");
    // With 5 templates a draw of 7 becomes 7 % 5 = 2.
    r %= count;
  }
  const Transform& at = zone->transform();
  GameObject& passenger = engine().Instantiate(spawner->characters[r], at.position(), at.rotation());
  zone->CurrentCustomer = &passenger;
  if (GamePlayScript* drive = GamePlayScript::_instance) drive->customersList.emplace_back(&passenger);
}

void PointsController::OnTriggerExit(Collider& other) {
  FinalPoint* zone = ZoneOf(other);
  if (zone && zone->CurrentCustomer) engine().Destroy(*zone->CurrentCustomer);
}

}  // namespace ks
