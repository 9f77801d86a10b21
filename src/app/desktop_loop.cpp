#include <SDL.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/autopilot/autopilot.h"
#include "app/desktop_notices.h"
#include "app/desktop_screenshot.h"
#include "app/frame_loops.h"
#include "app/stop_signals.h"
#include "engine/files/data_paths.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_events.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "packages/toast/toast.h"

namespace ks {

namespace {

// The renderer's GPU objects go before the window (and its context) does.
struct WindowInUse {
  std::unique_ptr<Window> window;
  Renderer* renderer = nullptr;
  ~WindowInUse() {
    if (renderer) renderer->ReleaseWindow();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

// Saves the frame just drawn for the player (F12) and says where with a toast.
void TakePlayerScreenshot(Window& window, Engine& engine, toast::Toast* toast) {
  const std::filesystem::path dir = ScreenshotsDir();
  std::string why = "no pictures folder: HOME is not set";
  bool saved = false;
  std::filesystem::path file;
  if (!dir.empty() && EnsureDirectory(dir, &why)) {
    file = ScreenshotFileIn(dir, std::time(nullptr));
    saved = window.SaveScreenshot(file.string(), &why);
  }
  if (saved) {
    engine.log().Info("Screenshot saved to " + file.string());
  } else {
    engine.log().Warning("Screenshot not saved: " + why);
  }
  if (toast) toast->ShowNow(saved ? ScreenshotSavedText(file) : kScreenshotFailedText);
}

}  // namespace

bool RunDesktopLoop(Engine& engine, const RunOptions& options, std::string* error, autopilot::Autopilot* autopilot) {
  WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen.value_or(false);
  WindowInUse use;
  use.window = Window::Open(windowOptions, error);
  if (!use.window) return false;
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // pads are optional; the game runs without them
  Window& window = *use.window;

  use.renderer = engine.Get<Renderer>();
  if (use.renderer)
    use.renderer->AttachWindow(&window);
  else
    use.renderer = &InstallRenderer(engine, &window);
  // Play follows the frame time; a run that saves a screenshot draws it at full size.
  use.renderer->dynamicRenderScale = options.screenshot.empty();
  // Play shows each frame at the start of the next one's drawing, so the game's update overlaps
  // the software rasterizer filling the pixels (a frame later, still one frame after the input);
  // a screenshot run swaps straight away, its last picture is the one saved.
  use.renderer->presentLate = options.screenshot.empty();
  use.renderer->shadowsAhead = use.renderer->presentLate;

  const DesktopNotices notices = BuildDesktopNotices(engine);

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int64_t frame = 0; !engine.quitRequested() && !StopSignalled(); ++frame) {
    if (options.frames && frame >= *options.frames) break;
    bool screenshotAsked = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      window.HandleEvent(event);
      for (const auto& service : engine.services())
        if (auto* sink = dynamic_cast<PlatformEventSink*>(service.get())) sink->HandlePlatformEvent(event);
      if (event.type == SDL_QUIT) engine.Quit();
      if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        if (event.key.keysym.sym == SDLK_F11) window.ToggleFullscreen();
        if (event.key.keysym.sym == SDLK_F12) screenshotAsked = true;
      }
    }
    if (auto* app = engine.Get<Application>()) app->SetScreenSize(window.drawableWidth(), window.drawableHeight());

    // Attract mode: once the player takes over (or the run is done) the autopilot stays out.
    bool autopilotDone = false;
    if (autopilot && !autopilot->finished()) {
      autopilot->Tick();
      autopilotDone = autopilot->finished() && !autopilot->handedOver();
    }
    const auto now = Clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());  // the Render phase draws
    last = now;

    const bool lastFrame =
        engine.quitRequested() || StopSignalled() || autopilotDone || (options.frames && frame + 1 >= *options.frames);
    if (lastFrame && !options.screenshot.empty() && !window.SaveScreenshot(options.screenshot, error)) return false;
    // The toast shows from the next frame on, so it is never in the picture.
    if (screenshotAsked) TakePlayerScreenshot(window, engine, notices.toast.get());
    if (!use.renderer->presentLate) window.Swap();
    if (autopilotDone) break;
  }
  return true;
}

}  // namespace ks
