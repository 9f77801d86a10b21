// Draws the game's desktop icon with the UI's own painters: a taxi-yellow disc with a dark map
// pin, at every size the hicolor icon theme asks for, so no size is a blurred copy of another.
//
//   app_icon <out-dir> <icon-name> [<stamp-file>]
//
// Writes <out-dir>/<N>x<N>/apps/<icon-name>.png for each size; the stamp file, written last, lets
// a build step depend on the whole set.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/ui/ui_sprites.h"

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
constexpr uint8_t kDisc[3] = {255, 196, 20};
constexpr uint8_t kPin[3] = {38, 38, 44};
constexpr float kPinShare = 0.62f;  // of the disc's width

// The icon at `size` pixels: straight RGBA, rows top to bottom.
std::vector<uint8_t> DrawIcon(int size) {
  const auto disc = ks::PaintCircle(size);
  const int pinSize = std::max(8, static_cast<int>(static_cast<float>(size) * kPinShare));
  const auto pin = ks::PaintIcon(ks::UiIcon::MapPin, pinSize);
  const int offset = (size - pinSize) / 2;
  std::vector<uint8_t> out(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
      const float discAlpha = static_cast<float>(disc->rgba[i + 3]) / 255.0f;
      float pinAlpha = 0;
      const int px = x - offset, py = y - offset;
      if (px >= 0 && py >= 0 && px < pinSize && py < pinSize)
        pinAlpha =
            static_cast<float>(
                pin->rgba[(static_cast<size_t>(py) * static_cast<size_t>(pinSize) + static_cast<size_t>(px)) * 4 + 3]) /
            255.0f;
      for (int c = 0; c < 3; ++c)
        out[i + static_cast<size_t>(c)] = static_cast<uint8_t>(static_cast<float>(kDisc[c]) * (1 - pinAlpha) +
                                                               static_cast<float>(kPin[c]) * pinAlpha);
      out[i + 3] = static_cast<uint8_t>(255.0f * std::max(discAlpha, pinAlpha));
    }
  }
  return out;
}

bool SavePng(const std::filesystem::path& file, std::vector<uint8_t>& rgba, int size) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: app_icon <out-dir> <icon-name> [<stamp-file>]\n");
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  const std::string name = argv[2];
  for (const int size : kSizes) {
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = outDir / square / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::vector<uint8_t> pixels = DrawIcon(size);
    if (ec || !SavePng(dir / (name + ".png"), pixels, size)) {
      std::fprintf(stderr, "app_icon: cannot write %s: %s\n", (dir / (name + ".png")).c_str(),
                   ec ? ec.message().c_str() : IMG_GetError());
      return 1;
    }
  }
  if (argc == 4) std::ofstream(argv[3]) << "icons\n";
  return 0;
}
