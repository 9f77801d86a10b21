#pragma once
// A piece of a UI image: the image, the part of it to show (pixels, origin top left) and, for
// sliced drawing, borders in pixels that keep their size while the middle stretches.
#include "engine/core/math.h"
#include "engine/ui/ui_draw_list.h"

namespace ks {

struct Sprite {
  UiImagePtr image;
  Vec4 rect{0, 0, 0, 0};    // x, y, width, height in image pixels
  Vec4 border{0, 0, 0, 0};  // left, bottom, right, top in image pixels

  explicit operator bool() const { return image != nullptr; }
  // u0, v0, u1, v1 over the image (v0 at the top of the rect).
  Vec4 uvRect() const;
  static Sprite Whole(UiImagePtr image, Vec4 border = {0, 0, 0, 0});
};

// A fresh id for a UI image, unique for the run.
uint64_t NextUiImageId();

}  // namespace ks
