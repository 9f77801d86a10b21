#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ks {

namespace {

constexpr float kPi = 3.14159265358979f;

UiRect FitAspect(const UiRect& r, float aspect) {
  if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  const float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Where a ray from the middle of the square [-1, 1]² at this angle leaves it.
Vec2 SquareEdge(float angle) {
  const Vec2 d{std::cos(angle), std::sin(angle)};
  return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

void Image::Populate(UiMeshBuilder& mesh, const UiPaint& paint) {
  const Sprite& s = activeSprite();
  if (type == Type::Sliced && s) return PopulateSliced(mesh, paint, s);
  if (type == Type::Filled) return PopulateFilled(mesh, paint, s);
  UiRect r = paint.screenRect;
  if (preserveAspect && s && s.rect.w > 0) r = FitAspect(r, s.rect.z / s.rect.w);
  mesh.AddQuad(r, s.uvRect(), paint.color, s.image);
}

void Image::PopulateSliced(UiMeshBuilder& mesh, const UiPaint& paint, const Sprite& s) {
  const UiRect& r = paint.screenRect;
  const float k = paint.scale / std::max(pixelsPerUnitMultiplier, 1e-3f);
  float l = s.border.x * k, b = s.border.y * k, rt = s.border.z * k, t = s.border.w * k;
  // Borders wider than the rectangle shrink together, so corners never overlap.
  if (l + rt > r.width && l + rt > 0) {
    const float f = r.width / (l + rt);
    l *= f;
    rt *= f;
  }
  if (b + t > r.height && b + t > 0) {
    const float f = r.height / (b + t);
    b *= f;
    t *= f;
  }
  const Vec4 uv = s.uvRect();
  const float iw = static_cast<float>(s.image->width), ih = static_cast<float>(s.image->height);
  const float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
  const float ys[4] = {r.y, r.y + t, r.y + r.height - b, r.y + r.height};
  const float us[4] = {uv.x, uv.x + s.border.x / iw, uv.z - s.border.z / iw, uv.z};
  const float vs[4] = {uv.y, uv.y + s.border.w / ih, uv.w - s.border.y / ih, uv.w};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      mesh.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1], vs[j + 1]},
                   paint.color, s.image);
}

void Image::PopulateFilled(UiMeshBuilder& mesh, const UiPaint& paint, const Sprite& s) {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  UiRect r = paint.screenRect;
  if (preserveAspect && s && s.rect.w > 0) r = FitAspect(r, s.rect.z / s.rect.w);
  const Vec4 uv = s.uvRect();
  if (fillMethod == FillMethod::Horizontal) {
    const float w = r.width * amount, du = (uv.z - uv.x) * amount;
    if (fillOrigin == kRight)
      mesh.AddQuad({r.x + r.width - w, r.y, w, r.height}, {uv.z - du, uv.y, uv.z, uv.w}, paint.color, s.image);
    else
      mesh.AddQuad({r.x, r.y, w, r.height}, {uv.x, uv.y, uv.x + du, uv.w}, paint.color, s.image);
    return;
  }
  if (fillMethod == FillMethod::Vertical) {
    const float h = r.height * amount, dv = (uv.w - uv.y) * amount;
    if (fillOrigin == kTop)
      mesh.AddQuad({r.x, r.y, r.width, h}, {uv.x, uv.y, uv.z, uv.y + dv}, paint.color, s.image);
    else
      mesh.AddQuad({r.x, r.y + r.height - h, r.width, h}, {uv.x, uv.w - dv, uv.z, uv.w}, paint.color, s.image);
    return;
  }
  // Radial: a fan from the middle, swept evenly in the rectangle's own unit square so that each
  // quarter of the amount covers one quarter of the rectangle whatever its shape. Maths here is
  // y up; the vertices flip to window pixels at the end.
  static constexpr float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};  // bottom, right, top, left
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float sweep = amount * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
  std::vector<float> angles{start};
  // Corners of the square lie at odd multiples of 45°; each one the sweep passes is a vertex.
  const float quarter = kPi / 2;
  const float dir = fillClockwise ? -1.0f : 1.0f;
  float corner = kPi / 4 + quarter * std::floor((start - kPi / 4) / quarter);
  if (dir > 0) corner += quarter;
  for (; (corner - start) * dir < std::abs(sweep); corner += quarter * dir)
    if ((corner - start) * dir > 1e-5f) angles.push_back(corner);
  angles.push_back(start + sweep);

  auto vertexAt = [&](Vec2 p) {
    const Vec2 f = (p + Vec2(1.0f)) * 0.5f;  // 0..1, y up
    UiVertex v;
    v.position = {r.x + f.x * r.width, r.y + (1 - f.y) * r.height};
    v.uv = {uv.x + f.x * (uv.z - uv.x), uv.w + f.y * (uv.y - uv.w)};
    v.color = paint.color;
    return v;
  };
  std::vector<UiVertex> fan{vertexAt({0, 0})};
  for (float a : angles) fan.push_back(vertexAt(SquareEdge(a)));
  mesh.AddFan(fan.data(), static_cast<uint32_t>(fan.size()), s.image);
}

}  // namespace ks
