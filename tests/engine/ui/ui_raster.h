#pragma once
// A small CPU rasteriser for UI draw lists, so tests can look at what a screen would show
// without a GPU: triangles with interpolated colour and uv, images sampled bilinearly, straight
// alpha blending, clip rectangles.
#include <string>
#include <vector>

#include "engine/ui/ui_draw_list.h"

namespace ks::test {

class UiRaster {
 public:
  UiRaster(int width, int height, Vec4 background);
  void Draw(const UiDrawList& list);
  // RGBA 0..1 at a pixel.
  Vec4 At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Writes an 8-bit RGBA PNG; false (with a reason) when it cannot.
  bool SavePng(const std::string& file, std::string* error) const;

 private:
  void Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiImage* image, Vec4 clip);
  int width_, height_;
  std::vector<Vec4> pixels_;
};

}  // namespace ks::test
