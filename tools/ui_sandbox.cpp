// A UI panel alone in a window: buttons, a toggle, a slider, a name field, a radial fill and
// the generated icons, drawn with SDL's own renderer from the UI service's draw lists (so it
// needs no game renderer). Click, drag, type, use the arrows and Enter, Esc to go "back" (quit).
//   ui_sandbox [--frames N] [--screenshot FILE]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"
#include "sdl_ui_draw.h"

namespace {

using namespace ks;

// Places an element by its parent's anchor point and its own pivot, with y pointing up. Anchor and
// pivot {0, 1} at {60, -170} put the element's top left corner 60 right of and 170 below the
// parent's top left corner.
GameObject& Rect(Engine& e, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
  GameObject& o = e.CreateObject("element", &parent);
  o.AddComponent<RectTransform>().SetAnchor(anchor).SetPivot(pivot).SetPosition(at).SetSize(size);
  return o;
}

// The text goes on a child that fills the parent with a 16 unit margin left and right, so the
// parent can carry its own Panel background.
Text& Label(Engine& e, GameObject& parent, const std::string& s, float size,
            TextAnchor align = TextAnchor::MiddleCenter) {
  GameObject& o = e.CreateObject("label", &parent);
  o.AddComponent<RectTransform>().Stretch({16, 0}, {-16, 0});
  Text& t = o.AddComponent<Text>();
  t.text = s;
  t.fontSize = size;
  t.alignment = align;
  return t;
}

// Sliced drawing keeps the rounded corners at their size and stretches only the parts between, so
// a small sprite can back boxes of different sizes.
Image& Panel(GameObject& o, const Sprite& sprite, Vec4 color) {
  Image& img = o.AddComponent<Image>();
  img.sprite = sprite;
  img.type = Image::Type::Sliced;
  img.color = color;
  return img;
}

// The sample screen; returns the radial fill so the loop can animate it.
Image& BuildScreen(Engine& e, UiSystem& ui, Text*& status) {
  UiSprites& art = ui.sprites();
  GameObject& root = e.CreateObject("Canvas");
  root.AddComponent<Canvas>();
  root.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;
  root.AddComponent<RectTransform>();
  GameObject& panel = Rect(e, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1500, 860});
  Panel(panel, art.RoundedRect(32), {0.16f, 0.2f, 0.28f, 1});
  GameObject& title = Rect(e, panel, {0.5f, 1}, {0.5f, 1}, {0, -30}, {1400, 100});
  Label(e, title, "Kerbside UI sandbox", 64);
  GameObject& statusBox = Rect(e, panel, {0.5f, 0}, {0.5f, 0}, {0, 150}, {1400, 60});
  // This must be set before the listeners below are added: they capture the pointer by value, so
  // they would keep the null that main passes in.
  status = &Label(e, statusBox, "Click or use the arrows and Enter", 32);

  const char* names[] = {"Play", "Garage", "Quit"};
  const Vec4 colors[] = {{0.2f, 0.7f, 0.3f, 1}, {0.25f, 0.45f, 0.8f, 1}, {0.75f, 0.25f, 0.25f, 1}};
  for (int i = 0; i < 3; ++i) {
    // The tops lie at -170, -290 and -410; a step of 120 with a height of 96 leaves gaps of 24.
    GameObject& o = Rect(e, panel, {0, 1}, {0, 1}, {60, -170.0f - 120.0f * static_cast<float>(i)}, {420, 96});
    Panel(o, art.RoundedRect(24), colors[i]);
    Label(e, o, names[i], 44);
    Button& b = o.AddComponent<Button>();
    // The listener captures this string by value, so it keeps its own copy after the loop and the
    // function have ended.
    const std::string name = names[i];
    b.onClick.AddListener([status, name] { status->text = name + " pressed"; });
    // Gives the arrows and Enter a button to start from before anything is clicked.
    if (i == 0) b.Select();
    // A second listener on the same button, beside the one that writes the status. It makes
    // quitRequested true, which ends the loop in main.
    if (i == 2) b.onClick.AddListener([&e] { e.Quit(); });
  }

  // A faint ring at 15 percent opacity that shows the whole circle while the fill covers part of
  // it. The fill is a child of equal size with the same sprite, so the two line up.
  GameObject& track = Rect(e, panel, {1, 1}, {1, 1}, {-120, -170}, {300, 300});
  track.AddComponent<Image>().sprite = art.Ring(256, 0.25f);
  track.GetComponent<Image>()->color = {1, 1, 1, 0.15f};
  GameObject& fillObject = Rect(e, track, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  Image& fill = fillObject.AddComponent<Image>();
  fill.sprite = art.Ring(256, 0.25f);
  fill.type = Image::Type::Filled;
  fill.fillOrigin = Image::kRadialTop;
  fill.color = {1, 0.72f, 0.1f, 1};

  GameObject& sliderObject = Rect(e, panel, {1, 1}, {1, 1}, {-120, -520}, {520, 28});
  Panel(sliderObject, art.RoundedRect(12), {0.08f, 0.1f, 0.14f, 1});
  Slider& slider = sliderObject.AddComponent<Slider>();
  GameObject& sliderFill = Rect(e, sliderObject, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Replaces the zero size given above: the fill now takes its extent from the slider object.
  sliderFill.GetComponent<RectTransform>()->Stretch();
  Panel(sliderFill, art.RoundedRect(12), {0.2f, 0.7f, 0.3f, 1});
  GameObject& handle = Rect(e, sliderObject, {0, 0}, {0.5f, 0.5f}, {0, 0}, {44, 16});
  handle.AddComponent<Image>().sprite = art.Circle(64);
  slider.fillRect = sliderFill.GetComponent<RectTransform>();
  slider.handleRect = handle.GetComponent<RectTransform>();
  // The cast drops the fraction, so a value of 0.429 reads "Volume 42".
  slider.onValueChanged.AddListener(
      [status](float v) { status->text = "Volume " + std::to_string(static_cast<int>(v * 100)); });
  // Set last, once both rects and the listener are attached, so that the starting value finds them
  // in place.
  slider.SetValue(0.6f);

  GameObject& toggleObject = Rect(e, panel, {1, 1}, {1, 1}, {-580, -580}, {56, 56});
  Panel(toggleObject, art.RoundedRect(10), {1, 1, 1, 1});
  Toggle& toggle = toggleObject.AddComponent<Toggle>();
  GameObject& check = Rect(e, toggleObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36});
  Image& star = check.AddComponent<Image>();
  star.sprite = art.Icon(UiIcon::Star, 64);
  star.color = {1, 0.72f, 0.1f, 1};
  toggle.graphic = &star;
  toggle.onValueChanged.AddListener([status](bool on) { status->text = on ? "Night drive on" : "Night drive off"; });
  // Anchored to the right edge of the box with its own left edge as pivot. The 16 here plus the 16
  // margin in Label start the text 32 units from the box.
  GameObject& toggleLabel = Rect(e, toggleObject, {1, 0.5f}, {0, 0.5f}, {16, 0}, {300, 56});
  Label(e, toggleLabel, "Night drive", 36, TextAnchor::MiddleLeft);

  GameObject& fieldObject = Rect(e, panel, {0, 1}, {0, 1}, {60, -540}, {600, 80});
  Panel(fieldObject, art.RoundedRect(16), {0.92f, 0.93f, 0.95f, 1});
  InputField& field = fieldObject.AddComponent<InputField>();
  field.characterLimit = 16;
  field.textComponent = &Label(e, fieldObject, "", 40, TextAnchor::MiddleLeft);
  field.textComponent->color = {0.1f, 0.1f, 0.12f, 1};
  field.onEndEdit.AddListener([status](const std::string& s) { status->text = "Hello, " + s; });

  // Relies on the icon values running without gaps from 0 to Camera; an icon added after Camera
  // would not be shown.
  for (int i = 0; i <= static_cast<int>(UiIcon::Camera); ++i) {
    // A step of 126 with a width of 96 leaves gaps of 30. The row has room for eleven icons: the
    // eleventh ends at 60 + 1260 + 96 = 1416, while a twelfth would end at 1542, beyond the
    // panel's 1500.
    GameObject& o = Rect(e, panel, {0, 0}, {0, 0}, {60.0f + 126.0f * static_cast<float>(i), 40}, {96, 96});
    Image& icon = o.AddComponent<Image>();
    icon.sprite = art.Icon(static_cast<UiIcon>(i), 128);
    icon.color = i % 2 ? Vec4(1, 1, 1, 1) : Vec4(1, 0.72f, 0.1f, 1);
  }
  ui.onBack.AddListener([&e] { e.Quit(); });
  return fill;
}

using tools::Draw;
using tools::TextureCache;

}  // namespace

int main(int argc, char** argv) {
  // Negative means no limit: the frame counter climbs from 0 and does not meet -1, so only a quit
  // request ends the loop.
  long frames = -1;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
      screenshot = argv[++i];
    } else {
      // Reached by an unknown argument and also by a known flag that lacks its value. Exit code 2
      // sets a usage error apart from the 1 returned when SDL fails.
      std::fprintf(stderr, "usage: ui_sandbox [--frames N] [--screenshot FILE]\n");
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::fprintf(stderr, "ui_sandbox: %s\n", SDL_GetError()), 1;
  SDL_Window* window = SDL_CreateWindow("Kerbside UI sandbox", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                        720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // A failed window gives a null renderer too, so the one check below covers both calls.
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (!renderer) return std::fprintf(stderr, "ui_sandbox: %s\n", SDL_GetError()), 1;
  {
    // The enclosing braces end the engine and the texture cache before the renderer and window are
    // destroyed below.
    Engine engine(Engine::Options{1, false});
    UiSystem& ui = InstallUi(engine);
    Text* status = nullptr;
    Image& fill = BuildScreen(engine, ui, status);
    TextureCache cache{renderer, {}};
    for (long frame = 0; !engine.quitRequested() && frame != frames; ++frame) {
      SDL_Event event;
      // Drains the queue before the step, so input that has arrived counts in this frame. Closing
      // the window takes the same exit as the Quit button.
      while (SDL_PollEvent(&event)) {
        ui.HandlePlatformEvent(event);
        if (event.type == SDL_QUIT) engine.Quit();
      }
      engine.Step(1.0 / 60);
      // One turn takes 240 frames, 4 s of engine time: frame 60 shows a quarter, frame 239 almost
      // the full ring, and frame 240 starts again at 0. Set before the draw lists are collected,
      // so it shows in this frame.
      fill.fillAmount = static_cast<float>(engine.time().frameCount % 240) / 240.0f;
      int w = 0, h = 0;
      // Asks for pixels rather than the window size, since the two differ on high-DPI displays.
      // The draw lists and the screenshot use the same values.
      SDL_GetRendererOutputSize(renderer, &w, &h);
      std::vector<const UiDrawList*> lists;
      ui.CollectUiDrawLists(w, h, lists);
      SDL_SetRenderDrawColor(renderer, 135, 189, 235, 255);
      SDL_RenderClear(renderer);
      for (const UiDrawList* l : lists) Draw(renderer, cache, *l);
      // True only on the last frame of a limited run, so --screenshot has an effect only together
      // with --frames. The pixels are read before the present call, after which SDL no longer
      // guarantees the back buffer's contents.
      if (frame + 1 == frames && !screenshot.empty()) {
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
        if (IMG_SavePNG(shot, screenshot.c_str()) != 0) std::fprintf(stderr, "ui_sandbox: %s\n", IMG_GetError());
        SDL_FreeSurface(shot);
      }
      SDL_RenderPresent(renderer);
      // Without a limit, 15 ms plus the work of a frame comes near the 1/60 s step; a limited run
      // goes as fast as it can.
      SDL_Delay(frames < 0 ? 15 : 0);
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
