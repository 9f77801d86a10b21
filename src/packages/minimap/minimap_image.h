#pragma once
// Shows the minimap's texture as a disc inscribed in its rectangle. The UI draws engine
// textures only as rectangles, so the disc is made of horizontal strips, each as wide as the
// circle at its edge farther from the centre: nothing shows outside the circle, and the steps
// inside it stay within one strip's height of the rim (a ring frame drawn over covers them).
#include "engine/ui/graphic.h"

namespace ks::minimap {

class MinimapImage : public Graphic {
 public:
  UiEngineTexture texture;  // a ks::Texture (the minimap camera's target); none: draws nothing
  int strips = 48;          // more strips, finer rim
  bool round = true;        // false: the whole rectangle

  void Populate(UiMeshBuilder& mesh, const UiPaint& paint) override;
};

// The strips of a disc filling `r` (top to bottom), with their texture coordinates
// (u0, v0, u1, v1; v0 at the top edge).
struct DiscStrip {
  UiRect rect;
  Vec4 uv;
};
std::vector<DiscStrip> DiscStrips(const UiRect& r, int strips);

}  // namespace ks::minimap
