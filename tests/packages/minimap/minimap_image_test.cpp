#include "packages/minimap/minimap_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/ui/ui_draw_list.h"

namespace ks::minimap {
namespace {

bool Covered(const std::vector<DiscStrip>& strips, float x, float y) {
  for (const DiscStrip& s : strips)
    if (x >= s.rect.x && x <= s.rect.x + s.rect.width && y >= s.rect.y && y <= s.rect.y + s.rect.height) return true;
  return false;
}

TEST(MinimapImageTest, StripsStayInsideTheCircleAndCoverItToWithinAStrip) {
  const UiRect r{100.0f, 40.0f, 300.0f, 300.0f};
  const int n = 48;
  const auto strips = DiscStrips(r, n);
  ASSERT_FALSE(strips.empty());
  const Vec2 c = r.center();
  const float radius = 150.0f, strip = 300.0f / n;
  for (const DiscStrip& s : strips) {
    // Every corner within the circle: nothing of the square picture shows outside it.
    for (const Vec2 p :
         {Vec2(s.rect.x, s.rect.y), Vec2(s.rect.x + s.rect.width, s.rect.y), Vec2(s.rect.x, s.rect.y + s.rect.height),
          Vec2(s.rect.x + s.rect.width, s.rect.y + s.rect.height)})
      EXPECT_LE(std::hypot(p.x - c.x, p.y - c.y), radius + 1e-3f);
    // The texture part matches the place on the picture.
    EXPECT_NEAR(s.uv.x, (s.rect.x - r.x) / r.width, 1e-5f);
    EXPECT_NEAR(s.uv.z, (s.rect.x + s.rect.width - r.x) / r.width, 1e-5f);
    EXPECT_NEAR(s.uv.y, (s.rect.y - r.y) / r.height, 1e-5f);
    EXPECT_NEAR(s.uv.w, (s.rect.y + s.rect.height - r.y) / r.height, 1e-5f);
  }
  // Any point more than a strip's height inside the rim is drawn (the ring frame covers the rest).
  for (float y = r.y; y <= r.y + r.height; y += 3.0f)
    for (float x = r.x; x <= r.x + r.width; x += 3.0f)
      if (std::hypot(x - c.x, y - c.y) < radius - strip) {
        EXPECT_TRUE(Covered(strips, x, y)) << x << ", " << y;
      }
}

TEST(MinimapImageTest, DrawsTheTextureAsADiscOrAsTheWholeRectangle) {
  MinimapImage image;
  image.texture = std::make_shared<int>(7);
  const UiPaint paint{{0.0f, 0.0f, 200.0f, 200.0f}, 1.0f, Vec4(1.0f)};
  UiDrawList round;
  UiMeshBuilder roundMesh(round);
  image.Populate(roundMesh, paint);
  EXPECT_EQ(round.vertices.size(), DiscStrips(paint.screenRect, image.strips).size() * 4);
  ASSERT_EQ(round.batches.size(), 1u) << "one texture, one batch";
  EXPECT_EQ(round.batches[0].engineTexture, image.texture);

  image.round = false;
  UiDrawList square;
  UiMeshBuilder squareMesh(square);
  image.Populate(squareMesh, paint);
  EXPECT_EQ(square.vertices.size(), 4u);

  image.texture = nullptr;  // before the camera's texture is given: the panel shows through
  UiDrawList none;
  UiMeshBuilder noneMesh(none);
  image.Populate(noneMesh, paint);
  EXPECT_TRUE(none.vertices.empty());
}

TEST(MinimapImageTest, AnEmptyRectangleHasNoStrips) {
  EXPECT_TRUE(DiscStrips({0, 0, 0, 100}, 32).empty());
  EXPECT_TRUE(DiscStrips({0, 0, 100, 100}, 0).empty());
}

}  // namespace
}  // namespace ks::minimap
