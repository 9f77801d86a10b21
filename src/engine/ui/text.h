#pragma once
// A label: UTF-8 text in its rectangle with a size, colour, alignment, word wrapping, line
// spacing and optional best fit. Glyphs come from the UI service's font atlas at the pixel size
// the canvas scale gives, so text stays sharp at any window size.
#include <string>
#include <vector>

#include "engine/ui/graphic.h"

namespace ks {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// Where the last layout put every glyph, in window pixels.
struct TextLayout {
  struct PlacedGlyph {
    char32_t codepoint;
    float x;         // pen position
    float baseline;  // y of the baseline (window pixels, y down)
    float advance;
  };
  struct Line {
    int firstGlyph = 0;
    int glyphCount = 0;  // spaces where the line broke are left out
    float width = 0;     // from the first pen position to the end of the last glyph's advance
    float left = 0;
    float baseline = 0;
  };
  int pixelSize = 0;
  float fontSize = 0;  // in canvas units, after best fit
  std::vector<PlacedGlyph> glyphs;
  std::vector<Line> lines;
  float height = 0;  // all lines, in pixels
};

class Text : public Graphic {
 public:
  // Labels take no pointer hits unless asked to, so a label never shields what is under it
  // (a press on a button's label reaches the button either way: hits go up the tree).
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 32;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;          // break lines at spaces to fit the width
  float lineSpacing = 1.0f;  // times the font's line height
  bool bestFit = false;      // shrink (never below minSize) until it fits the rectangle
  float bestFitMinSize = 10;
  float bestFitMaxSize = 64;

  const TextLayout& layout() const { return layout_; }

  void Prepare(const UiPaint& paint) override;
  void Populate(UiMeshBuilder& mesh, const UiPaint& paint) override;

 private:
  // Everything the layout depends on; an unchanged label is not laid out again.
  struct Inputs {
    std::string text;
    UiRect rect;
    float scale, fontSize, lineSpacing, minSize, maxSize;
    TextAnchor alignment;
    bool wrap, bestFit;
    bool operator==(const Inputs&) const = default;
  };
  TextLayout Arrange(Font& font, const std::u32string& cps, const UiRect& rect, float scale, float size) const;
  TextLayout layout_;
  Inputs laidOut_{};
  bool hasLayout_ = false;
};

}  // namespace ks
