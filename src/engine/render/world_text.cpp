/*
 * Sets a string into a texture and shows it on a quad whose size follows from the line height. A
 * build measures the lines, fills the background, blends each glyph from the font atlas on the
 * CPU, then updates texture, material and mesh. The inputs of the last build are kept in built_,
 * and LateUpdate rebuilds only when one of them differs. All texts share one font, and Awake must
 * have found or added the renderer before anything can be shown.
 */
#include "engine/render/world_text.h"

#include <algorithm>
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace ks {

namespace {

// One face for every world text of the run, loaded on first use.
Font* SharedFont() {
  // Runs once. If no font file is found, the null is kept too and the search is not repeated.
  static const std::unique_ptr<Font> font = [] {
    const std::string file = FindDefaultFontFile();
    return file.empty() ? nullptr : Font::Load(file);
  }();
  return font.get();
}

struct Line {
  std::u32string glyphs;
  float width = 0;
};

std::vector<Line> SplitLines(const std::u32string& text) {
  std::vector<Line> lines(1);
  for (char32_t c : text) {
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().glyphs.push_back(c);
    }
  }
  return lines;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

void WorldText::Awake() {
  renderer_ = gameObject().GetComponent<MeshRenderer>();
  if (!renderer_) renderer_ = &gameObject().AddComponent<MeshRenderer>();
  material_ = Material::Create(Vec4(1.0f), Material::Shading::Transparent);
  material_->castShadows = false;
  renderer_->material = material_;
  renderer_->castShadows = false;
  Rebuild();
}

void WorldText::LateUpdate() {
  if (Changed()) Rebuild();
}

bool WorldText::Changed() const {
  // Only inputs are compared; the sizes in built_ are results of the build.
  return built_.text != text || built_.lineHeight != lineHeight || built_.color != color ||
         built_.background != background || built_.alignment != alignment || built_.pixelSize != pixelSize;
}

void WorldText::Rebuild() {
  // Recorded before the early returns, so a missing font is warned about once per change and not
  // every frame. The result sizes stay zero unless the build completes.
  built_ = {text, lineHeight, color, background, alignment, pixelSize, 0, 0, Vec2(0.0f)};
  Font* font = SharedFont();
  if (!renderer_) return;
  if (!font || text.empty()) {
    if (!font && !text.empty()) engine().log().Warning("WorldText: no font to set '" + text + "' in");
    renderer_->mesh = nullptr;
    return;
  }
  // built_ keeps the unclamped value; storing the clamped one would make a pixelSize of 4 look
  // changed every frame.
  const int px = std::clamp(pixelSize, 8, 256);
  const FontMetrics metrics = font->Metrics(px);
  std::vector<Line> lines = SplitLines(DecodeUtf8(text));
  // Every glyph first, so the atlas has finished growing before anything is read from it.
  for (Line& line : lines) {
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
      line.width += font->Advance(line.glyphs[i], px);
      if (i > 0) line.width += font->Kerning(line.glyphs[i - 1], line.glyphs[i], px);
    }
  }
  // A margin on each side: 48 pixels gives 48 / 8 + 1 = 7, and the smallest size, 8, still gets 2.
  const int padding = px / 8 + 1;
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  const int w = static_cast<int>(widest) + 2 * padding;
  const int h = static_cast<int>(metrics.lineHeight * static_cast<float>(lines.size())) + 2 * padding;
  std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = ToByte(background.r);
    rgba[i + 1] = ToByte(background.g);
    rgba[i + 2] = ToByte(background.b);
    rgba[i + 3] = ToByte(background.a);
  }
  const UiImage& atlas = *font->atlas();
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    float pen = static_cast<float>(padding);
    // With a widest line of 100 and this one 60, centring shifts the pen by 20 and right alignment
    // by 40.
    if (alignment == Align::Center) pen += (widest - line.width) * 0.5f;
    if (alignment == Align::Right) pen += widest - line.width;
    // Rows count downwards from the top, so the first baseline lies one ascender below the padding
    // and each further line one line height lower.
    const int baseline = padding + static_cast<int>(metrics.ascender + metrics.lineHeight * static_cast<float>(li));
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
      if (i > 0) pen += font->Kerning(line.glyphs[i - 1], line.glyphs[i], px);
      const Glyph* g = font->FindGlyph(line.glyphs[i], px);
      if (g && g->inAtlas) {
        const int x0 = static_cast<int>(pen) + g->bearingX, y0 = baseline - g->bearingY;
        for (int y = 0; y < g->height; ++y) {
          for (int x = 0; x < g->width; ++x) {
            const int tx = x0 + x, ty = y0 + y;
            // Bearings can carry a glyph past the edge of the image; those pixels are dropped
            // instead of written out of bounds.
            if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
            // The + 3 picks the alpha byte of the atlas pixel, which holds the coverage.
            const size_t src = (static_cast<size_t>(g->atlasY + y) * atlas.width + (g->atlasX + x)) * 4 + 3;
            const float coverage = atlas.rgba[src] / 255.0f;
            uint8_t* dst = &rgba[(static_cast<size_t>(ty) * w + tx) * 4];
            // Text over the background, by the glyph's coverage.
            const float a = coverage * color.a, under = dst[3] / 255.0f;
            // Colours are stored without alpha multiplied in, hence the division by outA below.
            // White at a = 0.5 over a fully transparent background gives outA 0.5 and colour 0.5 /
            // 0.5 = 1, so glyph edges stay white instead of darkening.
            const float outA = a + under * (1.0f - a);
            for (int c = 0; c < 3; ++c) {
              const float over = color[c] * a + dst[c] / 255.0f * under * (1.0f - a);
              dst[c] = ToByte(outA > 0 ? over / outA : 0.0f);
            }
            dst[3] = ToByte(outA);
          }
        }
      }
      pen += g ? g->advance : 0.0f;
    }
  }
  // An existing texture is refilled, which keeps its id and raises its version.
  if (texture_) {
    texture_->SetPixels(w, h, std::move(rgba));
  } else {
    texture_ = Texture::FromPixels(w, h, std::move(rgba));
    texture_->repeat = false;
  }
  material_->SetTexture("_MainTex", texture_);

  // The quad: metres per pixel from the line height, centred on the object, facing -Z.
  const float metresPerPixel = lineHeight / std::max(1.0f, metrics.lineHeight);
  const float qw = static_cast<float>(w) * metresPerPixel, qh = static_cast<float>(h) * metresPerPixel;
  auto mesh = renderer_->mesh ? renderer_->mesh : std::make_shared<Mesh>();
  const float x0 = -qw * 0.5f, x1 = qw * 0.5f, y0 = -qh * 0.5f, y1 = qh * 0.5f;
  mesh->positions = {{x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}, {x0, y0, 0}};
  mesh->normals.assign(4, Vec3(0, 0, -1));
  mesh->colors.assign(4, Vec4(1.0f));
  mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // texture rows run top to bottom
  // Clockwise as seen from the front (-Z), our winding for a front face.
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->MarkChanged();
  renderer_->mesh = mesh;
  renderer_->Refresh();
  built_.textureWidth = w;
  built_.textureHeight = h;
  built_.size = {qw, qh};
}

}  // namespace ks
