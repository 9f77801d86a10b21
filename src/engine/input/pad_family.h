#pragma once
// Which family a pad belongs to, from the controller type SDL reads off its vendor and product,
// and how that family labels its buttons, so a prompt names the button the player sees.
#include <string_view>

#include "engine/input/input_codes.h"

namespace ks {

enum class PadFamily { Xbox, PlayStation, Nintendo, Generic };

// From an SDL_GameControllerType value; anything SDL cannot place is Generic.
PadFamily PadFamilyFromSdlType(int sdlControllerType);
std::string_view PadFamilyName(PadFamily family);

// The label printed on `button` for `family` ("A", "✕", "L1", "+"); the d-pad and sticks are
// named alike for all. SDL reports Nintendo pads by their labels, so their A is the one marked A.
std::string_view PadButtonPrompt(PadFamily family, PadButton button);

}  // namespace ks
