#pragma once
// A light. The first enabled directional light is the sun (it shines along its transform's
// forward and casts the one shadow map when `shadows` is set); point lights (headlights, street
// lamps) light what lies within `range`, the nearest ones to the camera first.
#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace ks {

class Light : public RenderComponent {
 public:
  enum class Type { Directional, Point };
  Type type = Type::Point;
  Vec3 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;   // point lights: metres to where the light fades out
  bool shadows = false;  // directional lights only
};

}  // namespace ks
