#pragma once
// A line through world points drawn as a ribbon `width` metres wide: the route to the
// destination, markers on the road. With `glow` a soft wider halo is added around the core.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_component.h"

namespace ks {

class LineRenderer : public RenderComponent {
 public:
  enum class Alignment {
    View,  // the ribbon turns to face the camera
    Flat,  // the ribbon lies flat, facing up (on a road)
  };
  std::vector<Vec3> points;  // world space, or the object's local space without useWorldSpace
  bool useWorldSpace = true;
  float width = 0.3f;
  Vec4 color{1.0f};
  Alignment alignment = Alignment::View;
  bool glow = false;
  float glowWidth = 3.0f;  // halo width as a multiple of `width`
  float glowStrength = 0.6f;

  void SetPositions(std::vector<Vec3> p) { points = std::move(p); }
  int positionCount() const { return static_cast<int>(points.size()); }
};

// The ribbon's triangles: two corners per point, offset across the line by half `width`. The
// across direction is perpendicular to the line and to `viewDirection` (View) or to up (Flat).
// Writes positions and the across coordinate (0 on one edge, 1 on the other) for each corner,
// and the index triples.
void BuildRibbon(const std::vector<Vec3>& points, float width, LineRenderer::Alignment alignment, Vec3 eye,
                 std::vector<Vec3>& corners, std::vector<float>& across, std::vector<uint32_t>& indices);

}  // namespace ks
