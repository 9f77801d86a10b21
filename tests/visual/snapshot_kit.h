#pragma once
// What every screenshot program shares: its checks, each printed as one line and counted; the
// 1280x720 window it draws in; and a screenshot saved and found not blank.
#include <SDL_image.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/window.h"
#include "engine/scene/game_object.h"
#include "png_pixels.h"

namespace ks::visual {

inline int failures = 0;  // checks failed so far; the program's exit status is whether any did

inline void Check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

inline bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

// The window the game's screens are drawn in for their screenshots; null (and the reason on
// standard error, named after `program`) when none could be opened.
inline std::unique_ptr<Window> OpenSnapshotWindow(const char* program, const char* title) {
  WindowOptions options;
  options.title = title;
  options.width = 1280;
  options.height = 720;
  options.vsync = false;
  std::string error;
  auto window = Window::Open(options, &error);
  if (!window) std::fprintf(stderr, "%s: %s\n", program, error.c_str());
  return window;
}

// Saves the window's last frame and reads it back: true when the file holds a real picture.
inline bool Saved(Window& window, const std::string& path) {
  std::string error;
  if (!window.SaveScreenshot(path, &error)) return false;
  SDL_Surface* image = IMG_Load(path.c_str());
  const bool real = image && Variance(image) > 100.0;
  if (image) SDL_FreeSurface(image);
  return real;
}

}  // namespace ks::visual
