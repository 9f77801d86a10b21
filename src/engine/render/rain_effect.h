#pragma once
// Rain: falling streaks in a cylinder around each camera that draws effects. The number of
// streaks follows `density` and the quality level's effect density.
#include "engine/core/math.h"
#include "engine/render/quality.h"
#include "engine/render/render_component.h"

namespace ks {

class RainEffect : public RenderComponent {
 public:
  static constexpr int kMaxDrops = 12000;
  float density = 1.0f;  // 0..1
  Vec4 color{0.70f, 0.75f, 0.85f, 0.45f};
  float fallSpeed = 14.0f;  // metres per second
  float radius = 30.0f;     // around the camera
  float height = 18.0f;     // of the falling column
  float streakLength = 0.7f;
  Vec3 wind{1.0f, 0.0f, 0.5f};  // metres per second sideways

  int DropCount(const QualityLevel& quality) const;
};

}  // namespace ks
