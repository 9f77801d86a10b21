#include "engine/input/pad_family.h"

#include <SDL_gamecontroller.h>

#include <array>

namespace ks {

PadFamily PadFamilyFromSdlType(int sdlControllerType) {
  switch (static_cast<SDL_GameControllerType>(sdlControllerType)) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
      return PadFamily::Xbox;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return PadFamily::PlayStation;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return PadFamily::Nintendo;
    default:
      return PadFamily::Generic;
  }
}

std::string_view PadFamilyName(PadFamily family) {
  constexpr std::array<std::string_view, 4> kNames = {"Xbox", "PlayStation", "Nintendo", "Generic"};
  return kNames[static_cast<size_t>(family)];
}

std::string_view PadButtonPrompt(PadFamily family, PadButton button) {
  // A, B, X, Y, Back, Guide, Start, then the shoulders; the rest are shared below.
  using Labels = std::array<std::string_view, 9>;
  static constexpr Labels kXbox = {"A", "B", "X", "Y", "View", "Xbox", "Menu", "LB", "RB"};
  static constexpr Labels kPlayStation = {"\u2715", "\u25CB", "\u25A1", "\u25B3", "Share", "PS", "Options", "L1", "R1"};
  static constexpr Labels kNintendo = {"A", "B", "X", "Y", "\u2212", "Home", "+", "L", "R"};
  static constexpr Labels kGeneric = {"1", "2", "3", "4", "Select", "Guide", "Start", "L", "R"};
  const Labels& labels = family == PadFamily::Xbox          ? kXbox
                         : family == PadFamily::PlayStation ? kPlayStation
                         : family == PadFamily::Nintendo    ? kNintendo
                                                            : kGeneric;
  switch (button) {
    case PadButton::A:
      return labels[0];
    case PadButton::B:
      return labels[1];
    case PadButton::X:
      return labels[2];
    case PadButton::Y:
      return labels[3];
    case PadButton::Back:
      return labels[4];
    case PadButton::Guide:
      return labels[5];
    case PadButton::Start:
      return labels[6];
    case PadButton::LeftShoulder:
      return labels[7];
    case PadButton::RightShoulder:
      return labels[8];
    case PadButton::LeftStick:
      return "L3";
    case PadButton::RightStick:
      return "R3";
    case PadButton::DPadUp:
      return "D-pad up";
    case PadButton::DPadDown:
      return "D-pad down";
    case PadButton::DPadLeft:
      return "D-pad left";
    case PadButton::DPadRight:
      return "D-pad right";
    case PadButton::Count:
      break;
  }
  return "";
}

}  // namespace ks
