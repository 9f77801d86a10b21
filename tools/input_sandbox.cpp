// Input sandbox: a window that prints the named axes and buttons as they change, and pads as
// they come and go. Plug in a pad, press keys, move the mouse; Ctrl+Q or closing the window quits.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/install_input.h"
#include "engine/scene/engine.h"

namespace {

const char* const kAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", "Tilt"};
const char* const kButtons[] = {"Brake", "Handbrake", "Horn", "Camera", "Pause", "Submit", "Cancel", "Map"};

std::string AxisLine(const ks::Input& input) {
  std::string line;
  char cell[64];
  for (const char* name : kAxes) {
    std::snprintf(cell, sizeof cell, "%s %+.2f (%+.2f)  ", name, input.GetAxis(name), input.GetAxisRaw(name));
    line += cell;
  }
  return line;
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // lines show at once, also through a pipe
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "input_sandbox: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Kerbside input sandbox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800,
                                        450, SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "input_sandbox: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);

  {
    ks::Engine engine(ks::Engine::Options{1, /*headless=*/false});
    engine.log().SetEcho(true);  // pad connects, mapping files and bad bindings show up here
    ks::Input& input = ks::InstallInput(engine, /*headless=*/false);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    input.SetWindowSize(w, h);
    std::printf("Bindings file: %s\n", input.bindingsFile().empty() ? "(none)" : input.bindingsFile().c_str());
    auto connected = input.padConnected.Subscribe(
        [](const ks::GamepadInfo& p) { std::printf("pad %d connected: %s\n", p.id, p.name.c_str()); });
    auto disconnected = input.padDisconnected.Subscribe(
        [](const ks::GamepadInfo& p) { std::printf("pad %d disconnected: %s\n", p.id, p.name.c_str()); });

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    std::string shown;
    bool running = true;
    while (running) {
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
        input.HandlePlatformEvent(event);
        if (event.type == SDL_QUIT) running = false;
      }
      const auto now = Clock::now();
      engine.Step(std::chrono::duration<double>(now - last).count());
      last = now;
      if ((input.GetKey(ks::Key::LeftCtrl) || input.GetKey(ks::Key::RightCtrl)) && input.GetKeyDown(ks::Key::Q))
        running = false;

      for (const char* name : kButtons) {
        if (input.GetButtonDown(name)) std::printf("%s down\n", name);
        if (input.GetButtonUp(name)) std::printf("%s up\n", name);
      }
      if (auto press = input.pressThisFrame()) std::printf("pressed %s\n", press->ToString().c_str());
      for (const ks::Touch& t : input.touches())
        if (t.phase == ks::TouchPhase::Began || t.phase == ks::TouchPhase::Ended)
          std::printf("touch %d %s at %.0f,%.0f\n", t.id, t.phase == ks::TouchPhase::Began ? "began" : "ended",
                      t.position.x, t.position.y);
      const std::string line = AxisLine(input);
      if (line != shown) {
        std::printf("%s\n", line.c_str());
        shown = line;
      }

      // The window shows the steering and throttle as a dot, so the smoothing can be seen.
      if (renderer) {
        SDL_GetWindowSize(window, &w, &h);
        SDL_SetRenderDrawColor(renderer, 30, 34, 40, 255);
        SDL_RenderClear(renderer);
        const int x = static_cast<int>(w / 2 + input.GetAxis("Horizontal") * (w / 2 - 20));
        const int y = static_cast<int>(h / 2 - input.GetAxis("Vertical") * (h / 2 - 20));
        const SDL_Rect dot{x - 8, y - 8, 16, 16};
        SDL_SetRenderDrawColor(renderer, 250, 200, 40, 255);
        SDL_RenderFillRect(renderer, &dot);
        SDL_RenderPresent(renderer);
      }
      SDL_Delay(8);
    }
    engine.Shutdown();  // pads close while SDL still runs
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
