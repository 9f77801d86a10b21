/*
 * Turns rectangles and convex fans into the vertices, indices and batches of one draw list, and
 * holds the image id counter and the sprite uv arithmetic. The Add methods first turn away shapes
 * with nothing to draw, then let Reserve open or extend a batch, and write their indices last.
 * That order matters: Reserve takes a batch's start from the current end of the index list and
 * counts the coming indices in advance.
 */
#include "engine/ui/ui_mesh.h"

#include <atomic>

#include "engine/ui/sprite.h"

namespace ks {

uint64_t NextUiImageId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Vec4 Sprite::uvRect() const {
  if (!image || image->width <= 0 || image->height <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
  // Pixels become uv corners, not a size: {16, 8, 32, 16} in a 64×32 image gives {0.25, 0.25,
  // 0.75, 0.75}.
  return {rect.x / w, rect.y / h, (rect.x + rect.z) / w, (rect.y + rect.w) / h};
}

Sprite Sprite::Whole(UiImagePtr image, Vec4 border) {
  Sprite s;
  s.rect = {0, 0, static_cast<float>(image->width), static_cast<float>(image->height)};
  s.border = border;
  s.image = std::move(image);
  return s;
}

void UiMeshBuilder::Reserve(const UiImagePtr& image, const UiEngineTexture& texture, uint32_t indexCount) {
  // Only the last batch can grow, which keeps the draw order: images A, B, A make three batches.
  if (list_.batches.empty() || list_.batches.back().image != image || list_.batches.back().engineTexture != texture ||
      list_.batches.back().clip != clip_) {
    UiBatch b;
    b.image = image;
    b.engineTexture = texture;
    b.clip = clip_;
    b.firstIndex = static_cast<uint32_t>(list_.indices.size());
    list_.batches.push_back(std::move(b));
  }
  list_.batches.back().indexCount += indexCount;
}

void UiMeshBuilder::PushQuad(const UiRect& r, Vec4 uv, Vec4 color) {
  const auto base = static_cast<uint32_t>(list_.vertices.size());
  list_.vertices.push_back({{r.x, r.y}, {uv.x, uv.y}, color});
  list_.vertices.push_back({{r.x + r.width, r.y}, {uv.z, uv.y}, color});
  list_.vertices.push_back({{r.x + r.width, r.y + r.height}, {uv.z, uv.w}, color});
  list_.vertices.push_back({{r.x, r.y + r.height}, {uv.x, uv.w}, color});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
}

void UiMeshBuilder::AddQuad(const UiRect& r, Vec4 uv, Vec4 color, const UiImagePtr& image) {
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  Reserve(image, nullptr, 6);
  PushQuad(r, uv, color);
}

void UiMeshBuilder::AddTextureQuad(const UiRect& r, Vec4 uv, Vec4 color, const UiEngineTexture& texture) {
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  Reserve(nullptr, texture, 6);
  PushQuad(r, uv, color);
}

void UiMeshBuilder::AddFan(const UiVertex* vertices, uint32_t count, const UiImagePtr& image) {
  // Must come before the subtraction below, which would wrap around for an unsigned count under 2.
  // Five vertices give nine indices: 0 1 2, 0 2 3, 0 3 4.
  if (count < 3) return;
  Reserve(image, nullptr, (count - 2) * 3);
  const auto base = static_cast<uint32_t>(list_.vertices.size());
  list_.vertices.insert(list_.vertices.end(), vertices, vertices + count);
  for (uint32_t i = 1; i + 1 < count; ++i) {
    list_.indices.push_back(base);
    list_.indices.push_back(base + i);
    list_.indices.push_back(base + i + 1);
  }
}

}  // namespace ks
