#pragma once
// A font face with a glyph atlas: glyphs are rasterised on first use at the pixel size asked
// for and packed into one RGBA image (white, coverage in alpha), which grows when full and bumps
// its version. FreeType stays inside font.cpp.
#include <memory>
#include <string>

#include "engine/ui/ui_draw_list.h"

namespace ks {

struct Glyph {
  float advance = 0;  // pixels to the next pen position
  int bearingX = 0;   // pen to the bitmap's left edge
  int bearingY = 0;   // baseline up to the bitmap's top edge
  int width = 0, height = 0;
  int atlasX = 0, atlasY = 0;  // top left in the atlas
  bool inAtlas = false;        // false for blank glyphs (space) and when the atlas is full
};

struct FontMetrics {
  float ascender = 0;    // baseline up to the top of tall glyphs
  float descender = 0;   // baseline down to the bottom (positive)
  float lineHeight = 0;  // baseline to baseline
};

class Font {
 public:
  // nullptr when the file cannot be read as a font.
  static std::unique_ptr<Font> Load(const std::string& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  FontMetrics Metrics(int pixelSize);
  // The glyph, rasterised into the atlas if it is not there yet (the atlas may grow).
  const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
  // The glyph if it has already been made, or nullptr; never touches the atlas.
  const Glyph* FindGlyph(char32_t codepoint, int pixelSize) const;
  float Kerning(char32_t left, char32_t right, int pixelSize);
  float Advance(char32_t codepoint, int pixelSize) { return GetGlyph(codepoint, pixelSize).advance; }

  const UiImagePtr& atlas() const;
  static constexpr int kInitialAtlasSize = 256;
  static constexpr int kMaxAtlasSize = 4096;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// DejaVu Sans as fontconfig finds it, else from the usual font folders, else whatever
// fontconfig offers for sans-serif; empty when there is no font at all.
std::string FindDefaultFontFile();

}  // namespace ks
