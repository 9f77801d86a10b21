// The desktop side of the input service: SDL events turned into the same calls injected input
// makes, and the gamepads opened and closed through SDL's game-controller API. Nothing here runs
// in a headless run: its loop never hands over events and the service never calls SDL.
#include <SDL.h>

#include <array>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace ks {

namespace {

constexpr std::uintmax_t kMaxMappingsBytes = 4 * 1024 * 1024;

std::optional<Key> KeyFromScancode(SDL_Scancode code) {
  static const auto table = [] {
    std::array<uint8_t, SDL_NUM_SCANCODES> t{};
    t.fill(static_cast<uint8_t>(Key::Count));
#define KS_KEY(name, sdl) t[SDL_SCANCODE_##sdl] = static_cast<uint8_t>(Key::name);
#include "engine/input/key_list.inc"
#undef KS_KEY
    return t;
  }();
  if (code < 0 || code >= SDL_NUM_SCANCODES) return std::nullopt;
  const auto k = static_cast<Key>(table[code]);
  return k == Key::Count ? std::nullopt : std::optional<Key>(k);
}

std::optional<MouseButton> MouseButtonFromSdl(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return MouseButton::Left;
    case SDL_BUTTON_MIDDLE:
      return MouseButton::Middle;
    case SDL_BUTTON_RIGHT:
      return MouseButton::Right;
    case SDL_BUTTON_X1:
      return MouseButton::X1;
    case SDL_BUTTON_X2:
      return MouseButton::X2;
    default:
      return std::nullopt;
  }
}

// SDL's controller layout numbers its buttons and axes in the same order as ours.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT == static_cast<int>(PadButton::DPadRight));
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT == static_cast<int>(PadAxis::RightTrigger));

float AxisFromSdl(PadAxis axis, int16_t value) {
  float v = std::max(-1.0f, static_cast<float>(value) / 32767.0f);
  // SDL's sticks read +Y towards the player; ours read +Y away, like a forward push.
  if (axis == PadAxis::LeftY || axis == PadAxis::RightY) v = -v;
  return v;
}

bool FromTouchScreen(uint32_t mouseId) { return mouseId == SDL_TOUCH_MOUSEID; }

}  // namespace

void Input::HandlePlatformEvent(const SDL_Event& e) {
  if (options_.useSdl && !mappingsLoaded_) LoadExtraMappings();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) return;  // held keys are held; repeats are for text fields
      if (auto k = KeyFromScancode(e.key.keysym.scancode)) InjectKey(*k, e.type == SDL_KEYDOWN);
      return;
    case SDL_MOUSEMOTION:
      // A touch screen's fingers come as finger events too; its copies as mouse events would count twice.
      if (FromTouchScreen(e.motion.which)) return;
      LearnWindowSize(e.motion.windowID, false);
      InjectMouseMove(Vec2(e.motion.x, e.motion.y) * pixelScale_, Vec2(e.motion.xrel, e.motion.yrel) * pixelScale_);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (FromTouchScreen(e.button.which)) return;
      LearnWindowSize(e.button.windowID, false);  // a click may come before any motion
      if (auto b = MouseButtonFromSdl(e.button.button)) {
        const Vec2 at = Vec2(e.button.x, e.button.y) * pixelScale_;
        if (at != liveMousePosition_) InjectMouseMove(at);
        InjectMouseButton(*b, e.type == SDL_MOUSEBUTTONDOWN);
      }
      return;
    case SDL_MOUSEWHEEL: {
      if (FromTouchScreen(e.wheel.which)) return;
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InjectWheel(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse already reads as a touch
      LearnWindowSize(e.tfinger.windowID, false);
      const PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                   : e.type == SDL_FINGERUP ? PointerAction::Up
                                                            : PointerAction::Move;
      TouchFrom({e.tfinger.touchId, e.tfinger.fingerId}, action, Vec2(e.tfinger.x, e.tfinger.y) * windowSize_);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      return;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis < kPadAxisCount) {
        const auto axis = static_cast<PadAxis>(e.caxis.axis);
        InjectPadAxis(e.caxis.which, axis, AxisFromSdl(axis, e.caxis.value));
      }
      return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.cbutton.button < kPadButtonCount)
        InjectPadButton(e.cbutton.which, static_cast<PadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      return;
    case SDL_JOYDEVICEADDED:
      if (options_.useSdl && SDL_WasInit(SDL_INIT_GAMECONTROLLER) && !SDL_IsGameController(e.jdevice.which)) {
        const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
        log_.Info(std::string("Joystick ") + (name ? name : "?") + " has no gamepad mapping; add one to " +
                  kMappingsFileName + " in the config directory to use it");
      }
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        InjectMouseLeft();
      } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // The window's own size gives the drawable's when SDL can tell; else its points will do.
        if (!LearnWindowSize(e.window.windowID, true)) SetWindowSize(e.window.data1, e.window.data2);
      } else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
        // Moved to a screen of another pixel density: same points, other pixels.
        LearnWindowSize(e.window.windowID, true);
      } else {
        LearnWindowSize(e.window.windowID, false);
      }
      return;
    default:
      return;
  }
}

bool Input::LearnWindowSize(uint32_t windowId, bool again) {
  if (!options_.useSdl || (windowSizeKnown_ && !again) || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  if (!window) return false;
  // Positions are kept in the drawable's pixels, as the renderer and the UI use them; SDL gives
  // the mouse in window points, which differ on a high-DPI screen.
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return false;
  pixelScale_ = Vec2(static_cast<float>(pw) / w, static_cast<float>(ph) / h);
  SetWindowSize(pw, ph);
  return true;
}

void Input::LoadExtraMappings() {
  // SDL knows the community database already; a player's own file adds pads it lacks. It can
  // only be read once the game-controller system runs, and must be read before pads are opened.
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  mappingsLoaded_ = true;
  if (options_.configDir.empty()) return;
  const std::filesystem::path file = options_.configDir / kMappingsFileName;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxMappingsBytes) {
    log_.Warning("Gamepad mappings file " + file.string() + " is too large to read; ignored");
    return;
  }
  const int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
  if (added < 0) {
    log_.Warning("Gamepad mappings file " + file.string() + " could not be read: " + SDL_GetError());
  } else {
    log_.Info("Gamepad mappings: " + std::to_string(added) + " read from " + file.string());
  }
}

void Input::OpenPad(int deviceIndex) {
  const std::string which = "Gamepad " + std::to_string(deviceIndex) + " could not be opened: ";
  if (!options_.useSdl) {
    log_.Info(which + "this run does not use SDL");
    return;
  }
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    log_.Warning(which + "the game-controller system is not running");
    return;
  }
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    log_.Warning(which + SDL_GetError());
    return;
  }
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.info.id == id; })) {
    SDL_GameControllerClose(pad);  // already open: SDL counts opens, so give this one back
    return;
  }
  const char* name = SDL_GameControllerName(pad);
  InjectPadConnected(id, name ? name : "", PadFamilyFromSdlType(SDL_GameControllerGetType(pad)));
  // A stick or trigger already off centre sends no event until it moves again.
  for (size_t a = 0; a < kPadAxisCount; ++a) {
    const auto axis = static_cast<PadAxis>(a);
    InjectPadAxis(id, axis, AxisFromSdl(axis, SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a))));
  }
}

void Input::ClosePad(int instanceId) {
  if (options_.useSdl && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    // Looked up, not kept: SDL frees its controllers when the system shuts down before we do.
    const bool ours = std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.info.id == instanceId; });
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId); pad && ours)
      SDL_GameControllerClose(pad);
  }
  InjectPadDisconnected(instanceId);
}

void Input::CloseAllPads() {
  if (options_.useSdl && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
    for (const Pad& p : pads_)
      if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(p.info.id)) SDL_GameControllerClose(pad);
  pads_.clear();
  padInfo_.clear();
  for (size_t b = 0; b < kPadButtonCount; ++b) RefreshPadButton(static_cast<PadButton>(b));
}

void Input::Shutdown() { CloseAllPads(); }

}  // namespace ks
