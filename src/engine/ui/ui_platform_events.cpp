// The desktop half of UiSystem: SDL events in, SDL text input switched on and off. Touches
// arrive as SDL's mouse events (it makes them from the first finger), so one pointer path
// serves the mouse and touch screens alike.
#include <SDL.h>

#include <cmath>

#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"

namespace ks {

namespace {

// Mouse positions come in window points; draw lists are in drawable pixels (HiDPI). Asked at
// every event, so a window moved to a screen of another density is right at once. The same
// measure as the input service's, which also serves windows without a GL context.
Vec2 ToPixels(Uint32 windowId, int x, int y) {
  Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetWindowSizeInPixels(window, &dw, &dh);
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) p *= Vec2(static_cast<float>(dw) / ww, static_cast<float>(dh) / wh);
  }
  return p;
}

bool KeyFor(SDL_Keycode key, UiKey& out) {
  switch (key) {
    case SDLK_UP:
      out = UiKey::Up;
      return true;
    case SDLK_DOWN:
      out = UiKey::Down;
      return true;
    case SDLK_LEFT:
      out = UiKey::Left;
      return true;
    case SDLK_RIGHT:
      out = UiKey::Right;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = UiKey::Submit;
      return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      out = UiKey::Cancel;
      return true;  // AC_BACK: Android's back button
    case SDLK_BACKSPACE:
      out = UiKey::Backspace;
      return true;
    case SDLK_DELETE:
      out = UiKey::Delete;
      return true;
    case SDLK_HOME:
      out = UiKey::Home;
      return true;
    case SDLK_END:
      out = UiKey::End;
      return true;
    default:
      return false;
  }
}

bool PadButtonFor(Uint8 button, UiKey& out) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = UiKey::Up;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = UiKey::Down;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = UiKey::Left;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = UiKey::Right;
      return true;
    case SDL_CONTROLLER_BUTTON_A:
      out = UiKey::Submit;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = UiKey::Cancel;
      return true;
    default:
      return false;
  }
}

}  // namespace

void UiSystem::HandlePlatformEvent(const SDL_Event& event) {
  UiKey key{};
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      const Vec2 p = ToPixels(event.motion.windowID, event.motion.x, event.motion.y);
      InjectPointerMove(p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) break;
      const Vec2 p = ToPixels(event.button.windowID, event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        InjectPointerDown(p.x, p.y);
      } else {
        InjectPointerUp(p.x, p.y);
        // A lifted finger hovers over nothing: the button it pressed should not stay lit.
        if (event.button.which == SDL_TOUCH_MOUSEID) SetHovered(nullptr);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InjectScroll(event.wheel.preciseX * flip, event.wheel.preciseY * flip);
      break;
    }
    case SDL_KEYDOWN:
      if (KeyFor(event.key.keysym.sym, key)) InjectKey(key);
      break;
    case SDL_TEXTINPUT:
      InjectText(event.text.text);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (PadButtonFor(event.cbutton.button, key)) InjectKey(key);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      // The left stick moves focus once each time it is pushed past half way, like a d-pad
      // press; it must come back inside a third before the same way counts again.
      const int axis = event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX   ? 0
                       : event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ? 1
                                                                       : -1;
      if (axis < 0) break;
      const float v = static_cast<float>(event.caxis.value) / 32767.0f;
      int& held = stickHeld_[axis];
      if (held != 0 && std::abs(v) < 0.33f) held = 0;
      if (held == 0 && std::abs(v) > 0.5f) {
        held = v > 0 ? 1 : -1;
        // SDL's y axis is positive downwards.
        InjectKey(axis == 0 ? (held > 0 ? UiKey::Right : UiKey::Left) : (held > 0 ? UiKey::Down : UiKey::Up));
      }
      break;
    }
    default:
      break;
  }
}

void UiSystem::BeginTextEntry(InputField& field) {
  editing_ = &field;
  SetFocus(&field);
  // Shows the on-screen keyboard where there is one; headless runs have no video to ask.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void UiSystem::EndTextEntry(InputField& field) {
  if (editing_.get() != &field) return;
  editing_.Reset();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

}  // namespace ks
