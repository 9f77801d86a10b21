/*
 * Lays text out in window pixels and turns the result into textured quads. Prepare builds layout_
 * through Arrange and Populate only reads it, so Prepare has to run first with the current paint.
 * Arrange makes two passes: the first picks line ranges as indices into the code points, the
 * second places the glyphs and aligns each line. With bestFit, Prepare calls Arrange repeatedly to
 * search for a pixel size.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/utf8.h"

namespace ks {

namespace {

struct Range {
  size_t begin, end;
};

}  // namespace

TextLayout Text::Arrange(Font& font, const std::u32string& cps, const UiRect& rect, float scale, float size) const {
  TextLayout out;
  out.pixelSize = std::max(1, static_cast<int>(std::lround(size * scale)));
  out.fontSize = size;
  const int px = out.pixelSize;
  const FontMetrics m = font.Metrics(px);
  auto advance = [&](char32_t prev, char32_t cp) {
    return font.Advance(cp, px) + (prev ? font.Kerning(prev, cp, px) : 0.0f);
  };

  // Greedy line breaking: a line ends at a newline, or before the glyph that would cross the
  // right edge, at the last space if the line has one, else (one long word) right there.
  std::vector<Range> ranges;
  const size_t n = cps.size();
  size_t start = 0;
  for (;;) {
    float x = 0;
    char32_t prev = 0;
    size_t lastSpace = SIZE_MAX;
    size_t j = start;
    bool ended = false;
    for (;; ++j) {
      if (j == n || cps[j] == U'\n') {
        // Reached at least once per call, so even empty text yields one range and ranges.size() -
        // 1 below cannot wrap around. A trailing newline adds an empty last line.
        ranges.push_back({start, j});
        ended = j == n;
        start = j + 1;
        break;
      }
      const float adv = advance(prev, cps[j]);
      // A space never forces a break; it may hang past the edge. j > start makes each break
      // consume at least one code point, without which a rectangle narrower than a glyph would
      // loop forever.
      if (wrap && cps[j] != U' ' && x + adv > rect.width && j > start) {
        if (lastSpace != SIZE_MAX) {
          // The space belongs to neither line: "ab cd" with 10-pixel advances, no kerning and a
          // width of 40 breaks at the d into [0, 2) and [3, 5).
          ranges.push_back({start, lastSpace});
          start = lastSpace + 1;
        } else {
          ranges.push_back({start, j});
          start = j;
        }
        break;
      }
      if (cps[j] == U' ') lastSpace = j;
      x += adv;
      prev = cps[j];
    }
    if (ended) break;
  }

  const float lineHeight = m.lineHeight * lineSpacing;
  out.height = static_cast<float>(ranges.size() - 1) * lineHeight + m.ascender + m.descender;
  // Three columns to a row: value 5 is column 2 (right), row 1 (middle).
  const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float top = rect.y;
  if (row == 1) top = rect.y + (rect.height - out.height) * 0.5f;
  if (row == 2) top = rect.y + rect.height - out.height;
  for (size_t i = 0; i < ranges.size(); ++i) {
    TextLayout::Line line;
    line.firstGlyph = static_cast<int>(out.glyphs.size());
    line.baseline = std::round(top + m.ascender + static_cast<float>(i) * lineHeight);
    float x = 0;
    char32_t prev = 0;
    for (size_t k = ranges[i].begin; k < ranges[i].end; ++k) {
      const float kern = prev ? font.Kerning(prev, cps[k], px) : 0.0f;
      x += kern;
      const float adv = font.Advance(cps[k], px);
      out.glyphs.push_back({cps[k], x, line.baseline, adv});
      x += adv;
      prev = cps[k];
    }
    line.glyphCount = static_cast<int>(out.glyphs.size()) - line.firstGlyph;
    line.width = x;
    float left = rect.x;
    if (column == 1) left = rect.x + (rect.width - x) * 0.5f;
    if (column == 2) left = rect.x + rect.width - x;
    line.left = std::round(left);
    // Glyph positions are relative to the line's start until its width, and so its left edge, is
    // known.
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
      out.glyphs[static_cast<size_t>(g)].x += line.left;
    out.lines.push_back(line);
  }
  return out;
}

void Text::Prepare(const UiPaint& paint) {
  auto* ui = engine().Get<UiSystem>();
  Font* font = ui ? ui->font() : nullptr;
  if (!font) {
    layout_ = {};
    return;
  }
  const UiRect& rect = paint.screenRect;
  Inputs inputs{text,           rect,           paint.scale, fontSize, lineSpacing,
                bestFitMinSize, bestFitMaxSize, alignment,   wrap,     bestFit};
  if (hasLayout_ && inputs == laidOut_) return;
  laidOut_ = std::move(inputs);
  hasLayout_ = true;
  const std::u32string cps = DecodeUtf8(text);
  if (!bestFit) {
    layout_ = Arrange(*font, cps, rect, paint.scale, fontSize);
    return;
  }
  auto fits = [&](const TextLayout& l) {
    if (l.height > rect.height) return false;
    for (const auto& line : l.lines)
      if (line.width > rect.width) return false;
    return true;
  };
  // The largest pixel size between the limits that fits; the smallest one if none does.
  int lo = std::max(1, static_cast<int>(std::lround(bestFitMinSize * paint.scale)));
  int hi = std::max(lo, static_cast<int>(std::lround(bestFitMaxSize * paint.scale)));
  // The sizes searched are already in pixels, hence the scale of 1.
  TextLayout best = Arrange(*font, cps, rect, 1.0f, static_cast<float>(lo));
  while (lo < hi) {
    // Rounding up keeps the search moving: with lo 10 and hi 11, rounding down would give 10 again
    // and, if that fits, never end.
    const int mid = (lo + hi + 1) / 2;
    TextLayout l = Arrange(*font, cps, rect, 1.0f, static_cast<float>(mid));
    if (fits(l)) {
      lo = mid;
      best = std::move(l);
    } else {
      hi = mid - 1;
    }
  }
  // Arrange was given pixels as the font size; 30 pixels at scale 1.5 are 20 canvas units.
  best.fontSize = static_cast<float>(best.pixelSize) / paint.scale;
  layout_ = std::move(best);
}

void Text::Populate(UiMeshBuilder& mesh, const UiPaint& paint) {
  auto* ui = engine().Get<UiSystem>();
  Font* font = ui ? ui->font() : nullptr;
  if (!font) return;
  const UiImagePtr& atlas = font->atlas();
  const float iw = static_cast<float>(atlas->width), ih = static_cast<float>(atlas->height);
  for (const auto& pg : layout_.glyphs) {
    const Glyph* g = font->FindGlyph(pg.codepoint, layout_.pixelSize);
    if (!g || !g->inAtlas) continue;
    // Window y is down, so bearingY is subtracted: a baseline at 100 with bearingY 12 puts the
    // quad's top at 88.
    const UiRect quad{std::round(pg.x) + static_cast<float>(g->bearingX), pg.baseline - static_cast<float>(g->bearingY),
                      static_cast<float>(g->width), static_cast<float>(g->height)};
    const Vec4 uv{static_cast<float>(g->atlasX) / iw, static_cast<float>(g->atlasY) / ih,
                  static_cast<float>(g->atlasX + g->width) / iw, static_cast<float>(g->atlasY + g->height) / ih};
    mesh.AddQuad(quad, uv, paint.color, atlas);
  }
}

}  // namespace ks
