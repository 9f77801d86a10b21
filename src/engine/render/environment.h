#pragma once
// The look of the world around the objects: sky gradient, ambient light from sky and ground
// (hemisphere), and fog. A scene sets it with an Environment component; the newest enabled one
// wins, and without any the renderer uses the day look.
#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace ks {

struct SkyAndFog {
  Vec3 skyZenith{0.25f, 0.47f, 0.82f};
  Vec3 skyHorizon{0.72f, 0.84f, 0.95f};
  Vec3 skyGround{0.62f, 0.70f, 0.76f};  // below the horizon (haze where the ground ends)
  Vec3 ambientSky{0.52f, 0.62f, 0.78f};
  Vec3 ambientGround{0.30f, 0.28f, 0.25f};
  float ambientIntensity = 0.55f;
  bool fog = true;
  Vec3 fogColor{0.72f, 0.84f, 0.95f};
  float fogStart = 80.0f;       // metres: linear fog from here
  float fogEnd = 450.0f;        // to fully fogged here
  float sunDiscDegrees = 2.0f;  // 0: no sun disc in the sky

  static SkyAndFog Day();
  static SkyAndFog Night();
};

class Environment : public RenderComponent {
 public:
  SkyAndFog look = SkyAndFog::Day();
};

}  // namespace ks
