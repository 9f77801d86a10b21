/*
 * Checks the triangles an Image produces and the pixels of the generated sprites. The drawing
 * tests set fields on an image in a UI fixture, collect the canvas's draw list, and compare vertex
 * positions, uvs and total area with hand-worked numbers. The sprite tests skip the canvas and
 * read RGBA bytes straight from UiSprites, judging shapes by how many pixels are solid, clear or
 * in between. Positions are window pixels with y down.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/ui/ui_sprites.h"
#include "ui_fixture.h"

namespace ks {
namespace {

using test::UiFixture;

// One image centred in a window. The member order matters: o is created through f, and image is
// added to o, so f has to be declared first.
struct ImageRig {
  UiFixture f;
  GameObject& o;
  Image& image;
  explicit ImageRig(Vec2 size, int width = 1920, int height = 1080)
      : f(width, height), o(f.At("image", {0, 0}, size)), image(o.AddComponent<Image>()) {}
  // Collects at the window's current size, so the positions compare directly with rect(). The
  // at(0) throws if the canvas gave no list, which makes an empty result fail loudly instead of
  // reading past the end.
  const UiDrawList& Draw() {
    std::vector<const UiDrawList*> out;
    f.ui().CollectUiDrawLists(f.ui().windowWidth(), f.ui().windowHeight(), out);
    return *out.at(0);
  }
  UiRect rect() { return o.GetComponent<RectTransform>()->screenRect(); }
};

// Sums half the absolute cross product of two edges of each triangle. Taking the absolute value
// makes the winding irrelevant, but triangles that overlap count twice, so a correct total also
// means that the mesh does not cover itself.
float Area(const UiDrawList& l) {
  float a = 0;
  // Written as i + 2 < size so that an empty index list does not wrap the unsigned subtraction.
  for (size_t i = 0; i + 2 < l.indices.size(); i += 3) {
    const Vec2 p = l.vertices[l.indices[i]].position, q = l.vertices[l.indices[i + 1]].position,
               r = l.vertices[l.indices[i + 2]].position;
    a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

struct RadialCase {
  int origin;
  bool clockwise;
  float amount;
  float area;  // share of the rectangle covered
  // Which side of the middle every vertex lies on (window pixels, y down): -1, +1, or 0 for any.
  int sideX, sideY;
};

TEST(UiImageFill, RadialCoversItsShareOnTheRightSide) {
  const RadialCase cases[] = {
      {Image::kRadialTop, true, 0.25f, 0.25f, +1, -1},     // top, clockwise: the top right quarter
      {Image::kRadialTop, false, 0.25f, 0.25f, -1, -1},    // anticlockwise: top left
      {Image::kRadialBottom, true, 0.25f, 0.25f, -1, +1},  // bottom, clockwise on screen runs left
      {Image::kRadialRight, true, 0.5f, 0.5f, 0, +1},      // right, clockwise: the lower half
      {Image::kRadialLeft, false, 0.5f, 0.5f, 0, +1},      // left, anticlockwise: also the lower half
      {Image::kRadialTop, true, 0.125f, 0.125f, +1, -1},   // to the corner: an eighth, wide or not
      // The sweep is even in angle (a clock hand): 216° from the bottom ends 36° past the top,
      // covering half plus tan(36°)/8.
      {Image::kRadialBottom, false, 0.6f, 0.5f + 0.72654f / 8, 0, 0},
      {Image::kRadialTop, true, 1.0f, 1.0f, 0, 0},
  };
  for (const auto& c : cases) {
    // The box is deliberately not square: its corner lies about 63° from the vertical, yet a fill
    // of 0.125 (45°) has to end there. The angle is therefore measured as if the box were a square
    // and then stretched. The triangle is 200 × 100 / 2 = 10000 of 80000 square pixels, an eighth.
    ImageRig r({400, 200});
    r.image.type = Image::Type::Filled;
    r.image.fillMethod = Image::FillMethod::Radial360;
    r.image.fillOrigin = c.origin;
    r.image.fillClockwise = c.clockwise;
    r.image.fillAmount = c.amount;
    const UiDrawList& l = r.Draw();
    const UiRect box = r.rect();
    EXPECT_NEAR(Area(l) / (box.width * box.height), c.area, 1e-3f) << "origin " << c.origin << " amount " << c.amount;
    for (const auto& v : l.vertices) {
      // With side 0 the product is 0 and the check holds for any vertex.
      EXPECT_GE((v.position.x - box.center().x) * static_cast<float>(c.sideX), -1e-3f);
      // Vertices on the centre line give 0, and the small negative limit absorbs rounding.
      EXPECT_GE((v.position.y - box.center().y) * static_cast<float>(c.sideY), -1e-3f);
      // uv follows position across the whole rectangle
      EXPECT_NEAR(v.uv.x, (v.position.x - box.x) / box.width, 1e-4f);
      EXPECT_NEAR(v.uv.y, (v.position.y - box.y) / box.height, 1e-4f);
    }
  }
  // At amount 0 the list still exists but holds no triangles; without a list, Draw() would throw.
  ImageRig none({100, 100});
  none.image.type = Image::Type::Filled;
  none.image.fillAmount = 0.0f;
  EXPECT_TRUE(none.Draw().indices.empty());
}

TEST(UiImageFill, HorizontalAndVerticalCropPositionAndUv) {
  ImageRig r({400, 200});  // 760..1160 × 440..640
  r.image.type = Image::Type::Filled;
  r.image.fillAmount = 0.25f;
  r.image.fillMethod = Image::FillMethod::Horizontal;
  // A quarter of 400 is 100 pixels, kept at the right: x from 1060 to 1160 and u from 0.75 to 1.
  // The picture is cropped, not squeezed.
  r.image.fillOrigin = Image::kRight;
  const UiDrawList& h = r.Draw();
  // An assertion that stops the test, because the lines below index into these vertices.
  ASSERT_EQ(h.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(h.vertices[0].position.x, 1060.0f);
  EXPECT_FLOAT_EQ(h.vertices[1].position.x, 1160.0f);
  EXPECT_FLOAT_EQ(h.vertices[0].uv.x, 0.75f);
  r.image.fillMethod = Image::FillMethod::Vertical;
  // A quarter of 200 is 50 pixels at the bottom, from 590 to 640. v grows downwards like y, so it
  // starts at 0.75.
  r.image.fillOrigin = Image::kBottom;
  const UiDrawList& v = r.Draw();
  EXPECT_FLOAT_EQ(v.vertices[0].position.y, 590.0f);
  EXPECT_FLOAT_EQ(v.vertices[2].position.y, 640.0f);
  EXPECT_FLOAT_EQ(v.vertices[0].uv.y, 0.75f);
}

TEST(UiImageDraw, SlicedCornersKeepTheirSizeAndPreserveAspectFits) {
  ImageRig r({600, 120}, 1280, 720);                    // scale 2/3: 400×80 pixels
  r.image.sprite = r.f.ui().sprites().RoundedRect(22);  // 48×48 image, 24 pixel borders
  r.image.type = Image::Type::Sliced;
  const UiDrawList& l = r.Draw();
  // Three columns by three rows of quads, each with four vertices of its own.
  ASSERT_EQ(l.vertices.size(), 9u * 4u);
  const UiRect box = r.rect();
  // The top left corner quad: 24 sprite pixels at 2/3 scale are 16 window pixels.
  EXPECT_NEAR(l.vertices[0].position.x, box.x, 1e-3f);
  EXPECT_NEAR(l.vertices[1].position.x, box.x + 16, 1e-3f);
  EXPECT_NEAR(l.vertices[2].position.y, box.y + 16, 1e-3f);
  EXPECT_NEAR(l.vertices[1].uv.x, 0.5f, 1e-4f);  // half of the 48 pixel image
  // The nine quads must tile the 400×80 box with no gap or overlap.
  EXPECT_FLOAT_EQ(Area(l), box.width * box.height);

  r.image.type = Image::Type::Simple;
  r.image.sprite = r.f.ui().sprites().Icon(UiIcon::Star, 64);
  // A square icon in a 400×80 box is limited by the height: it becomes 80 wide and is centred, so
  // it starts 40 left of the middle.
  r.image.preserveAspect = true;
  const UiDrawList& s = r.Draw();
  EXPECT_NEAR(s.vertices[1].position.x - s.vertices[0].position.x, 80.0f, 1e-3f) << "square in a wide box";
  EXPECT_NEAR(s.vertices[0].position.x, box.center().x - 40, 1e-3f);
}

// ---- generated art ----

struct Coverage {
  int full = 0, empty = 0, partial = 0;
};
// Sorts pixels by their alpha byte, the fourth of each RGBA group, which is why the index starts
// at 3 and steps by 4.
Coverage Measure(const UiImage& img) {
  Coverage c;
  for (size_t i = 3; i < img.rgba.size(); i += 4) {
    const uint8_t a = img.rgba[i];
    (a == 255 ? c.full : a == 0 ? c.empty : c.partial)++;
  }
  return c;
}

TEST(UiGeneratedSprites, IconsAreDistinctAntiAliasedWhiteShapes) {
  UiSprites sprites;
  std::set<std::vector<uint8_t>> seen;
  // Camera is the upper bound of the loop, so an icon numbered after it would not be checked.
  for (int i = 0; i <= static_cast<int>(UiIcon::Camera); ++i) {
    const auto icon = static_cast<UiIcon>(i);
    const Sprite& s = sprites.Icon(icon, 64);
    // Has to stop the test on failure, since the image pointer is dereferenced next.
    ASSERT_TRUE(s) << IconName(icon);
    const UiImage& img = *s.image;
    EXPECT_EQ(img.width, 64);
    const Coverage c = Measure(img);
    const int n = 64 * 64;
    EXPECT_GT(c.full, n / 10) << IconName(icon) << " has a body";
    EXPECT_GT(c.empty, n / 10) << IconName(icon) << " leaves space around";
    EXPECT_GT(c.partial, 64) << IconName(icon) << " has soft edges";
    for (size_t p = 0; p < img.rgba.size(); p += 4) ASSERT_EQ(img.rgba[p], 255);
    // Inserting into the set fails when identical pixels are already there, so a duplicate icon
    // shows up here.
    EXPECT_TRUE(seen.insert(img.rgba).second) << IconName(icon) << " looks like another icon";
    // Compares addresses: asking again for the same icon and size must return the same Sprite
    // object.
    EXPECT_EQ(&sprites.Icon(icon, 64), &s) << "made once";
  }
}

TEST(UiGeneratedSprites, CircleRingAndArrowShapes) {
  UiSprites sprites;
  const UiImage& circle = *sprites.Circle(128).image;
  const Coverage c = Measure(circle);
  // An edge pixel counts as half covered, which is about right on average around the rim.
  const float filled = (static_cast<float>(c.full) + 0.5f * static_cast<float>(c.partial)) / (128.0f * 128.0f);
  // The circle's diameter is 126 in a 128 pixel image, so it fills π/4 × (126/128)², about 0.761
  // of the square.
  EXPECT_NEAR(filled, 3.14159f / 4 * (126.0f / 128) * (126.0f / 128), 0.01f);
  // Pixels are stored row by row, four bytes each, with alpha last. x and y must be inside the
  // image.
  auto alpha = [](const UiImage& img, int x, int y) {
    return img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3];
  };
  EXPECT_EQ(alpha(circle, 64, 64), 255);
  EXPECT_EQ(alpha(circle, 0, 0), 0);
  const UiImage& ring = *sprites.Ring(128, 0.2f).image;
  EXPECT_EQ(alpha(ring, 64, 64), 0) << "a ring is hollow";
  // Straight above the centre and 6 pixels from the top edge, this point lies within the band.
  EXPECT_EQ(alpha(ring, 64, 6), 255);
  const UiImage& up = *sprites.Arrow(UiArrow::Up, 64).image;
  const UiImage& right = *sprites.Arrow(UiArrow::Right, 64).image;
  EXPECT_EQ(alpha(up, 32, 10), 255) << "tip at the top";
  EXPECT_EQ(alpha(up, 32, 60), 0);
  EXPECT_EQ(alpha(right, 52, 32), 255) << "tip at the right";
  EXPECT_EQ(alpha(right, 32, 6), 0);
  // A rounded rectangle's corner pixel is clear and its middle solid.
  const UiImage& round = *sprites.RoundedRect(10).image;
  EXPECT_EQ(alpha(round, 0, 0), 0);
  EXPECT_EQ(alpha(round, 1, 1), 0);
  EXPECT_EQ(alpha(round, round.width / 2, round.height / 2), 255);
  // Row 2 is already solid halfway along the top edge, so only the corners are cut away.
  EXPECT_EQ(alpha(round, round.width / 2, 2), 255);
}

}  // namespace
}  // namespace ks
