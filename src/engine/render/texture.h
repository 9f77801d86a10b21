#pragma once
// An RGBA8 image made in code (decals, patterns), or a render target a camera draws into (the
// minimap). The renderer uploads pixels once per version.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace ks {

class Texture {
 public:
  // Pixels rows top to bottom, width × height × 4 bytes.
  static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
  static std::shared_ptr<Texture> Solid(Vec4 color);
  // A target for Camera::targetTexture; it has no pixels on the CPU side.
  static std::shared_ptr<Texture> RenderTarget(int width, int height);

  uint64_t id() const { return id_; }
  uint32_t version() const { return version_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool isRenderTarget() const { return renderTarget_; }
  bool repeat = true;  // wrap mode
  bool smooth = true;  // linear filtering
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  Texture();

 private:
  uint64_t id_;
  uint32_t version_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool renderTarget_ = false;
  std::vector<uint8_t> rgba_;
};
using TexturePtr = std::shared_ptr<Texture>;

}  // namespace ks
