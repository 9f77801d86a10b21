/*
 * Locates a default font file and turns characters into glyph images with FreeType. A glyph is
 * rendered on first request, packed into a shared atlas and cached by character and pixel size;
 * metrics and kerning are cached in the same way. The FreeType face has one active size at a time,
 * so whatever depends on size goes through SetSize first. Packing may replace the atlas image, so
 * a reference to it must be taken again after new glyphs are made.
 */
#include "engine/ui/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/ui/sprite.h"

namespace ks {

namespace {

// Size fills the high 32 bits and the character the low 32, so 'A' (65) at 16 pixels is 16 * 2^32
// + 65 and no two pairs collide.
uint64_t GlyphKey(char32_t cp, int size) { return (static_cast<uint64_t>(size) << 32) | cp; }

// A horizontal strip of the atlas filled from left to right; `x` is the next free column.
struct Shelf {
  int y, height, x;
};

// Fontconfig answers with its closest font even when the requested family is not installed, so
// requireDejaVu checks the family that actually came back. Returns an empty string when nothing
// suitable is found.
std::string FontconfigMatch(const char* pattern, bool requireDejaVu) {
  std::string found;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return found;
  if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern))) {
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      const bool hasFile = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
      const bool hasFamily = FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family;
      const bool isDejaVu = hasFamily && std::strstr(reinterpret_cast<const char*>(family), "DejaVu Sans");
      // The strings belong to `match`, so the path is copied before the pattern is destroyed.
      if (hasFile && (isDejaVu || !requireDejaVu)) found = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return found;
}

// Looks in the user's folders before the system ones and returns the first file with exactly this
// name. Errors go to `ec` instead of being thrown; one that stops a walk ends that folder only,
// and the search moves on to the next.
std::string SearchFontFolders(const std::string& fileName) {
  std::vector<std::filesystem::path> roots;
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome)
    roots.emplace_back(std::string(dataHome) + "/fonts");
  if (const char* home = std::getenv("HOME"); home && *home) {
    roots.emplace_back(std::string(home) + "/.local/share/fonts");
    roots.emplace_back(std::string(home) + "/.fonts");
  }
  roots.emplace_back("/usr/share/fonts");
  roots.emplace_back("/usr/local/share/fonts");
  for (const auto& root : roots) {
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) continue;
    std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied,
                                                     ec),
        end;
    for (; !ec && it != end; it.increment(ec))
      if (it->path().filename() == fileName) return it->path().string();
  }
  return {};
}

}  // namespace

std::string FindDefaultFontFile() {
  // The answer cannot change during a run and fontconfig's start-up is slow; ask once.
  static std::once_flag once;
  static std::string file;
  std::call_once(once, [] {
    file = FontconfigMatch("DejaVu Sans", true);
    if (file.empty()) file = SearchFontFolders("DejaVuSans.ttf");
    if (file.empty()) file = FontconfigMatch("sans-serif", false);
  });
  // An empty result is kept too, so a font installed later is not noticed until the next run.
  return file;
}

// The FreeType handles, caches and packing state behind a Font. `atlas` and `atlasView` must refer
// to the same image, so replacing one means replacing both.
struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int currentSize = 0;
  std::unordered_map<uint64_t, Glyph> glyphs;
  std::unordered_map<int, FontMetrics> metrics;
  std::unordered_map<uint64_t, float> kerning;  // (left, right, size): labels are laid out often
  std::shared_ptr<UiImage> atlas;
  UiImagePtr atlasView;
  std::vector<Shelf> shelves;
  int nextShelfY = 0;

  // The face goes first because closing the library also releases the faces it still owns. The
  // null checks cover a Load that stopped halfway.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  // Skips the FreeType call when the size is already active. On failure currentSize keeps its old
  // value.
  bool SetSize(int size) {
    if (size == currentSize) return true;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
    currentSize = size;
    return true;
  }

  // Doubles one side: 256 × 256 becomes 256 × 512, then 512 × 512. Existing glyphs keep their
  // pixel positions, but texture coordinates divided by the atlas size must be recomputed. A new
  // image is built, so holders of the old one still have it unchanged.
  void Grow() {
    auto next = std::make_shared<UiImage>();
    next->id = atlas->id;
    next->version = atlas->version + 1;
    // Grow the shorter side (height first), so the atlas stays near square.
    next->width = atlas->width < atlas->height ? atlas->width * 2 : atlas->width;
    next->height = atlas->width < atlas->height ? atlas->height : atlas->height * 2;
    next->rgba.assign(static_cast<size_t>(next->width) * next->height * 4, 0);
    // Copied row by row because a wider image has a longer row stride.
    for (int y = 0; y < atlas->height; ++y) {
      std::memcpy(&next->rgba[static_cast<size_t>(y) * next->width * 4],
                  &atlas->rgba[static_cast<size_t>(y) * atlas->width * 4], static_cast<size_t>(atlas->width) * 4);
    }
    // Every texel is white; only alpha carries coverage, so filtering at glyph edges stays white.
    for (size_t i = 0; i < next->rgba.size(); i += 4) next->rgba[i] = next->rgba[i + 1] = next->rgba[i + 2] = 255;
    atlas = std::move(next);
    atlasView = atlas;
  }

  // Finds room for a w × h box; false when the atlas is at its largest and full.
  bool Pack(int w, int h, int& outX, int& outY) {
    // Each pass tries the open shelves, then a new shelf, then grows the atlas and starts over.
    // Shelves stay valid after growth, and a wider atlas gives them more room.
    for (;;) {
      for (auto& s : shelves) {
        // A box must fill at least three quarters of the shelf's height, to limit waste: on a 20
        // pixel shelf, height 15 fits (60 >= 60) but 14 does not (56 < 60).
        if (h <= s.height && h * 4 >= s.height * 3 && s.x + w <= atlas->width) {
          outX = s.x;
          outY = s.y;
          s.x += w;
          return true;
        }
      }
      if (nextShelfY + h <= atlas->height && w <= atlas->width) {
        shelves.push_back({nextShelfY, h, w});
        outX = 0;
        outY = nextShelfY;
        nextShelfY += h;
        return true;
      }
      if (atlas->width >= kMaxAtlasSize && atlas->height >= kMaxAtlasSize) return false;
      Grow();
    }
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

// On an early return the Impl destructor releases whatever was opened so far.
std::unique_ptr<Font> Font::Load(const std::string& file) {
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
  if (FT_New_Face(impl->library, file.c_str(), 0, &impl->face) != 0) {
    impl->face = nullptr;
    return nullptr;
  }
  // Later lookups pass Unicode code points, so the face needs its Unicode map active.
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  auto atlas = std::make_shared<UiImage>();
  atlas->id = NextUiImageId();
  atlas->version = 1;
  atlas->width = atlas->height = kInitialAtlasSize;
  atlas->rgba.assign(static_cast<size_t>(kInitialAtlasSize) * kInitialAtlasSize * 4, 0);
  for (size_t i = 0; i < atlas->rgba.size(); i += 4) atlas->rgba[i] = atlas->rgba[i + 1] = atlas->rgba[i + 2] = 255;
  impl->atlas = atlas;
  impl->atlasView = atlas;
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const UiImagePtr& Font::atlas() const { return impl_->atlasView; }

FontMetrics Font::Metrics(int pixelSize) {
  auto it = impl_->metrics.find(pixelSize);
  if (it != impl_->metrics.end()) return it->second;
  FontMetrics m;
  if (impl_->SetSize(pixelSize)) {
    const FT_Size_Metrics& sm = impl_->face->size->metrics;
    // FreeType gives these in 64ths of a pixel, so 960 means 15. Its descender is negative below
    // the baseline and is negated here. If the size cannot be set, zeros are cached.
    m.ascender = static_cast<float>(sm.ascender) / 64.0f;
    m.descender = static_cast<float>(-sm.descender) / 64.0f;
    m.lineHeight = static_cast<float>(sm.height) / 64.0f;
  }
  impl_->metrics[pixelSize] = m;
  return m;
}

const Glyph* Font::FindGlyph(char32_t codepoint, int pixelSize) const {
  auto it = impl_->glyphs.find(GlyphKey(codepoint, pixelSize));
  return it == impl_->glyphs.end() ? nullptr : &it->second;
}

// Failures are cached as well, so each character and size is rendered at most once. A glyph that
// finds no room keeps its advance and size with inAtlas false, so text still spaces correctly. The
// returned reference survives later insertions, since unordered_map does not move its elements.
const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
  const uint64_t key = GlyphKey(codepoint, pixelSize);
  if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
  Glyph g;
  if (impl_->SetSize(pixelSize) && FT_Load_Char(impl_->face, codepoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    int x = 0, y = 0;
    // One pixel of clear space around each glyph keeps neighbours out of filtered edges.
    if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY &&
        impl_->Pack(g.width + 2, g.height + 2, x, y)) {
      // The packed box is two pixels larger each way, so a box at column 10 puts the bitmap at
      // column 11.
      g.atlasX = x + 1;
      g.atlasY = y + 1;
      g.inAtlas = true;
      // Taken only after Pack, which may have replaced the image.
      UiImage& img = *impl_->atlas;
      for (int row = 0; row < g.height; ++row)
        for (int col = 0; col < g.width; ++col)
          img.rgba[(static_cast<size_t>(g.atlasY + row) * img.width + g.atlasX + col) * 4 + 3] =
              bm.buffer[row * bm.pitch + col];
      // The pixels changed in place under the same id, so the version is what shows a reader its
      // copy is out of date.
      ++img.version;
    }
  }
  return impl_->glyphs.emplace(key, g).first->second;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
  if (!FT_HAS_KERNING(impl_->face)) return 0.0f;
  // 21 bits for each character and 22 for the size fill the 64 exactly; the highest code point,
  // 0x10FFFF, fits in 21.
  const uint64_t key = (static_cast<uint64_t>(left & 0x1FFFFF) << 43) |
                       (static_cast<uint64_t>(right & 0x1FFFFF) << 22) | static_cast<uint64_t>(pixelSize & 0x3FFFFF);
  if (auto it = impl_->kerning.find(key); it != impl_->kerning.end()) return it->second;
  float value = 0.0f;
  FT_Vector k{0, 0};
  // Kerning is scaled to the face's active size, hence SetSize before the query. An x of -64 means
  // one pixel closer; a failed query caches 0.
  const FT_UInt a = FT_Get_Char_Index(impl_->face, left), b = FT_Get_Char_Index(impl_->face, right);
  if (impl_->SetSize(pixelSize) && FT_Get_Kerning(impl_->face, a, b, FT_KERNING_DEFAULT, &k) == 0)
    value = static_cast<float>(k.x) / 64.0f;
  impl_->kerning.emplace(key, value);
  return value;
}

}  // namespace ks
