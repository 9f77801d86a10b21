#pragma once
// Shows an engine texture in its rectangle: a camera's render target (the minimap), or any
// texture the renderer draws. Without one it is a plain rectangle of its colour.
#include "engine/ui/graphic.h"

namespace ks {

class RawImage : public Graphic {
 public:
  // A ks::Texture, held type-erased (the UI does not see the renderer):
  // `raw.texture = Texture::RenderTarget(256, 256);`
  UiEngineTexture texture;
  // The part shown: u0, v0, u1, v1, v0 at the top of the picture.
  Vec4 uvRect{0, 0, 1, 1};

  void Populate(UiMeshBuilder& mesh, const UiPaint& paint) override;
};

}  // namespace ks
