/*
 * Draws one quad, textured when texture is set and otherwise just the colour, with a null image.
 */
#include "engine/ui/raw_image.h"

namespace ks {

void RawImage::Populate(UiMeshBuilder& mesh, const UiPaint& paint) {
  if (texture)
    mesh.AddTextureQuad(paint.screenRect, uvRect, paint.color, texture);
  else
    mesh.AddQuad(paint.screenRect, uvRect, paint.color, UiImagePtr{});
}

}  // namespace ks
