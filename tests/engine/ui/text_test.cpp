/*
 * Checks text layout and the glyph atlas against the real font, with no stored pixel values. A
 * TextRig hangs one Text on a fixed-size box; a test sets its fields, calls Layout to run the UI's
 * collect pass, and reads back lines and glyphs. Expected widths come from Width, which adds up
 * the same font's advances and kerning, so the checks hold whatever the metrics are. The layout
 * belongs to the Text, so a figure to be compared across two passes has to be copied first.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"
#include "ui_fixture.h"

namespace ks {
namespace {

using test::UiFixture;

// The width of a run of text in pen advances (with kerning), as a line would measure it.
float Width(Font& font, int px, const std::string& s) {
  // The first code point has no predecessor, so prev starts at 0 and kerning is added from the
  // second one on.
  float w = 0;
  char32_t prev = 0;
  for (char32_t c : DecodeUtf8(s)) {
    if (prev) w += font.Kerning(prev, c, px);
    w += font.Advance(c, px);
    prev = c;
  }
  return w;
}

// Rebuilds a line from its glyph range, so a test sees which characters the wrap really put there
// and not a slice of the source string.
std::string LineText(const Text& t, size_t i) {
  const auto& line = t.layout().lines[i];
  std::u32string cps;
  for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
    cps.push_back(t.layout().glyphs[static_cast<size_t>(g)].codepoint);
  return EncodeUtf8(cps);
}

// Members are initialised in declaration order: box needs the fixture, and text needs box. At the
// default window the canvas scale is 1, so font size 32 is also 32 pixels, the size the tests pass
// to Width and Metrics.
struct TextRig {
  UiFixture f;
  GameObject& box;
  Text& text;
  explicit TextRig(Vec2 size, int width = 1920, int height = 1080)
      : f(width, height), box(f.At("label", {0, 0}, size)), text(box.AddComponent<Text>()) {
    text.fontSize = 32;
  }
  Font& font() { return *f.ui().font(); }
  // Collecting the draw lists is what brings the layout up to date, so call this after changing a
  // field; text.layout() on its own reads the result of the last pass. The list itself is dropped
  // here.
  const TextLayout& Layout() {
    std::vector<const UiDrawList*> out;
    f.ui().CollectUiDrawLists(f.ui().windowWidth(), f.ui().windowHeight(), out);
    return text.layout();
  }
  UiRect rect() { return box.GetComponent<RectTransform>()->screenRect(); }
};

TEST(UiText, FontIsFound) {
  UiFixture f;
  ASSERT_NE(f.ui().font(), nullptr) << "DejaVu Sans (fonts-dejavu-core) should be installed";
  EXPECT_GT(f.ui().font()->Advance(U'W', 32), f.ui().font()->Advance(U'i', 32));
}

TEST(UiText, WrapsAtSpacesGreedilyInGlyphAdvances) {
  const std::string words = "taxi rank ahead turn left at the lights";
  UiFixture probe;
  // One pixel less than the three words need, so "taxi rank" is the longest start that fits. The
  // probe fixture exists because the limit is needed before the rig can be built.
  const float limit = Width(*probe.ui().font(), 32, "taxi rank ahead") - 1.0f;  // "ahead" must go down
  TextRig r({limit, 400});
  r.text.text = words;
  const TextLayout& l = r.Layout();
  ASSERT_GE(l.lines.size(), 3u);
  EXPECT_EQ(LineText(r.text, 0), "taxi rank");
  std::string joined;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    const std::string line = LineText(r.text, i);
    // One space goes back in at each break, so the result equals the source only if the wrap
    // dropped exactly that space and no letter.
    joined += (i ? " " : "") + line;
    EXPECT_NEAR(l.lines[i].width, Width(r.font(), 32, line), 0.01f);
    EXPECT_LE(l.lines[i].width, limit) << line;
    if (i + 1 < l.lines.size()) {
      // Greedy: the next line's first word would not have fitted on this one.
      const std::string next = LineText(r.text, i + 1);
      // When the next line is a single word, find returns npos and substr takes the whole line.
      EXPECT_GT(Width(r.font(), 32, line + " " + next.substr(0, next.find(' '))), limit) << line;
    }
  }
  EXPECT_EQ(joined, words) << "only the spaces at the breaks are dropped";
  // Without wrapping it is one line, wider than the box.
  r.text.wrap = false;
  EXPECT_EQ(r.Layout().lines.size(), 1u);
  EXPECT_NEAR(r.text.layout().lines[0].width, Width(r.font(), 32, words), 0.01f);
}

TEST(UiText, NewlinesLongWordsAndLineSpacing) {
  TextRig r({150, 400});
  r.text.text = "Fare\nTip";
  r.text.lineSpacing = 1.5f;
  const TextLayout& l = r.Layout();
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_EQ(LineText(r.text, 1), "Tip");
  // Spacing multiplies the font's own line height, so 1.5 puts the baselines one and a half line
  // heights apart, to within a pixel.
  EXPECT_NEAR(l.lines[1].baseline - l.lines[0].baseline, 1.5f * r.font().Metrics(32).lineHeight, 1.0f);

  r.text.text = "Supercalifragilistic";  // one word wider than the box breaks between letters
  r.text.lineSpacing = 1.0f;
  const TextLayout& w = r.Layout();
  EXPECT_GE(w.lines.size(), 2u);
  // The word has 20 letters. Adding up the glyphs over the lines shows that no letter was lost or
  // repeated at a break.
  size_t glyphs = 0;
  for (const auto& line : w.lines) {
    EXPECT_LE(line.width, 150.0f);
    EXPECT_GT(line.glyphCount, 0);
    glyphs += static_cast<size_t>(line.glyphCount);
  }
  EXPECT_EQ(glyphs, 20u);
}

TEST(UiText, AlignmentPlacesTheBlockInTheRectangle) {
  // The nine anchors run row by row from the upper left: a % 3 picks the column and a / 3 the row.
  // For example, 5 is column 2, row 1: right edge, middle height.
  for (int a = 0; a < 9; ++a) {
    TextRig r({600, 300});
    r.text.text = "Go";
    r.text.alignment = static_cast<TextAnchor>(a);
    const TextLayout& l = r.Layout();
    const UiRect box = r.rect();
    const FontMetrics m = r.font().Metrics(32);
    const auto& line = l.lines[0];
    // y grows downwards, so the ascender is subtracted and the descender, a positive depth, is
    // added. With one line, these two edges bound the whole block.
    const float top = line.baseline - m.ascender, bottom = line.baseline + m.descender;
    const int column = a % 3, row = a / 3;
    const std::string what = "alignment " + std::to_string(a);
    // Left edge, middle or right edge of the line against the box's; likewise top and bottom.
    const float lineAt[3] = {line.left, line.left + line.width / 2, line.left + line.width};
    const float boxAt[3] = {box.x, box.center().x, box.x + box.width};
    const float blockAt[3] = {top, (top + bottom) / 2, bottom};
    const float boxRowAt[3] = {box.y, box.center().y, box.y + box.height};
    EXPECT_NEAR(lineAt[column], boxAt[column], 1.0f) << what;
    EXPECT_NEAR(blockAt[row], boxRowAt[row], 1.0f) << what;
  }
}

TEST(UiText, SizeFollowsTheCanvasScaleAndGlyphsBecomeAtlasQuads) {
  // 1280×720 is two thirds of 1920×1080 on both axes, so the scale is 2/3 whichever axis the
  // scaler favours, and font size 30 becomes 20 pixels.
  TextRig r({600, 100}, 1280, 720);  // scale 2/3
  r.text.fontSize = 30;
  r.text.text = "Zoë paid €5";
  r.text.color = {1, 0.5f, 0, 1};
  std::vector<const UiDrawList*> out;
  r.f.ui().CollectUiDrawLists(1280, 720, out);
  const TextLayout& l = r.text.layout();
  EXPECT_EQ(l.pixelSize, 20);
  // The string is 14 bytes long, because ë takes two and € takes three. Spaces keep a glyph in the
  // layout but draw no quad, which leaves 9 quads of 6 indices.
  EXPECT_EQ(l.glyphs.size(), 11u) << "code points, not bytes";
  ASSERT_EQ(out[0]->batches.size(), 1u);
  EXPECT_EQ(out[0]->batches[0].image, r.font().atlas());
  EXPECT_EQ(out[0]->indices.size(), 9u * 6u) << "one quad per glyph but the two spaces";
  for (const auto& v : out[0]->vertices) {
    EXPECT_EQ(v.color, Vec4(1, 0.5f, 0, 1));
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.y, 1.0f);
  }
  // The literal is split because a hex escape takes in as many hex digits as follow, and b is one
  // of them.
  r.text.text =
      "a\xff"
      "b";  // a broken byte shows as the replacement character
  r.Layout();
  ASSERT_EQ(r.text.layout().glyphs.size(), 3u);
  EXPECT_EQ(r.text.layout().glyphs[1].codepoint, U'\uFFFD');
}

TEST(UiText, BestFitShrinksUntilItFits) {
  TextRig r({300, 80});
  r.text.text = "Deliver the passenger to the station before the timer runs out";
  r.text.bestFit = true;
  r.text.bestFitMinSize = 8;
  r.text.bestFitMaxSize = 60;
  const TextLayout& l = r.Layout();
  EXPECT_LT(l.fontSize, 60.0f);
  EXPECT_GE(l.fontSize, 8.0f);
  EXPECT_LE(l.height, 80.0f);
  for (const auto& line : l.lines) EXPECT_LE(line.width, 300.0f);
  // Copied before the text changes, since l refers to the layout that the next pass works on. The
  // second text must get back to 60 and not start from this shrunken size.
  const float fitted = l.fontSize;
  r.text.text = "OK";
  EXPECT_FLOAT_EQ(r.Layout().fontSize, 60.0f) << "a short text fits at the largest size";
  EXPECT_GT(r.text.layout().fontSize, fitted);
}

TEST(UiGlyphAtlas, GrowsKeepingGlyphsAndBumpsItsVersion) {
  UiFixture f;
  Font& font = *f.ui().font();
  const uint64_t id = font.atlas()->id;
  const uint32_t fresh = font.atlas()->version;
  // Kept by value: growing the atlas may move the glyph, and the old position is needed to read
  // its pixels now.
  const Glyph a = font.GetGlyph(U'A', 40);
  ASSERT_TRUE(a.inAtlas);
  const uint32_t afterOne = font.atlas()->version;
  EXPECT_GT(afterOne, fresh) << "new pixels, new version";
  EXPECT_EQ(font.atlas()->width, Font::kInitialAtlasSize);
  std::vector<uint8_t> alphaOfA;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      alphaOfA.push_back(font.atlas()->rgba[((a.atlasY + y) * font.atlas()->width + a.atlasX + x) * 4 + 3]);

  // Big glyphs of many letters overflow the first 256×256 page.
  for (char32_t c = U'a'; c <= U'z'; ++c) font.GetGlyph(c, 96);
  const UiImagePtr& after = font.atlas();
  EXPECT_EQ(after->id, id) << "the same image, grown";
  EXPECT_GT(after->version, afterOne);
  EXPECT_GT(static_cast<size_t>(after->width) * after->height,
            static_cast<size_t>(Font::kInitialAtlasSize) * Font::kInitialAtlasSize);
  EXPECT_EQ(after->rgba.size(), static_cast<size_t>(after->width) * after->height * 4);
  // Looked up afresh, because the place and the atlas width may both have changed. The pixels are
  // then compared relative to the glyph's own corner.
  const Glyph* again = font.FindGlyph(U'A', 40);
  ASSERT_NE(again, nullptr);
  size_t i = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x, ++i)
      ASSERT_EQ(after->rgba[((again->atlasY + y) * after->width + again->atlasX + x) * 4 + 3], alphaOfA[i])
          << "pixels kept";
  // Every glyph made so far has its own place: no two overlap.
  std::vector<const Glyph*> all{again};
  for (char32_t c = U'a'; c <= U'z'; ++c) all.push_back(font.FindGlyph(c, 96));
  for (size_t p = 0; p < all.size(); ++p)
    for (size_t q = p + 1; q < all.size(); ++q) {
      const Glyph& g = *all[p];
      const Glyph& h = *all[q];
      // Two rectangles are apart when one ends at or before the other's start on either axis, so
      // glyphs that merely touch pass. With 27 glyphs this checks 351 pairs.
      const bool apart = g.atlasX + g.width <= h.atlasX || h.atlasX + h.width <= g.atlasX ||
                         g.atlasY + g.height <= h.atlasY || h.atlasY + h.height <= g.atlasY;
      EXPECT_TRUE(apart) << p << " and " << q;
    }
}

}  // namespace
}  // namespace ks
