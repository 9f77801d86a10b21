/*
 * Translates between control enums and their text names in both directions. Each enum has one
 * table in which a name's position is the enum's numeric value, so NameOf indexes the table
 * directly and Find searches it and casts the position back. The public functions only pick the
 * table. Returned views point at string literals, so they stay valid for the whole run.
 */
#include "engine/input/input_codes.h"

#include <array>

namespace ks {

namespace {

// Built from the same key list as the Key enum, so the two orders can't drift apart.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
#define KS_KEY(name, sdl) #name,
#include "engine/input/key_list.inc"
#undef KS_KEY
};
// Written by hand, unlike the key names: the order must follow MouseButton. A missing entry would
// still compile and leave an empty name at the end.
constexpr std::array<std::string_view, kMouseButtonCount> kMouseButtonNames = {"Left", "Middle", "Right", "X1", "X2"};
// Position is meaning here too: "DPadUp" is entry 11 and PadButton::DPadUp is 11.
constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {"A",
                                                                           "B",
                                                                           "X",
                                                                           "Y",
                                                                           "Back",
                                                                           "Guide",
                                                                           "Start",
                                                                           "LeftStick",
                                                                           "RightStick",
                                                                           "LeftShoulder",
                                                                           "RightShoulder",
                                                                           "DPadUp",
                                                                           "DPadDown",
                                                                           "DPadLeft",
                                                                           "DPadRight"};
constexpr std::array<std::string_view, kPadAxisCount> kPadAxisNames = {"LeftX",  "LeftY",       "RightX",
                                                                       "RightY", "LeftTrigger", "RightTrigger"};
// Some words, such as "X", stand in more than one table, so the Parse function called decides
// which control is meant.
constexpr std::array<std::string_view, kPointerAxisCount> kPointerAxisNames = {"X",       "Y",     "Wheel", "OffsetX",
                                                                               "OffsetY", "DragX", "DragY"};

// Exact, case-sensitive match: "left" does not find "Left". E appears only in the result, so
// callers must name it.
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}

template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
  // Count or an out-of-range value gives "?" instead of a read past the table: MouseButton::Count
  // is 5, and so is N.
  const auto i = static_cast<size_t>(value);
  return i < N ? names[i] : std::string_view("?");
}

}  // namespace

std::string_view KeyName(Key key) { return NameOf(kKeyNames, key); }
std::optional<Key> ParseKey(std::string_view name) { return Find<Key>(kKeyNames, name); }
std::string_view MouseButtonName(MouseButton button) { return NameOf(kMouseButtonNames, button); }
std::optional<MouseButton> ParseMouseButton(std::string_view name) {
  return Find<MouseButton>(kMouseButtonNames, name);
}
std::string_view PadButtonName(PadButton button) { return NameOf(kPadButtonNames, button); }
std::optional<PadButton> ParsePadButton(std::string_view name) { return Find<PadButton>(kPadButtonNames, name); }
std::string_view PadAxisName(PadAxis axis) { return NameOf(kPadAxisNames, axis); }
std::optional<PadAxis> ParsePadAxis(std::string_view name) { return Find<PadAxis>(kPadAxisNames, name); }
std::string_view PointerAxisName(PointerAxis axis) { return NameOf(kPointerAxisNames, axis); }
std::optional<PointerAxis> ParsePointerAxis(std::string_view name) {
  return Find<PointerAxis>(kPointerAxisNames, name);
}

}  // namespace ks
