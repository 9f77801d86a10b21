// Checks a screenshot of a drive (`kerbside --mode free --screenshot FILE`): a real picture, the
// yellow taxi in the middle of the view above the dashboard, the dark dashboard panel at the
// bottom centre and the round pause button in the top right corner, where the HUD lays them out.
#include <SDL_image.h>

#include <cstdio>

#include "png_pixels.h"

namespace {

using ks::visual::At;
using ks::visual::Pixel;

bool TaxiYellow(Pixel p) { return p.r > 180 && p.g > 120 && p.b < 90 && p.r > p.b + 100; }
bool Dark(Pixel p) { return p.r < 70 && p.g < 70 && p.b < 80; }

int Count(SDL_Surface* s, int x0, int y0, int x1, int y1, bool (*test)(Pixel)) {
  int n = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2) n += test(At(s, x, y));
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  SDL_Surface* image = IMG_Load(argv[1]);
  if (!image) {
    std::fprintf(stderr, "cannot read %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  const int w = image->w, h = image->h;
  const double variance = ks::visual::Variance(image);
  // In 1280×720: the taxi within x 480…800, y 260…540; the dashboard x 420…860, y 580…700;
  // the pause button around (1218, 58).
  const int taxi = Count(image, w * 3 / 8, h * 36 / 100, w * 5 / 8, h * 3 / 4, TaxiYellow);
  const int dashboard = Count(image, w * 42 / 128, h * 82 / 100, w * 86 / 128, h * 97 / 100, Dark);
  const int pause = Count(image, w * 1195 / 1280, h * 35 / 720, w * 1240 / 1280, h * 80 / 720, Dark);
  std::printf("%dx%d variance %.1f taxi %d dashboard %d pause %d\n", w, h, variance, taxi, dashboard, pause);
  const bool ok = w == 1280 && h == 720 && variance > 100.0 && taxi > 800 && dashboard > 2000 && pause > 50;
  SDL_FreeSurface(image);
  return ok ? 0 : 1;
}
