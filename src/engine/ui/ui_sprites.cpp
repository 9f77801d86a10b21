/*
 * Paints white shapes with soft edges into square images and caches them as sprites. A shape is a
 * function giving the signed distance from a point to its edge; small primitives are joined with
 * Union and carved with Cut, and Paint samples the result once per pixel and turns distance into
 * alpha. The UiSprites methods build a text key from their arguments, paint on the first request
 * and afterwards return the cached sprite. All distances must be in units of the [-1, 1] square,
 * because Paint scales them by the pixel size to get its edge.
 */
#include "engine/ui/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

namespace ks {

namespace {

constexpr float kPi = 3.14159265358979f;

// ---- signed distances (negative inside), in the unit square [-1, 1]², y up ----

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float Circle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }
float Band(float d, float halfWidth) { return std::abs(d) - halfWidth; }  // a shape's outline
float Box(Vec2 p, Vec2 c, Vec2 half, float radius = 0.0f) {
  // The radius is taken off the half size here and given back below, so rounding never makes the
  // box larger: with half width 0.42 and radius 0.1, a point at x = 0.42 on the side still gets
  // 0.1 - 0.1 = 0.
  const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
  return Len(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  // Clamping to the two ends gives the stroke round caps, so strokes sharing an end point join
  // without a notch. The ends must differ, or this divides by zero.
  const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}
// Works for convex and concave outlines in either winding. Needs at least one point, and
// neighbouring points must differ. The distance stays squared until the end, so one square root is
// enough.
float Polygon(Vec2 p, std::initializer_list<Vec2> pts) {
  const std::vector<Vec2> v(pts);
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
    d = std::min(d, Dot(b, b));
    // An edge flips the sign when it spans the point's height and lies on the counted side, so an
    // odd number of crossings means inside. Using >= for one end and < for the other keeps a
    // corner shared by two edges from counting twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// The mirror folds map all five points onto one half point, so a single edge is enough to measure.
// It runs from the tip at (0, r) to the inner corner 36° away at radius r * rf, which for the star
// icon is 0.92 * 0.45 = 0.414.
float Star5(Vec2 p, float r, float rf) {
  const Vec2 k1{0.809016994f, -0.587785252f}, k2{-k1.x, k1.y};
  p.x = std::abs(p.x);
  p -= 2.0f * std::max(Dot(k1, p), 0.0f) * k1;
  p -= 2.0f * std::max(Dot(k2, p), 0.0f) * k2;
  p.x = std::abs(p.x);
  p.y -= r;
  const Vec2 ba = rf * Vec2(-k1.y, k1.x) - Vec2(0, 1);
  const float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, r);
  return Len(p - ba * h) * (p.y * ba.x - p.x * ba.y > 0 ? 1.0f : -1.0f);
}
Vec2 Rotate(Vec2 p, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
float Union(float a, float b) { return std::min(a, b); }
// Keeps what is inside a and outside b. Order matters when combining: a part joined after a cut
// can fill the hole again.
float Cut(float a, float b) { return std::max(a, -b); }

using Field = std::function<float(Vec2)>;

// White pixels whose alpha is the coverage of the shape, anti-aliased over one pixel.
std::shared_ptr<UiImage> Paint(int size, const Field& field) {
  auto img = std::make_shared<UiImage>();
  img->id = NextUiImageId();
  img->version = 1;
  img->width = img->height = size;
  img->rgba.resize(static_cast<size_t>(size) * size * 4);
  const float pixel = 2.0f / static_cast<float>(size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples at pixel centres and turns y over, as rows run downwards while shapes have y up.
      // At size 4 a pixel is 0.5 wide, so the first one samples (-0.75, 0.75).
      const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel};
      // The ramp is one pixel wide and centred on the edge: a distance of 0 gives alpha 128, half
      // a pixel inside gives 255 and half a pixel outside gives 0.
      const float coverage = std::clamp(0.5f - field(p) / pixel, 0.0f, 1.0f);
      uint8_t* px = &img->rgba[(static_cast<size_t>(y) * size + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
    }
  return img;
}

float IconField(UiIcon icon, Vec2 p) {
  switch (icon) {
    case UiIcon::Coin: {
      float d = Circle(p, {0, 0}, 0.92f);
      // Carves a groove from radius 0.67 to 0.77, leaving a rim around the face.
      d = Cut(d, Band(Circle(p, {0, 0}, 0.72f), 0.05f));
      return Cut(d, Box(p, {0, 0}, {0.1f, 0.38f}, 0.08f));
    }
    case UiIcon::FuelPump: {
      float d = Box(p, {-0.22f, -0.02f}, {0.42f, 0.78f}, 0.1f);
      d = Cut(d, Box(p, {-0.22f, 0.4f}, {0.26f, 0.17f}, 0.04f));
      d = Union(d, Box(p, {-0.22f, -0.86f}, {0.56f, 0.08f}, 0.03f));
      d = Union(d, Segment(p, {0.2f, 0.45f}, {0.62f, 0.45f}, 0.07f));
      d = Union(d, Segment(p, {0.62f, 0.45f}, {0.62f, -0.45f}, 0.07f));
      return Union(d, Segment(p, {0.62f, -0.45f}, {0.82f, -0.3f}, 0.07f));
    }
    case UiIcon::Spanner: {
      float d = Segment(p, {-0.6f, -0.6f}, {0.3f, 0.3f}, 0.13f);
      float head = Circle(p, {0.45f, 0.45f}, 0.38f);
      // Turns the diagonal onto q's x axis, so the jaw can be cut with an upright box.
      const Vec2 q = Rotate(p - Vec2(0.66f, 0.66f), -kPi / 4);
      head = Cut(head, Box(q, {0, 0}, {0.32f, 0.14f}));  // the jaw opens along the handle
      d = Union(d, head);
      const float tail = Cut(Circle(p, {-0.62f, -0.62f}, 0.24f), Circle(p, {-0.62f, -0.62f}, 0.1f));
      // The hole is cut from the handle as well as from the tail ring, since the handle's round
      // end would otherwise cover it.
      return Union(Cut(d, Circle(p, {-0.62f, -0.62f}, 0.1f)), tail);
    }
    case UiIcon::Pause:
      return Union(Box(p, {-0.33f, 0}, {0.17f, 0.7f}, 0.06f), Box(p, {0.33f, 0}, {0.17f, 0.7f}, 0.06f));
    case UiIcon::Play:
      return Polygon(p, {{-0.5f, 0.75f}, {-0.5f, -0.75f}, {0.8f, 0.0f}});
    case UiIcon::Home: {
      const float roof = Polygon(p, {{-0.92f, 0.02f}, {0.92f, 0.02f}, {0.0f, 0.86f}});
      const float body = Box(p, {0, -0.42f}, {0.6f, 0.46f});
      // The body reaches 0.04 and the roof starts at 0.02, so they overlap without a seam. The
      // door goes down to -0.9, past the body's bottom at -0.88, which leaves it open at the foot.
      return Cut(Union(roof, body), Box(p, {0, -0.58f}, {0.17f, 0.32f}));
    }
    case UiIcon::Restart: {
      float ring = Band(Circle(p, {0, 0}, 0.6f), 0.13f);
      const float a0 = kPi / 6, a1 = kPi * 4 / 9;  // the gap runs from 30° to 80°
      // The wedge's far corners lie at radius 2 so that its straight outer side stays clear of the
      // ring, which ends at 0.73.
      ring =
          Cut(ring, Polygon(p, {{0, 0}, {2 * std::cos(a0), 2 * std::sin(a0)}, {2 * std::cos(a1), 2 * std::sin(a1)}}));
      // The arrowhead sits on the ring's middle line where the gap starts: n points outwards and
      // spans its base, t points along the ring into the gap and gives the tip.
      const Vec2 c = 0.6f * Vec2(std::cos(a0), std::sin(a0));
      const Vec2 n{std::cos(a0), std::sin(a0)}, t{-std::sin(a0), std::cos(a0)};
      return Union(ring, Polygon(p, {c + n * 0.32f, c - n * 0.32f, c + t * 0.34f}));
    }
    case UiIcon::MapPin: {
      // At height 0.05 the circle is about 0.50 wide to each side, so the triangle's corners at
      // 0.49 sit just inside it and the outline runs on smoothly.
      const float d = Union(Circle(p, {0, 0.3f}, 0.56f), Polygon(p, {{-0.49f, 0.05f}, {0.0f, -0.92f}, {0.49f, 0.05f}}));
      return Cut(d, Circle(p, {0, 0.3f}, 0.22f));
    }
    case UiIcon::Star:
      return Star5(p - Vec2(0, -0.06f), 0.92f, 0.45f);
    case UiIcon::Horn: {
      float d = Box(p, {-0.7f, 0}, {0.14f, 0.15f}, 0.04f);
      d = Union(d, Polygon(p, {{-0.58f, 0.16f}, {-0.58f, -0.16f}, {0.3f, -0.6f}, {0.3f, 0.6f}}));
      const Vec2 q = p - Vec2(0.3f, 0);
      // Sound waves: two arcs in a wedge opening to the right.
      const float wedge = std::max(-q.x, std::abs(q.y) - q.x * 0.9f);
      // Taking the larger distance keeps only the part of each ring inside the wedge, about 42°
      // above and below the axis.
      for (float r : {0.38f, 0.6f}) d = Union(d, std::max(Band(Len(q) - r, 0.055f), wedge));
      return d;
    }
    case UiIcon::Camera: {
      float d = Union(Box(p, {0, -0.12f}, {0.88f, 0.56f}, 0.12f), Box(p, {-0.32f, 0.5f}, {0.26f, 0.16f}, 0.05f));
      d = Cut(d, Band(Circle(p, {0, -0.12f}, 0.36f), 0.08f));
      return Cut(d, Circle(p, {0.62f, 0.28f}, 0.07f));
    }
  }
  // A value outside the enum counts as outside the shape everywhere, giving a fully transparent
  // image.
  return 1.0f;
}

}  // namespace

// The names are part of the cache key in UiSprites::Icon, so two icons sharing a name would also
// share a picture.
const char* IconName(UiIcon icon) {
  switch (icon) {
    case UiIcon::Coin:
      return "coin";
    case UiIcon::FuelPump:
      return "fuel";
    case UiIcon::Spanner:
      return "spanner";
    case UiIcon::Pause:
      return "pause";
    case UiIcon::Play:
      return "play";
    case UiIcon::Home:
      return "home";
    case UiIcon::Restart:
      return "restart";
    case UiIcon::MapPin:
      return "pin";
    case UiIcon::Star:
      return "star";
    case UiIcon::Horn:
      return "horn";
    case UiIcon::Camera:
      return "camera";
  }
  return "?";
}

std::shared_ptr<UiImage> PaintRoundedRect(int radius) {
  radius = std::max(1, radius);
  const int size = 2 * radius + 4;
  // In pixels here, so the corner radius is exact.
  const float half = static_cast<float>(size) * 0.5f;
  // Radius 8 gives a 20 pixel image and a box reaching 9 from the centre, one clear pixel short of
  // the border. Dividing by half brings the distance back to the units Paint expects.
  return Paint(size, [&](Vec2 p) {
    return Box(p * half, {0, 0}, Vec2(half - 1.0f), static_cast<float>(radius)) / half;
  });
}

std::shared_ptr<UiImage> PaintCircle(int diameter) {
  const float edge = 1.0f - 2.0f / static_cast<float>(diameter);  // one clear pixel around
  return Paint(diameter, [&](Vec2 p) { return Circle(p, {0, 0}, edge); });
}

std::shared_ptr<UiImage> PaintRing(int diameter, float thickness) {
  const float edge = 1.0f - 2.0f / static_cast<float>(diameter);
  // Thickness is a fraction of the outer radius and grows inwards: 0.25 puts the inner rim at
  // three quarters of edge, while the outer rim stays put.
  const float band = std::clamp(thickness, 0.01f, 1.0f) * edge;
  return Paint(diameter, [&](Vec2 p) { return Band(Circle(p, {0, 0}, edge - band * 0.5f), band * 0.5f); });
}

std::shared_ptr<UiImage> PaintArrow(UiArrow direction, int size) {
  float turn = 0;  // drawn pointing up, then turned
  if (direction == UiArrow::Right) turn = -kPi / 2;
  if (direction == UiArrow::Down) turn = kPi;
  if (direction == UiArrow::Left) turn = kPi / 2;
  return Paint(size, [&](Vec2 p) {
    // The sample point turns the opposite way to the picture: for Right, the point (1, 0) becomes
    // (0, 1), where the upright arrow has its tip.
    const Vec2 q = Rotate(p, -turn);
    return Union(Box(q, {0, -0.3f}, {0.15f, 0.5f}, 0.04f), Polygon(q, {{-0.66f, 0.1f}, {0.66f, 0.1f}, {0.0f, 0.86f}}));
  });
}

std::shared_ptr<UiImage> PaintIcon(UiIcon icon, int size) {
  return Paint(size, [icon](Vec2 p) { return IconField(icon, p); });
}

const Sprite& UiSprites::RoundedRect(int radius) {
  const std::string key = "round" + std::to_string(radius);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  // Uses the same lower limit as PaintRoundedRect, so the border covers the clear pixel, the
  // corner and one pixel of straight side. Radius 8 gives 10, half of the 20 pixel image.
  const float b = static_cast<float>(std::max(1, radius) + 2);
  return cache_.emplace(key, Sprite::Whole(PaintRoundedRect(radius), {b, b, b, b})).first->second;
}

const Sprite& UiSprites::Circle(int diameter) {
  const std::string key = "circle" + std::to_string(diameter);
  auto it = cache_.find(key);
  return it != cache_.end() ? it->second : cache_.emplace(key, Sprite::Whole(PaintCircle(diameter))).first->second;
}

const Sprite& UiSprites::Ring(int diameter, float thickness) {
  // The thickness is written with six decimals, so values that agree that far share one image.
  const std::string key = "ring" + std::to_string(diameter) + "/" + std::to_string(thickness);
  auto it = cache_.find(key);
  return it != cache_.end() ? it->second
                            : cache_.emplace(key, Sprite::Whole(PaintRing(diameter, thickness))).first->second;
}

const Sprite& UiSprites::Arrow(UiArrow direction, int size) {
  const std::string key = "arrow" + std::to_string(static_cast<int>(direction)) + "/" + std::to_string(size);
  auto it = cache_.find(key);
  return it != cache_.end() ? it->second
                            : cache_.emplace(key, Sprite::Whole(PaintArrow(direction, size))).first->second;
}

const Sprite& UiSprites::Icon(UiIcon icon, int size) {
  const std::string key = std::string("icon-") + IconName(icon) + "/" + std::to_string(size);
  auto it = cache_.find(key);
  return it != cache_.end() ? it->second : cache_.emplace(key, Sprite::Whole(PaintIcon(icon, size))).first->second;
}

const Sprite& UiSprites::White() {
  auto it = cache_.find("white");
  if (it != cache_.end()) return it->second;
  auto img = std::make_shared<UiImage>();
  img->id = NextUiImageId();
  img->version = 1;
  img->width = img->height = 4;
  // Every byte is 255, alpha included, so multiplying by a vertex colour leaves that colour
  // unchanged.
  img->rgba.assign(4 * 4 * 4, 255);
  return cache_.emplace("white", Sprite::Whole(std::move(img))).first->second;
}

}  // namespace ks
