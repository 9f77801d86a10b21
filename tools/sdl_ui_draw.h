/*
 * Turns a UI draw list into SDL geometry calls, one per batch, with images kept as textures
 * between frames. Draw converts all vertices once, then asks the TextureCache for each batch's
 * image, which is uploaded only when it is new or its version has changed. The cache owns its
 * textures, so it has to be destroyed before the renderer that made them.
 */
#pragma once
// Draws the UI's draw list with SDL's 2D renderer, for the tools that show a UI without the
// game's renderer (ui_sandbox, hud_view).
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/ui/ui_draw_list.h"

namespace ks::tools {

// UI images as SDL textures, uploaded again whenever their version changes.
struct TextureCache {
  SDL_Renderer* renderer;
  std::map<uint64_t, std::pair<uint32_t, SDL_Texture*>> textures;
  ~TextureCache() {
    for (auto& [id, t] : textures) SDL_DestroyTexture(t.second);
  }
  SDL_Texture* Get(const UiImage& img) {
    // A new id gives a zeroed slot, so the null texture forces the first upload whatever the
    // version.
    auto& slot = textures[img.id];
    if (slot.second && slot.first == img.version) return slot.second;
    if (slot.second) SDL_DestroyTexture(slot.second);
    slot.second = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    SDL_UpdateTexture(slot.second, nullptr, img.rgba.data(), img.width * 4);
    SDL_SetTextureBlendMode(slot.second, SDL_BLENDMODE_BLEND);
    slot.first = img.version;
    return slot.second;
  }
};

inline void Draw(SDL_Renderer* renderer, TextureCache& cache, const UiDrawList& list) {
  std::vector<SDL_Vertex> vertices;
  for (const UiVertex& v : list.vertices) {
    // Adding 0.5 rounds to nearest: 0.5 becomes 128, not 127.
    auto channel = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    vertices.push_back({{v.position.x, v.position.y},
                        {channel(v.color.r), channel(v.color.g), channel(v.color.b), channel(v.color.a)},
                        {v.uv.x, v.uv.y}});
  }
  for (const UiBatch& b : list.batches) {
    const SDL_Rect clip{static_cast<int>(b.clip.x), static_cast<int>(b.clip.y), static_cast<int>(b.clip.z),
                        static_cast<int>(b.clip.w)};
    // A negative clip width means no clipping.
    SDL_RenderSetClipRect(renderer, b.clip.z < 0 ? nullptr : &clip);
    // Only the start is offset; the index values still count from the front of the whole vertex
    // list.
    const auto* indices = reinterpret_cast<const int*>(list.indices.data() + b.firstIndex);
    SDL_RenderGeometry(renderer, b.image ? cache.Get(*b.image) : nullptr, vertices.data(),
                       static_cast<int>(vertices.size()), indices, static_cast<int>(b.indexCount));
  }
  // Left set, the clip would also cut whatever is drawn next.
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace ks::tools
