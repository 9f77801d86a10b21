#pragma once
// Appends triangles to a draw list, opening a new batch whenever the image, engine texture or
// clip changes.
#include <cstdint>
#include <initializer_list>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"

namespace ks {

inline constexpr Vec4 kNoClip{0, 0, -1, -1};

class UiMeshBuilder {
 public:
  explicit UiMeshBuilder(UiDrawList& list) : list_(list) {}

  void SetClip(Vec4 clip) { clip_ = clip; }
  Vec4 clip() const { return clip_; }

  // A rectangle in window pixels with uv = (u0, v0, u1, v1); v0 goes with the top edge.
  void AddQuad(const UiRect& r, Vec4 uv, Vec4 color, const UiImagePtr& image);
  // The same with an engine texture (see UiBatch::engineTexture) instead of a UI image.
  void AddTextureQuad(const UiRect& r, Vec4 uv, Vec4 color, const UiEngineTexture& texture);
  // A convex fan around vertices[0].
  void AddFan(const UiVertex* vertices, uint32_t count, const UiImagePtr& image);

 private:
  void Reserve(const UiImagePtr& image, const UiEngineTexture& texture, uint32_t indexCount);
  void PushQuad(const UiRect& r, Vec4 uv, Vec4 color);
  UiDrawList& list_;
  Vec4 clip_ = kNoClip;
};

}  // namespace ks
