#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>

#include "app/frame_loops.h"
#include "app/stop_signals.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_events.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {

struct SdlVideo {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ~SdlVideo() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  }
};

void ToggleFullscreen(SDL_Window* window) {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace

bool RunDesktopLoop(Engine& engine, const RunOptions& options, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  SdlVideo video;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen.value_or(false)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  video.window = SDL_CreateWindow("Kerbside", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
  if (!video.window) {
    *error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  video.context = SDL_GL_CreateContext(video.window);
  if (!video.context) {
    *error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetSwapInterval(1);  // not every driver honours it; the frame clock copes either way

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int64_t frame = 0; !engine.quitRequested() && !StopSignalled(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      for (const auto& service : engine.services())
        if (auto* sink = dynamic_cast<PlatformEventSink*>(service.get())) sink->HandlePlatformEvent(event);
      if (event.type == SDL_QUIT) engine.Quit();
      if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        if (event.key.keysym.sym == SDLK_ESCAPE) engine.Quit();
        if (event.key.keysym.sym == SDLK_F11) ToggleFullscreen(video.window);
      }
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(video.window, &w, &h);
    if (auto* app = engine.Get<Application>()) app->SetScreenSize(w, h);

    const auto now = Clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;

    // Until the renderer draws the scenes, the window shows the sky it will be drawn against.
    glViewport(0, 0, w, h);
    glClearColor(0.53f, 0.74f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(video.window);
  }
  return true;
}

}  // namespace ks
