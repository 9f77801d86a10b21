/*
 * Turns the finished frame in the GL back buffer into a PNG. Pixels are read as packed RGB, put
 * into top-down row order and handed to SDL_image. Reading needs a current GL context; writing
 * works from memory alone and reports failure through its result and the optional error string.
 */
#include "engine/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace ks {

void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int bytesPerPixel) {
  const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
  if (pixels.size() < row * static_cast<size_t>(height)) return;
  // The two indices close in from both ends, so an odd middle row stays put: height 5 swaps rows 0
  // and 4, then 1 and 3.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<long>(row * top), pixels.begin() + static_cast<long>(row * (top + 1)),
                     pixels.begin() + static_cast<long>(row * bottom));
}

std::vector<uint8_t> ReadBackBuffer(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // GL pads rows to 4 bytes by default: a width of 5 would then take 16 bytes a row instead of 15
  // and overrun the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  FlipRows(rgb, width, height, 3);
  return rgb;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    if (error) *error = "no pixels to save";
    return false;
  }
  // The surface borrows the vector's memory, so freeing it leaves the pixels alone.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), width, height, 24,
                                                            width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) {
    if (error) *error = std::string("cannot wrap the pixels: ") + SDL_GetError();
    return false;
  }
  const int rc = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) {
    if (error) *error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace ks
