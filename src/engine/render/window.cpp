#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/render/screenshot.h"

namespace ks {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  // Created before the steps that can fail, so each early return below destroys it and undoes what
  // was done so far.
  std::unique_ptr<Window> w(new Window());
  // SDL applies these attributes when the window and context are created, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // Multisampling is the renderer's own (its level follows the quality setting), so the window
  // itself is single-sampled.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;  // the destructor still quits the video system
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    if (error) *error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;
  }
  // epoxy encodes the version as major * 10 + minor, so 33 is 3.3. It asks the current context,
  // which SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    if (error) *error = "the OpenGL context is older than 3.3";
    return nullptr;
  }
  w->SetVsync(options.vsync);
  // Start from the real size, or the first size event would announce a resize that never happened.
  w->lastDrawableWidth_ = w->drawableWidth();
  w->lastDrawableHeight_ = w->drawableHeight();
  return w;
}

Window::~Window() {
  // The context goes before the window it was made for. Either may be null when opening stopped
  // halfway.
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int Window::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

int Window::drawableWidth() const {
  int w = 0;
  SDL_GL_GetDrawableSize(window_, &w, nullptr);
  return w;
}

int Window::drawableHeight() const {
  int h = 0;
  SDL_GL_GetDrawableSize(window_, nullptr, &h);
  return h;
}

float Window::pixelScale() const {
  const int w = width();
  // A drawable 2560 pixels wide in a window of 1280 points gives 2. A zero width gives 1 rather
  // than a division by zero.
  return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullscreen(bool on) {
  if (on != fullscreen()) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::SetVsync(bool on) {
  // Adaptive vsync first where it is offered, then plain.
  bool took = SDL_GL_SetSwapInterval(on ? -1 : 0) == 0;
  if (!took && on) took = SDL_GL_SetSwapInterval(1) == 0;
  // Records what took effect, not what was asked: a refused request leaves this false.
  vsync_ = on && took;
  return took;
}

void Window::HandleEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      if (!focused_) {
        focused_ = true;
        focusChanged.Invoke(true);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focused_) {
        focused_ = false;
        focusChanged.Invoke(false);
      }
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: {
      // SDL can send both events for one resize, so the drawable size is compared and listeners
      // hear of it once. The new size is stored before they are called.
      const int w = drawableWidth(), h = drawableHeight();
      if (w != lastDrawableWidth_ || h != lastDrawableHeight_) {
        lastDrawableWidth_ = w;
        lastDrawableHeight_ = h;
        drawableResized.Invoke(w, h);
      }
      break;
    }
    default:
      break;
  }
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::SaveScreenshot(const std::string& path, std::string* error) const {
  const int w = drawableWidth(), h = drawableHeight();
  return WritePng(path, ReadBackBuffer(w, h), w, h, error);
}

}  // namespace ks
