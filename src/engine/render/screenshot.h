#pragma once
// Saving what is on the screen. The renderer's frame ends in the default framebuffer's back
// buffer; read it before the swap.
#include <cstdint>
#include <string>
#include <vector>

namespace ks {

// Reverses the row order of a tightly packed image in place (GL reads rows bottom to top,
// image files store them top to bottom).
void FlipRows(std::vector<uint8_t>& pixels, int width, int height, int bytesPerPixel);

// Reads width × height RGB pixels of the current context's back buffer, rows top to bottom.
std::vector<uint8_t> ReadBackBuffer(int width, int height);

// Writes RGB pixels (rows top to bottom) to a PNG file through SDL_image.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height, std::string* error);

}  // namespace ks
