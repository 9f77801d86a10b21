/*
 * Keeps an icon over the object it follows, every frame through Place. A missing followed object
 * hides the icon and may destroy it; an inactive one only hides it. Otherwise the position is
 * pulled onto the minimap's rim if needed, and the height is replaced by lift.
 */
#include "packages/minimap/minimap_icon.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/minimap/minimap_camera.h"

namespace ks::minimap {

Vec3 Pinned(const MinimapCamera& map, Vec3 at, float inset) {
  const Vec3 centre = map.transform().position();
  const Vec2 offset{at.x - centre.x, at.z - centre.z};
  const float radius = map.viewSize * (1.0f - inset);
  const float distance = glm::length(offset);
  // With viewSize 70 and inset 0.1 the radius is 63, so a point 126 m away is scaled by 0.5 onto
  // the rim. The second test prevents a division by zero should the radius be negative.
  if (distance <= radius || distance <= 0.0f) return at;
  const Vec2 rim = offset * (radius / distance);
  return {centre.x + rim.x, at.y, centre.z + rim.y};
}

void MinimapIcon::LateUpdate() { Place(); }

bool MinimapIcon::Place() {
  if (!follow) {
    Show(false);
    if (destroyWhenGone && !gameObject().destroying()) engine().Destroy(gameObject());
    return false;
  }
  const bool visible = follow->activeInHierarchy();
  Show(visible);
  if (!visible) return false;
  const Transform& t = follow->transform();
  Vec3 at = t.position();
  if (pinTo) at = Pinned(*pinTo, at, pinInset);
  transform().SetPosition({at.x, lift, at.z});
  if (turnWithFollow) {
    const Vec3 f = t.forward();
    // A forward that is almost vertical gives no heading, so the last rotation stays.
    if (f.x * f.x + f.z * f.z > 1e-4f) transform().SetRotation(Euler(0.0f, glm::degrees(std::atan2(f.x, f.z)), 0.0f));
  }
  return true;
}

void MinimapIcon::Show(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  Transform& t = transform();
  // Switches the children and leaves the icon's own object active, so Place can show them again
  // later.
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i).gameObject().SetActive(shown);
}

}  // namespace ks::minimap
