#pragma once
// Named controls ("Horizontal", "Horn", ...) and what they are bound to. A control reads as an
// axis (-1..1) and as a button at once, the way Unity's input manager names them. Each control
// has a list of binding slots; a settings screen rebinds a slot by its index.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_codes.h"

namespace ks {

struct Binding {
  enum class Kind : uint8_t { None, Key, MouseButton, PadButton, PadAxis, Pointer };
  Kind kind = Kind::None;  // None is an empty slot
  uint8_t code = 0;        // the Key, MouseButton, PadButton, PadAxis or PointerAxis value
  bool negative = false;   // pushes the axis towards -1 instead of +1

  static Binding Of(Key k, bool neg = false) { return {Kind::Key, static_cast<uint8_t>(k), neg}; }
  static Binding Of(MouseButton b, bool neg = false) { return {Kind::MouseButton, static_cast<uint8_t>(b), neg}; }
  static Binding Of(PadButton b, bool neg = false) { return {Kind::PadButton, static_cast<uint8_t>(b), neg}; }
  static Binding Of(PadAxis a, bool neg = false) { return {Kind::PadAxis, static_cast<uint8_t>(a), neg}; }
  static Binding Of(PointerAxis a, bool neg = false) { return {Kind::Pointer, static_cast<uint8_t>(a), neg}; }

  // Keys and buttons are digital (their axis value is smoothed); pad axes and the pointer are analog.
  bool digital() const { return kind == Kind::Key || kind == Kind::MouseButton || kind == Kind::PadButton; }
  bool empty() const { return kind == Kind::None; }
  bool operator==(const Binding&) const = default;

  // Text form: "key:A", "-key:S", "mouse:Left", "pad:A", "pad:LeftX", "-pad:LeftTrigger",
  // "pointer:X"; an empty slot is "". Parse returns nothing for text it does not know.
  std::string ToString() const;
  static std::optional<Binding> Parse(std::string_view text);
};

struct Control {
  static constexpr size_t kMaxBindings = 16;

  std::string name;
  std::vector<Binding> bindings;
  float gravity = 3.0f;       // units a second the axis falls back to 0 with no key held
  float sensitivity = 3.0f;   // units a second the axis moves towards a held key's value
  float deadZone = 0.2f;      // pad axes below this read 0; the rest is rescaled to 0..1
  float pointerScale = 1.0f;  // multiplies pointer bindings (pixels, notches, window fractions)
  bool snap = true;           // pressing the opposite key jumps to 0 before moving on
  bool operator==(const Control&) const = default;
};

// The bindings every run starts from: Horizontal, Vertical, Brake, Handbrake, Horn, Camera,
// Pause, Submit, Cancel, Map, Mouse X, Mouse Y, Mouse ScrollWheel and Tilt.
std::vector<Control> DefaultControls();

}  // namespace ks
