/*
 * Checks what a RawImage puts into the UI's draw list: the quad's corners, UVs and colour, the
 * texture its batch carries, and where one batch ends and the next begins. The tests place
 * elements through the fixture, set their fields and read the collected list directly, so nothing
 * is rendered. Textures are compared by identity, which lets a shared integer take the place of a
 * real one.
 */
#include "engine/ui/raw_image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "ui_fixture.h"

namespace ks {
namespace {

using test::UiFixture;

// The local vector holds just pointers; the list itself belongs to the UI, so the reference
// outlives this call. Read it before drawing again, as the next collection may rebuild it. With no
// list at all, at(0) throws.
const UiDrawList& Draw(UiFixture& f) {
  std::vector<const UiDrawList*> out;
  f.ui().CollectUiDrawLists(f.ui().windowWidth(), f.ui().windowHeight(), out);
  return *out.at(0);
}

// The UI never looks inside an engine texture, so any object stands in for one here.
UiEngineTexture FakeTexture() { return std::make_shared<const int>(7); }

TEST(UiRawImage, CarriesItsTextureWithRectUvAndColour) {
  UiFixture f;
  GameObject& o = f.At("map", {0, 0}, {400, 200});  // 760..1160 × 440..640
  auto& raw = o.AddComponent<RawImage>();
  raw.texture = FakeTexture();
  // Two corners, not a corner and a size: u runs from 0.25 to 0.75 and v from 0 to 0.5. Vertex 0
  // is the top left corner and vertex 2 the bottom right.
  raw.uvRect = {0.25f, 0.0f, 0.75f, 0.5f};
  raw.color = {1.0f, 0.5f, 0.5f, 0.8f};
  const UiDrawList& l = Draw(f);
  ASSERT_EQ(l.batches.size(), 1u);
  EXPECT_EQ(l.batches[0].engineTexture, raw.texture);
  EXPECT_EQ(l.batches[0].image, nullptr);
  EXPECT_EQ(l.batches[0].indexCount, 6u);
  ASSERT_EQ(l.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(l.vertices[0].position.x, 760.0f);
  EXPECT_FLOAT_EQ(l.vertices[0].position.y, 440.0f);
  EXPECT_FLOAT_EQ(l.vertices[2].position.x, 1160.0f);
  EXPECT_FLOAT_EQ(l.vertices[2].position.y, 640.0f);
  EXPECT_FLOAT_EQ(l.vertices[0].uv.x, 0.25f);
  EXPECT_FLOAT_EQ(l.vertices[0].uv.y, 0.0f);  // the top edge takes v0
  EXPECT_FLOAT_EQ(l.vertices[2].uv.x, 0.75f);
  EXPECT_FLOAT_EQ(l.vertices[2].uv.y, 0.5f);
  EXPECT_FLOAT_EQ(l.vertices[0].color.a, 0.8f);
  EXPECT_FLOAT_EQ(l.vertices[0].color.g, 0.5f);

  // Without a texture it is a plain rectangle, and the list holds nothing of the old one.
  raw.texture = nullptr;
  const UiDrawList& plain = Draw(f);
  ASSERT_EQ(plain.batches.size(), 1u);
  EXPECT_EQ(plain.batches[0].engineTexture, nullptr);
  EXPECT_EQ(plain.batches[0].image, nullptr);
  EXPECT_EQ(plain.vertices.size(), 4u);
}

TEST(UiRawImage, BatchesBreakWhereTheTextureChangesAndOnlyThere) {
  UiFixture f;
  // Each call makes a separate object, so a and b differ although both hold the same number.
  const UiEngineTexture a = FakeTexture(), b = FakeTexture();
  auto icon = std::make_shared<UiImage>();
  icon->id = NextUiImageId();
  icon->width = icon->height = 2;
  // 2×2 pixels of four bytes each, all opaque white.
  icon->rgba.assign(16, 255);
  // Drawn in this order: plain image, raw a, raw a, raw b, sprite image, raw a.
  struct Item {
    UiEngineTexture texture;  // nullptr: an Image
    UiImagePtr sprite;
  };
  const std::vector<Item> items = {{nullptr, nullptr}, {a, nullptr},    {a, nullptr},
                                   {b, nullptr},       {nullptr, icon}, {a, nullptr}};
  for (size_t i = 0; i < items.size(); ++i) {
    // At a step of 120 the elements, 100 wide, do not overlap, yet the batches must still follow
    // the drawing order.
    GameObject& o = f.At("item" + std::to_string(i), {static_cast<float>(i) * 120.0f - 300.0f, 0}, {100, 100});
    if (items[i].texture) {
      o.AddComponent<RawImage>().texture = items[i].texture;
    } else {
      auto& image = o.AddComponent<Image>();
      if (items[i].sprite) image.sprite = Sprite::Whole(items[i].sprite);
    }
  }
  const UiDrawList& l = Draw(f);
  struct Expected {
    UiEngineTexture texture;
    UiImagePtr image;
    uint32_t quads;
  };
  // The two neighbouring a's merge into one batch of two quads. The last a gets its own, because
  // joining it to the earlier ones would draw it before b and the icon.
  const std::vector<Expected> expected = {
      {nullptr, nullptr, 1}, {a, nullptr, 2}, {b, nullptr, 1}, {nullptr, icon, 1}, {a, nullptr, 1}};
  ASSERT_EQ(l.batches.size(), expected.size());
  uint32_t first = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(l.batches[i].engineTexture, expected[i].texture);
    EXPECT_EQ(l.batches[i].image, expected[i].image);
    // The batches must follow each other in the index buffer without gaps; here they start at 0,
    // 6, 18, 24 and 30.
    EXPECT_EQ(l.batches[i].firstIndex, first);
    EXPECT_EQ(l.batches[i].indexCount, expected[i].quads * 6);
    first += expected[i].quads * 6;
  }
}

}  // namespace
}  // namespace ks
