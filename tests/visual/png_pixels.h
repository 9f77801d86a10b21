#pragma once
// Reading pixels of a screenshot for the visual checks.
#include <SDL.h>

#include <cstring>

namespace ks::visual {

struct Pixel {
  int r, g, b;
};

inline Pixel At(SDL_Surface* s, int x, int y) {
  Uint8 r, g, b;
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

// Grey-level variance over every second pixel: a blank or one-colour frame is near 0.
inline double Variance(SDL_Surface* s) {
  long sum = 0, sumSq = 0, n = 0;
  for (int y = 0; y < s->h; y += 2)
    for (int x = 0; x < s->w; x += 2) {
      const Pixel p = At(s, x, y);
      const int grey = (p.r + p.g + p.b) / 3;
      sum += grey;
      sumSq += grey * grey;
      ++n;
    }
  const double mean = static_cast<double>(sum) / n;
  return static_cast<double>(sumSq) / n - mean * mean;
}

}  // namespace ks::visual
