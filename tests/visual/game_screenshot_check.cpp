// Checks the screenshot `kerbside --scene Testbed --screenshot FILE` wrote: a real picture (not
// blank), the sky bright above, and the test town's magenta marker on the right of the street,
// where the camera looks at it (and nowhere on the left: +X is to the right).
#include <SDL_image.h>

#include <cstdio>

#include "png_pixels.h"

namespace {

using ks::visual::At;
using ks::visual::Pixel;

bool Magenta(Pixel p) { return p.r > 200 && p.g < 60 && p.b > 200; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  SDL_Surface* image = IMG_Load(argv[1]);
  if (!image) {
    std::fprintf(stderr, "cannot read %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  int magentaLeft = 0, magentaRight = 0;
  for (int y = 0; y < image->h; y += 2)
    for (int x = 0; x < image->w; x += 2)
      if (Magenta(At(image, x, y))) (x < image->w / 2 ? magentaLeft : magentaRight)++;
  const double variance = ks::visual::Variance(image);
  const Pixel sky = At(image, image->w / 2, image->h / 20);
  std::printf("%dx%d variance %.1f sky %d,%d,%d magenta left %d right %d\n", image->w, image->h, variance, sky.r, sky.g,
              sky.b, magentaLeft, magentaRight);
  const bool ok = image->w == 1280 && image->h == 720 && variance > 100.0 && sky.b > 150 && sky.b > sky.r &&
                  magentaRight > 50 && magentaLeft == 0;
  SDL_FreeSurface(image);
  return ok ? 0 : 1;
}
