#include "engine/render/shadow_reach.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace ks {

namespace {
constexpr float kLowestSun = 0.1f;  // rays.y above -this: keep every caster
}

ShadowReach::ShadowReach(const Mat4& viewProjection, Vec3 rays, float lowestReceiver, float margin)
    : view_(viewProjection), rays_(glm::normalize(rays)), margin_(margin) {
  culls_ = rays_.y < -kLowestSun && std::isfinite(lowestReceiver);
  // Nothing the camera shows is lower than its view's lowest corner either.
  const Mat4 inverse = glm::inverse(viewProjection);
  float viewFloor = INFINITY;
  for (int i = 0; i < 8; ++i) {
    const Vec4 clip((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
    const Vec4 world = inverse * clip;
    viewFloor = std::min(viewFloor, world.y / world.w);
  }
  floorY_ = std::max(lowestReceiver, viewFloor);
}

bool ShadowReach::Reaches(const Bounds& caster) const {
  if (!culls_) return true;
  // A point of the box shades points below it along the rays; the sweep ends at the floor,
  // below which nothing receives.
  const float drop = std::max(caster.max().y - floorY_, 0.0f);
  const Vec3 sweep = rays_ * (drop / -rays_.y);
  const Vec3 lo = glm::min(caster.min(), caster.min() + sweep) - Vec3(margin_);
  const Vec3 hi = glm::max(caster.max(), caster.max() + sweep) + Vec3(margin_);
  return view_.Intersects(Bounds::FromMinMax(lo, hi));
}

}  // namespace ks
