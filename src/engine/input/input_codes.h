#pragma once
// The devices' controls in the game's own terms: keys, mouse buttons, pad buttons and axes, and
// the pointer measures a binding can read. No SDL code appears here; the SDL layer maps to these.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ks {

// Physical keys (US layout names), so W/A/S/D drive from the same place on any layout.
enum class Key : uint8_t {
#define KS_KEY(name, sdl) name,
#include "engine/input/key_list.inc"
#undef KS_KEY
  Count
};
inline constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

enum class MouseButton : uint8_t { Left, Middle, Right, X1, X2, Count };
inline constexpr size_t kMouseButtonCount = static_cast<size_t>(MouseButton::Count);

// Buttons and axes in the game-controller layout (an Xbox-style pad; other pads are mapped to it).
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};
inline constexpr size_t kPadButtonCount = static_cast<size_t>(PadButton::Count);

// Sticks read -1..1 with +X right and +Y up (pushed away from the player); triggers read 0..1.
enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
inline constexpr size_t kPadAxisCount = static_cast<size_t>(PadAxis::Count);

// What a binding can read from the pointer:
//   X, Y      the pointer's motion this frame in window pixels (+Y up), times the control's
//             pointerScale
//   Wheel     the wheel's turn this frame in notches (+ away from the player), times pointerScale
//   OffsetX/Y the pointer's offset from the window centre, -1 at one edge to +1 at the other
//             (+Y up), times pointerScale and clamped to -1..1 (the desktop stand-in for tilt)
//   DragX/Y   the same motion as X, Y, but only while the pointer is pressed (a mouse button
//             held, or a finger down): looking around on a drag, not on a hover
enum class PointerAxis : uint8_t { X, Y, Wheel, OffsetX, OffsetY, DragX, DragY, Count };
inline constexpr size_t kPointerAxisCount = static_cast<size_t>(PointerAxis::Count);

// Names as the bindings file writes them; Parse* return nothing for an unknown name.
std::string_view KeyName(Key key);
std::optional<Key> ParseKey(std::string_view name);
std::string_view MouseButtonName(MouseButton button);
std::optional<MouseButton> ParseMouseButton(std::string_view name);
std::string_view PadButtonName(PadButton button);
std::optional<PadButton> ParsePadButton(std::string_view name);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> ParsePadAxis(std::string_view name);
std::string_view PointerAxisName(PointerAxis axis);
std::optional<PointerAxis> ParsePointerAxis(std::string_view name);

}  // namespace ks
