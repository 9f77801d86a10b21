#pragma once
// On a map's shapes: the ground they cover (x, z), which a whole-map view is sized to.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace ks::minimap {

class MapArea : public Component {
 public:
  Vec2 min{0.0f}, max{0.0f};

  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
};

}  // namespace ks::minimap
