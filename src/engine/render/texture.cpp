/*
 * Keeps RGBA8 images in memory and gives each texture an id of its own from an atomic counter. The
 * version rises whenever pixels are replaced, which lets a holder of an uploaded copy see that it
 * is stale. Render targets carry a size but no pixels.
 */
#include "engine/render/texture.h"

#include <atomic>
#include <stdexcept>

namespace ks {

namespace {
std::atomic<uint64_t> nextTextureId{1};
// Adding 0.5 rounds to nearest: 0.5 gives 127.5, then 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(glm::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture() : id_(nextTextureId++) {}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  // Checked before any member changes, so a throw leaves the old image and version intact.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    throw std::invalid_argument("texture pixels do not match width x height x 4");
  width_ = width;
  height_ = height;
  rgba_ = std::move(rgba);
  ++version_;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  auto t = std::make_shared<Texture>();
  t->SetPixels(width, height, std::move(rgba));
  return t;
}

std::shared_ptr<Texture> Texture::Solid(Vec4 c) {
  return FromPixels(1, 1, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
}

std::shared_ptr<Texture> Texture::RenderTarget(int width, int height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a render target needs a size");
  auto t = std::make_shared<Texture>();
  t->width_ = width;
  t->height_ = height;
  t->renderTarget_ = true;
  t->repeat = false;
  t->version_ = 1;
  return t;
}

}  // namespace ks
