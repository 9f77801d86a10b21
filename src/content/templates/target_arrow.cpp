#include "content/templates/target_arrow.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/scene/game_object.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/player_trigger_handler.h"

namespace ks {

void TargetArrow::LateUpdate() {
  Transform& t = transform();
  if (t.childCount() == 0) return;
  GameObject& mesh = t.GetChild(0).gameObject();
  const DrawMapPath* route = DrawMapPath::_instance;
  const GameObject* target = route && route->isActiveAndEnabled() ? route->Target.get() : nullptr;
  const bool shown = target && PlayerTriggerHandler::pickCustomer && target != &route->gameObject();
  // The child is switched, not this object, because an inactive object would get no further
  // LateUpdate to show itself again.
  if (mesh.activeSelf() != shown) mesh.SetActive(shown);
  if (!shown) return;
  const Vec3 to = target->transform().position() - t.position();
  if (std::fabs(to.x) + std::fabs(to.z) < 1e-3f) return;
  // Yaw 0 faces +Z, hence atan2(x, z): a target at (5, 0, 5) from here gives 45 degrees.
  t.SetRotation(Euler(0.0f, glm::degrees(std::atan2(to.x, to.z)), 0.0f));
}

}  // namespace ks
