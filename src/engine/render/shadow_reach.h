#pragma once
// Which shadow casters can darken anything the camera shows. The sun's shadow map is a square
// around the shadowed part of the view, so much of it lies beside the view, and drawing what
// only shades that part costs a software rasterizer a good share of its shadow pass for
// nothing. A caster matters when the space its shadow sweeps through (its box carried along the
// sun's rays down to the lowest surface that could receive it) meets the view.
#include "engine/core/math.h"
#include "engine/render/projection.h"

namespace ks {

class ShadowReach {
 public:
  // The camera's view volume, the sun's rays (the way light travels), the lowest point of any
  // surface that may receive a shadow, and how far, in metres, the shadow filter and the normal
  // offset read around a point.
  ShadowReach(const Mat4& viewProjection, Vec3 rays, float lowestReceiver, float margin);
  // False only when no point the camera shows can be in this box's shadow.
  bool Reaches(const Bounds& caster) const;
  // With the sun this low every caster is kept: the sweeps grow too long to be worth it.
  bool culls() const { return culls_; }

 private:
  Frustum view_;
  Vec3 rays_;
  float floorY_ = 0.0f;
  float margin_ = 0.0f;
  bool culls_ = false;
};

}  // namespace ks
