/*
 * Draws UI triangles into an array of float colours on the CPU. Draw walks a list's batches in
 * order and hands each index triple to Triangle, which finds the covered pixels with Edge, tints
 * them with Sample and blends them over what is already there. SavePng turns the result into bytes
 * for SDL_image.
 */
#include "ui_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace ks::test {

namespace {

// Texel centres lie at half coordinates, hence the shift by 0.5. With a width of 4, u = 0.5 gives
// x = 1.5, an even blend of texels 1 and 2. At u = 0, x is -0.5; floor makes that texel -1 with
// weight 0.5, and the clamp then repeats the border texel.
Vec4 Sample(const UiImage& img, Vec2 uv) {
  const float x = uv.x * static_cast<float>(img.width) - 0.5f, y = uv.y * static_cast<float>(img.height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto texel = [&](int tx, int ty) {
    tx = std::clamp(tx, 0, img.width - 1);
    ty = std::clamp(ty, 0, img.height - 1);
    const uint8_t* p = &img.rgba[(static_cast<size_t>(ty) * img.width + tx) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  };
  const Vec4 top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
  const Vec4 bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
  return top * (1 - fy) + bottom * fy;
}

// Twice the signed area of the triangle a, b, p: zero when p is on the line, with a sign that
// tells the side.
float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

}  // namespace

UiRaster::UiRaster(int width, int height, Vec4 background)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, background) {}

// The i + 2 bound leaves out an incomplete triple at the end of a batch. Later batches blend over
// earlier ones, so the order of the list is the stacking order.
void UiRaster::Draw(const UiDrawList& list) {
  for (const auto& batch : list.batches)
    for (uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3)
      Triangle(list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]], list.vertices[list.indices[i + 2]],
               batch.image.get(), batch.clip);
}

void UiRaster::Triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiImage* image, Vec4 clip) {
  // The area keeps its sign, and dividing by it makes the weights positive inside the triangle for
  // either winding. A zero area would divide by zero, so flat triangles leave early.
  const float area = Edge(a.position, b.position, c.position);
  if (area == 0) return;
  float x0 = std::min({a.position.x, b.position.x, c.position.x}),
        x1 = std::max({a.position.x, b.position.x, c.position.x});
  float y0 = std::min({a.position.y, b.position.y, c.position.y}),
        y1 = std::max({a.position.y, b.position.y, c.position.y});
  // The clip is x, y, width, height, and a negative width means no clipping.
  if (clip.z >= 0) {
    x0 = std::max(x0, clip.x);
    y0 = std::max(y0, clip.y);
    x1 = std::min(x1, clip.x + clip.z);
    y1 = std::min(y1, clip.y + clip.w);
  }
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
            ix1 = std::min(width_ - 1, static_cast<int>(std::ceil(x1)));
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0))),
            iy1 = std::min(height_ - 1, static_cast<int>(std::ceil(y1)));
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // Pixels are tested at their centres against a half-open range, so a clip starting at 10 and
      // 5 wide covers columns 10 to 14.
      if (p.x < x0 || p.x >= x1 || p.y < y0 || p.y >= y1) continue;
      const float w0 = Edge(b.position, c.position, p) / area, w1 = Edge(c.position, a.position, p) / area,
                  w2 = Edge(a.position, b.position, p) / area;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      Vec4 color = a.color * w0 + b.color * w1 + c.color * w2;
      if (image) color *= Sample(*image, a.uv * w0 + b.uv * w1 + c.uv * w2);
      Vec4& dst = pixels_[static_cast<size_t>(y) * width_ + x];
      const float alpha = std::clamp(color.a, 0.0f, 1.0f);
      // White at alpha 0.5 over opaque black gives mid grey, and the alpha stays 1.
      dst = Vec4(Vec3(color) * alpha + Vec3(dst) * (1 - alpha), alpha + dst.a * (1 - alpha));
    }
}

bool UiRaster::SavePng(const std::string& file, std::string* error) const {
  std::vector<uint8_t> bytes(pixels_.size() * 4);
  for (size_t i = 0; i < pixels_.size(); ++i)
    for (int k = 0; k < 4; ++k)
      bytes[i * 4 + k] = static_cast<uint8_t>(std::lround(std::clamp(pixels_[i][k], 0.0f, 1.0f) * 255));
  // The surface uses the byte array in place, so bytes has to outlive it; freeing the surface
  // leaves the array alone.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    *error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!ok) *error = IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace ks::test
