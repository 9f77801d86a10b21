#pragma once
// The game's desktop window: SDL2 with an OpenGL 3.3 core context (functions through libepoxy).
// Resizable, HiDPI-aware (the drawable may have more pixels than the window has points),
// full screen on request or with F11 (the desktop loop forwards the key), vsync as a setting.
// `focusChanged` tells the game when the player switches away (false) and back (true), so it
// can pause.
#include <memory>
#include <string>

#include "engine/core/event.h"

struct SDL_Window;
union SDL_Event;

namespace ks {

struct WindowOptions {
  std::string title = "Kerbside";
  int width = 1280;  // window points
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // for tools that only render to files
};

class Window {
 public:
  // Starts SDL's video system and opens the window with its context current. Returns nullptr
  // with `error` set when there is no display or no GL 3.3.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int width() const;  // points
  int height() const;
  int drawableWidth() const;  // pixels
  int drawableHeight() const;
  float pixelScale() const;  // drawable pixels per window point

  bool fullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
  // Returns whether the driver took the setting (under Xvfb it never does; fine).
  bool SetVsync(bool on);
  bool vsync() const { return vsync_; }

  bool focused() const { return focused_; }
  Event<bool> focusChanged;         // true: gained, false: lost
  Event<int, int> drawableResized;  // new drawable size in pixels

  // Watches window events (focus, size); the desktop loop passes every event here.
  void HandleEvent(const SDL_Event& event);
  void Swap();
  // Writes the back buffer as it is now (draw, then save, then swap) to a PNG file.
  bool SaveScreenshot(const std::string& path, std::string* error) const;
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool focused_ = true;
  int lastDrawableWidth_ = 0;
  int lastDrawableHeight_ = 0;
};

}  // namespace ks
