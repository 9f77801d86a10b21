#pragma once
// A map icon: its object (on a map layer, drawn only by map cameras) stands over the object it
// follows at a fixed height, so icons always draw above the map's flat shapes and the route.
// It hides its children while the followed object is hidden, and destroys itself once the
// followed object is gone.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {
class GameObject;
}

namespace ks::minimap {

class MinimapCamera;

class MinimapIcon : public Component {
 public:
  Ref<GameObject> follow;
  float lift = 6.0f;            // metres above street level
  bool turnWithFollow = false;  // the player's arrow points where the vehicle heads
  bool destroyWhenGone = true;  // false: stays (hidden) for a follow set later
  // Set: beyond this minimap's round view the icon waits on its rim, in the followed object's
  // direction (the destination far away still shows which way to go).
  Ref<MinimapCamera> pinTo;
  float pinInset = 0.1f;  // of the view's radius, so the pinned icon shows whole

  void LateUpdate() override;
  // Moves the icon over its followed object now and shows or hides it; false when hidden.
  bool Place();

 private:
  void Show(bool shown);
  bool shown_ = true;
};

// Where an icon for `at` stands on `map`: `at` itself inside the view's circle (its radius
// less `inset` of it), else the point of that circle towards `at`.
Vec3 Pinned(const MinimapCamera& map, Vec3 at, float inset);

}  // namespace ks::minimap
