#pragma once
// What the UI canvases hand the renderer each frame: coloured, textured triangles in window
// pixels (origin top left, y down), in draw order, batched by image and clip rectangle. The UI
// side makes every image on the CPU (glyph atlases, generated icons); the renderer uploads an
// image once per version and draws the batches. Neither side sees the other's insides, with one
// opening: a batch may name an engine texture (a camera's render target, such as the minimap)
// that the UI holds without knowing what it is.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace ks {

// An RGBA8 image made by the UI. Bump `version` whenever the pixels change (a glyph atlas grows).
struct UiImage {
  uint64_t id = 0;  // unique for the run
  uint32_t version = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width × height × 4, rows top to bottom
};
using UiImagePtr = std::shared_ptr<const UiImage>;

struct UiVertex {
  Vec2 position;  // window pixels
  Vec2 uv;        // 0..1 over the batch's image
  Vec4 color;     // straight (not premultiplied) RGBA, multiplied with the image
};

// An engine texture (a ks::Texture of the renderer, and nothing else), held type-erased so the
// UI needs no renderer header: `std::shared_ptr<const void> t = texturePtr;`.
using UiEngineTexture = std::shared_ptr<const void>;

struct UiBatch {
  UiImagePtr image;         // nullptr: plain colour
  Vec4 clip{0, 0, -1, -1};  // x, y, width, height in window pixels; a negative width: no clip
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  // When set, drawn instead of `image`, with the same uv convention (v = 0 at the top of the
  // picture; the renderer turns render targets, stored bottom up, the right way).
  UiEngineTexture engineTexture;
};

// One canvas's triangles for one frame.
struct UiDrawList {
  // Overlay canvases draw after every camera; a camera-mode canvas draws right after the camera
  // it names (an engine camera component, opaque to the UI).
  const void* camera = nullptr;
  int sortingOrder = 0;
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiBatch> batches;
};

// Implemented by the UI service; the renderer finds it among the engine's services.
class UiDrawSource {
 public:
  virtual ~UiDrawSource() = default;
  // Lays out for a window of this many pixels and appends this frame's lists, lowest sorting
  // order first.
  virtual void CollectUiDrawLists(int windowWidth, int windowHeight, std::vector<const UiDrawList*>& out) = 0;
};

}  // namespace ks
