/*
 * Draws the minimap texture either as one quad or as a stack of strips that approximate a disc.
 * DiscStrips works out each strip's rectangle and matching texture coordinates, and Populate adds
 * a quad for each.
 */
#include "packages/minimap/minimap_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ks::minimap {

std::vector<DiscStrip> DiscStrips(const UiRect& r, int strips) {
  std::vector<DiscStrip> out;
  if (r.width <= 0 || r.height <= 0 || strips < 1) return out;
  out.reserve(static_cast<size_t>(strips));
  const float stripHeight = r.height / static_cast<float>(strips);
  for (int i = 0; i < strips; ++i) {
    // Heights measured from the centre, in units of the half height (-1 top … 1 bottom).
    const float top = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(strips);
    const float bottom = -1.0f + 2.0f * static_cast<float>(i + 1) / static_cast<float>(strips);
    // With 4 strips, strip 1 runs from -0.5 to 0, so outer is 0.5, halfWidth is about 0.866 and u
    // goes from 0.067 to 0.933.
    const float outer = std::max(std::abs(top), std::abs(bottom));
    const float halfWidth = std::sqrt(std::max(0.0f, 1.0f - outer * outer));
    // The first and last strips touch the circle's tip and have no width, so fewer than 3 strips
    // draw nothing.
    if (halfWidth <= 0.0f) continue;
    const float u0 = 0.5f - 0.5f * halfWidth, u1 = 0.5f + 0.5f * halfWidth;
    const float v0 = static_cast<float>(i) / static_cast<float>(strips);
    const float v1 = static_cast<float>(i + 1) / static_cast<float>(strips);
    // The rectangle and the texture coordinates use the same fractions, so the picture is cropped,
    // not squeezed.
    out.push_back({{r.x + u0 * r.width, r.y + static_cast<float>(i) * stripHeight, (u1 - u0) * r.width, stripHeight},
                   {u0, v0, u1, v1}});
  }
  return out;
}

void MinimapImage::Populate(UiMeshBuilder& mesh, const UiPaint& paint) {
  if (!texture) return;  // nothing to show yet: the panel behind shows through
  if (!round) {
    mesh.AddTextureQuad(paint.screenRect, {0, 0, 1, 1}, paint.color, texture);
    return;
  }
  for (const DiscStrip& s : DiscStrips(paint.screenRect, strips))
    mesh.AddTextureQuad(s.rect, s.uv, paint.color, texture);
}

}  // namespace ks::minimap
