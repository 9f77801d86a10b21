/*
 * Paints small pictures from signed distance fields: functions that are negative inside a shape,
 * zero on its edge and positive outside. The helpers give basic shapes, which the painters combine
 * with min (union), max (intersection) and max with a negated field (cut-out). Each painter lists
 * its fields with colours from back to front, and Paint samples them at every pixel and blends
 * them into a sprite. Coordinates have y up and x from -1 to 1, and angles are in degrees,
 * counter-clockwise from the right.
 */
#include "content/hud/hud_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/ui_draw_list.h"

namespace ks {

namespace {

constexpr float kRad = 0.01745329252f;

float Len(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Circle(Vec2 p, Vec2 c, float r) { return Len(p - c) - r; }
float Band(float d, float half) { return std::abs(d) - half; }
// The half size includes the rounded corners: the box is shrunk by the radius, measured, then
// grown back, so the radius must not exceed either half size. The first term measures outside the
// box, the second inside.
float Box(Vec2 p, Vec2 c, Vec2 half, float radius = 0.0f) {
  const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
  return Len(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  // The nearest point along a-b as a fraction, clamped so the ends come out round. a and b must
  // differ, or this divides zero by zero.
  const float h = std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
  return Len(pa - ba * h) - r;
}
// Rotates counter-clockwise. Painters turn the sample point by the negative angle, which turns the
// drawn shape by the positive one.
Vec2 Turn(Vec2 p, float degrees) {
  const float c = std::cos(degrees * kRad), s = std::sin(degrees * kRad);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}
// The angle of p, counter-clockwise from the right, in [0, 360).
float Bearing(Vec2 p) {
  const float a = std::atan2(p.y, p.x) / kRad;
  return a < 0 ? a + 360.0f : a;
}
// Measures both angles from `from`, so an arc may cross 0: from 350 to 10 the span is 20, and
// bearing 5 lies 15 along it, inside. Adding 720 keeps fmod's argument positive for such angles. A
// full 360 sweep would come out as a span of 0.
bool WithinArc(float a, float from, float to) {
  const float span = std::fmod(to - from + 720.0f, 360.0f);
  return std::fmod(a - from + 720.0f, 360.0f) <= span;
}
// An arc of a circle of radius r between two bearings, `half` thick.
float Arc(Vec2 p, Vec2 c, float r, float half, float from, float to) {
  const Vec2 q = p - c;
  if (WithinArc(Bearing(q), from, to)) return Band(Len(q) - r, half);
  const Vec2 a = c + r * Vec2(std::cos(from * kRad), std::sin(from * kRad));
  const Vec2 b = c + r * Vec2(std::cos(to * kRad), std::sin(to * kRad));
  // Beyond the sweep the nearer end point counts, which gives the arc round caps.
  return std::min(Len(p - a), Len(p - b)) - half;
}

using Field = std::function<float(Vec2)>;
struct Layer {
  Field field;
  Vec4 color;
};

// Layers painted over each other (straight alpha), each anti-aliased over one pixel. The
// picture spans [-1, 1] across and as much upwards as its aspect gives, y up.
Sprite Paint(int width, int height, const std::vector<Layer>& layers) {
  auto img = std::make_shared<UiImage>();
  img->id = NextUiImageId();
  img->version = 1;
  img->width = width;
  img->height = height;
  img->rgba.resize(static_cast<size_t>(width) * height * 4);
  // One pixel's size in picture units, 2/128 = 0.015625 at width 128.
  const float pixel = 2.0f / static_cast<float>(width);
  const float top = static_cast<float>(height) / static_cast<float>(width);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Samples the pixel's centre. Row 0 is the top of the picture, hence the flipped y.
      const Vec2 p{(static_cast<float>(x) + 0.5f) * pixel - 1.0f, top - (static_cast<float>(y) + 0.5f) * pixel};
      Vec4 out{0.0f};
      for (const Layer& l : layers) {
        // Coverage from distance: 0.5 with the edge on the pixel's centre, 1 from half a pixel
        // inside, 0 from half a pixel outside. A field that is not scaled like a true distance
        // gets a softer or harder edge.
        const float a = std::clamp(0.5f - l.field(p) / pixel, 0.0f, 1.0f) * l.color.a;
        // Besides saving work, this keeps outA above zero for the division below.
        if (a <= 0.0f) continue;
        const float outA = a + out.a * (1.0f - a);
        const Vec3 rgb = (Vec3(l.color) * a + Vec3(out) * out.a * (1.0f - a)) / outA;
        out = Vec4(rgb, outA);
      }
      uint8_t* px = &img->rgba[(static_cast<size_t>(y) * width + x) * 4];
      for (int i = 0; i < 4; ++i) px[i] = static_cast<uint8_t>(std::lround(std::clamp(out[i], 0.0f, 1.0f) * 255.0f));
    }
  return Sprite::Whole(std::move(img));
}

Sprite PaintWhite(int size, const Field& field) { return Paint(size, size, {{field, Vec4(1.0f)}}); }

}  // namespace

Sprite PaintFace(Mood mood, int size) {
  const Vec4 ink{0.20f, 0.12f, 0.06f, 1.0f};
  const Vec4 skin = mood == Mood::Angry    ? Vec4(0.95f, 0.36f, 0.24f, 1.0f)
                    : mood == Mood::Sad    ? Vec4(0.55f, 0.72f, 0.98f, 1.0f)
                    : mood == Mood::Scared ? Vec4(0.78f, 0.90f, 0.55f, 1.0f)
                                           : Vec4(1.0f, 0.80f, 0.18f, 1.0f);
  std::vector<Layer> l;
  // The ink disc reaches 0.96 and the skin disc over it 0.86, leaving an outline 0.1 wide.
  l.push_back({[](Vec2 p) { return Circle(p, {0, 0}, 0.96f); }, ink});
  l.push_back({[](Vec2 p) { return Circle(p, {0, 0}, 0.86f); }, skin});
  // A highlight, so the face reads as a round badge.
  l.push_back({[](Vec2 p) { return Circle(p, {-0.28f, 0.36f}, 0.3f); }, Vec4(1, 1, 1, 0.22f)});
  const float eyeY = 0.22f;
  if (mood == Mood::Scared) {
    for (float x : {-0.32f, 0.32f}) {
      // x and eyeY are captured by value because the fields run in Paint, after this loop has
      // ended.
      l.push_back({[x, eyeY](Vec2 p) { return Circle(p, {x, eyeY}, 0.17f); }, Vec4(1.0f)});
      l.push_back({[x, eyeY](Vec2 p) { return Circle(p, {x, eyeY}, 0.08f); }, ink});
      l.push_back({[x](Vec2 p) { return Arc(p, {x, 0.36f}, 0.26f, 0.04f, 50, 130); }, ink});
    }
    l.push_back({[](Vec2 p) { return Box(p, {0, -0.38f}, {0.16f, 0.2f}, 0.15f); }, ink});
  } else {
    for (float x : {-0.32f, 0.32f})
      l.push_back({[x, eyeY](Vec2 p) { return Box(p, {x, eyeY}, {0.08f, 0.13f}, 0.08f); }, ink});
  }
  // Bearings 205 to 335 are the lower part of the circle, so the mouth curves up at its ends; the
  // sad mouth takes the upper part of a lower circle, 35 to 145.
  if (mood == Mood::Happy) l.push_back({[](Vec2 p) { return Arc(p, {0, -0.02f}, 0.46f, 0.07f, 205, 335); }, ink});
  if (mood == Mood::Sad) {
    l.push_back({[](Vec2 p) { return Arc(p, {0, -0.72f}, 0.4f, 0.065f, 35, 145); }, ink});
    l.push_back({[](Vec2 p) { return Circle(p, {0.36f, -0.06f}, 0.09f); }, Vec4(0.25f, 0.55f, 1.0f, 1.0f)});
  }
  if (mood == Mood::Angry) {
    l.push_back({[](Vec2 p) { return Segment(p, {-0.52f, 0.5f}, {-0.14f, 0.36f}, 0.06f); }, ink});
    l.push_back({[](Vec2 p) { return Segment(p, {0.52f, 0.5f}, {0.14f, 0.36f}, 0.06f); }, ink});
    l.push_back({[](Vec2 p) { return Box(p, {0, -0.42f}, {0.34f, 0.07f}, 0.06f); }, ink});
  }
  return Paint(size, size, l);
}

Sprite PaintSteeringWheel(int size) {
  const Vec4 rim{0.16f, 0.17f, 0.2f, 0.95f}, grip{0.26f, 0.27f, 0.31f, 1.0f}, spoke{0.55f, 0.57f, 0.62f, 1.0f};
  std::vector<Layer> l;
  l.push_back({[](Vec2 p) { return Band(Circle(p, {0, 0}, 0.84f), 0.13f); }, rim});
  l.push_back({[](Vec2 p) { return Band(Circle(p, {0, 0}, 0.84f), 0.07f); }, grip});
  // The top mark shows how far the wheel is turned.
  l.push_back({[](Vec2 p) { return Arc(p, {0, 0}, 0.84f, 0.12f, 80, 100); }, Vec4(1.0f, 0.76f, 0.12f, 1.0f)});
  // The spokes reach past the rim's inner edge at 0.71, so no gap shows; the hub layers that
  // follow cover the point where they meet.
  l.push_back({[](Vec2 p) {
                 return std::min({Segment(p, {0, 0}, {-0.74f, -0.1f}, 0.09f), Segment(p, {0, 0}, {0.74f, -0.1f}, 0.09f),
                                  Segment(p, {0, 0}, {0, -0.74f}, 0.09f)});
               },
               spoke});
  l.push_back({[](Vec2 p) { return Circle(p, {0, -0.05f}, 0.28f); }, rim});
  l.push_back({[](Vec2 p) { return Circle(p, {0, -0.05f}, 0.12f); }, Vec4(1.0f, 0.76f, 0.12f, 1.0f)});
  return Paint(size, size, l);
}

Sprite PaintPedal(bool tall, int size) {
  const int height = tall ? size * 2 : size;
  const float top = static_cast<float>(height) / static_cast<float>(size);  // the picture spans y in [-top, top]
  return Paint(size, height,
               {{[top](Vec2 p) {
                   const float plate = Box(p, {0, 0}, {0.9f, top - 0.08f}, 0.24f);
                   // Grip ribs across the upper part; the lower part keeps room for a word.
                   const float pitch = 0.3f;
                   // Folds y into one rib period, -0.15 to 0.15, so a single box repeats every
                   // 0.3. The added 20 periods keep fmod's argument positive down to the bottom of
                   // the plate.
                   const float ribY = std::fmod(p.y + 20.0f * pitch, pitch) - pitch * 0.5f;
                   const float ribs = std::max(Box(Vec2(p.x, ribY), {0, 0}, {0.6f, 0.05f}, 0.04f),
                                               Box(p, {0, 0.22f}, {0.7f, top - 0.5f}));
                   // The ribs are cut out of the plate as transparent grooves, not painted on it.
                   return std::max(plate, -ribs);
                 },
                 Vec4(1.0f)}});
}

// Ticks are spaced evenly from `from` to `to`, while the arc runs counter-clockwise, so the two
// agree when `to` is the larger by less than 360. From -45 to 225 with 6 ticks gives a mark every
// 45 degrees, seven in all, the two end ones longer.
Sprite PaintDialArc(float from, float to, int ticks, int size) {
  return PaintWhite(size, [from, to, ticks](Vec2 p) {
    float d = Arc(p, {0, 0}, 0.9f, 0.035f, from, to);
    for (int i = 0; i <= ticks; ++i) {
      const float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(std::max(ticks, 1))) * kRad;
      const Vec2 dir{std::cos(a), std::sin(a)};
      const float inner = (i == 0 || i == ticks) ? 0.66f : 0.76f;
      d = std::min(d, Segment(p, dir * inner, dir * 0.9f, 0.03f));
    }
    return d;
  });
}

Sprite PaintNeedle(float degrees, int size) {
  return PaintWhite(size, [degrees](Vec2 p) {
    const Vec2 q = Turn(p, -degrees);  // drawn along +x, then turned
    const float t = std::clamp(q.x / 0.82f, 0.0f, 1.0f);
    // The half width tapers linearly to 0.012 at the tip, x = 0.82; the box caps it at 0.06 near
    // the hub and ends the blade.
    const float blade = std::max(Box(q, {0.41f, 0}, {0.41f, 0.06f}), std::abs(q.y) - 0.06f * (1.0f - t) - 0.012f);
    return std::min(blade, Circle(p, {0, 0}, 0.13f));
  });
}

Sprite PaintVideoBadge(int size) {
  return PaintWhite(size, [](Vec2 p) {
    const float body = Box(p, {-0.16f, 0}, {0.58f, 0.46f}, 0.14f);
    // A wedge that starts at the body's right edge, x = 0.42, with half height 0.14 and widens to
    // 0.44 at x = 0.92.
    const float lens = std::max({p.x - 0.92f, 0.42f - p.x, std::abs(p.y) - (0.14f + (p.x - 0.42f) * 0.6f)});
    const Vec2 q = p - Vec2(-0.16f, 0);
    // A triangle pointing right, centred on the body's origin and subtracted below, so it shows as
    // a hole.
    const float play = std::max({-q.x - 0.16f, q.x * 0.87f + std::abs(q.y) - 0.2f});
    return std::max(std::min(body, lens), -play);
  });
}

Sprite PaintTiltPhone(int size) {
  return PaintWhite(size, [](Vec2 p) {
    const Vec2 q = Turn(p, -20.0f);
    // Band keeps only the outline of the box, so the phone is hollow; the small bar also uses q
    // and tilts with it.
    const float phone = Band(Box(q, {0, 0}, {0.3f, 0.56f}, 0.1f), 0.05f);
    const float arrows = std::min(Arc(p, {0, 0}, 0.8f, 0.05f, 110, 160), Arc(p, {0, 0}, 0.8f, 0.05f, 290, 340));
    return std::min({phone, arrows, Box(q, {0, -0.44f}, {0.1f, 0.03f}, 0.02f)});
  });
}

}  // namespace ks
