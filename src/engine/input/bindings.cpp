#include "engine/input/bindings.h"

namespace ks {

namespace {

constexpr std::string_view kKeyPrefix = "key:";
constexpr std::string_view kMousePrefix = "mouse:";
constexpr std::string_view kPadPrefix = "pad:";
constexpr std::string_view kPointerPrefix = "pointer:";

template <class E>
Binding Make(Binding::Kind kind, E value, bool negative) {
  return {kind, static_cast<uint8_t>(value), negative};
}

Control Button(std::string name, std::vector<Binding> bindings) {
  Control c;
  c.name = std::move(name);
  c.bindings = std::move(bindings);
  // Buttons read as axes too; they should jump, not glide.
  c.gravity = 1000.0f;
  c.sensitivity = 1000.0f;
  c.snap = false;
  return c;
}

Control Axis(std::string name, std::vector<Binding> bindings, float pointerScale = 1.0f) {
  Control c;
  c.name = std::move(name);
  c.bindings = std::move(bindings);
  c.pointerScale = pointerScale;
  return c;
}

}  // namespace

std::string Binding::ToString() const {
  std::string out = negative ? "-" : "";
  switch (kind) {
    case Kind::None:
      return "";
    case Kind::Key:
      return out.append(kKeyPrefix).append(KeyName(static_cast<Key>(code)));
    case Kind::MouseButton:
      return out.append(kMousePrefix).append(MouseButtonName(static_cast<MouseButton>(code)));
    case Kind::PadButton:
      return out.append(kPadPrefix).append(PadButtonName(static_cast<PadButton>(code)));
    case Kind::PadAxis:
      return out.append(kPadPrefix).append(PadAxisName(static_cast<PadAxis>(code)));
    case Kind::Pointer:
      return out.append(kPointerPrefix).append(PointerAxisName(static_cast<PointerAxis>(code)));
  }
  return "";
}

std::optional<Binding> Binding::Parse(std::string_view text) {
  if (text.empty()) return Binding{};
  bool negative = false;
  if (text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  auto rest = [&](std::string_view prefix) -> std::optional<std::string_view> {
    if (!text.starts_with(prefix)) return std::nullopt;
    return text.substr(prefix.size());
  };
  if (auto name = rest(kKeyPrefix)) {
    if (auto k = ParseKey(*name)) return Make(Kind::Key, *k, negative);
  } else if (auto name = rest(kMousePrefix)) {
    if (auto b = ParseMouseButton(*name)) return Make(Kind::MouseButton, *b, negative);
  } else if (auto name = rest(kPadPrefix)) {
    if (auto b = ParsePadButton(*name)) return Make(Kind::PadButton, *b, negative);
    if (auto a = ParsePadAxis(*name)) return Make(Kind::PadAxis, *a, negative);
  } else if (auto name = rest(kPointerPrefix)) {
    if (auto a = ParsePointerAxis(*name)) return Make(Kind::Pointer, *a, negative);
  }
  return std::nullopt;
}

std::vector<Control> DefaultControls() {
  using B = Binding;
  constexpr bool kNeg = true;
  std::vector<Control> c;
  c.push_back(
      Axis("Horizontal", {B::Of(Key::A, kNeg), B::Of(Key::D), B::Of(Key::Left, kNeg), B::Of(Key::Right),
                          B::Of(PadAxis::LeftX), B::Of(PadButton::DPadLeft, kNeg), B::Of(PadButton::DPadRight)}));
  // Triggers drive: right is the throttle, left brakes and then reverses.
  c.push_back(
      Axis("Vertical", {B::Of(Key::W), B::Of(Key::S, kNeg), B::Of(Key::Up), B::Of(Key::Down, kNeg),
                        B::Of(PadAxis::LeftY), B::Of(PadAxis::RightTrigger), B::Of(PadAxis::LeftTrigger, kNeg)}));
  c.push_back(Button("Brake", {B::Of(Key::Space), B::Of(PadButton::B), B::Of(PadButton::X)}));
  c.push_back(Button("Handbrake", {B::Of(Key::LeftShift), B::Of(Key::RightShift), B::Of(PadButton::LeftShoulder)}));
  c.push_back(Button("Horn", {B::Of(Key::H), B::Of(PadButton::Y)}));
  c.push_back(Button("Camera", {B::Of(Key::C), B::Of(PadButton::RightShoulder)}));
  c.push_back(Button("Rescue", {B::Of(Key::R), B::Of(PadButton::DPadUp)}));
  c.push_back(Button("Pause", {B::Of(Key::Escape), B::Of(Key::P), B::Of(PadButton::Start)}));
  c.push_back(Button("Submit", {B::Of(Key::Return), B::Of(Key::KeypadEnter), B::Of(PadButton::A)}));
  c.push_back(Button("Cancel", {B::Of(Key::Escape), B::Of(PadButton::B)}));
  c.push_back(Button("Map", {B::Of(Key::M), B::Of(PadButton::Back)}));
  // Pointer motion in pixels reads about like Unity's mouse axes at a tenth. Only a drag turns
  // the cameras that look around with these, so a hovering mouse leaves the view alone.
  c.push_back(Axis("Mouse X", {B::Of(PointerAxis::DragX), B::Of(PadAxis::RightX)}, 0.1f));
  c.push_back(Axis("Mouse Y", {B::Of(PointerAxis::DragY), B::Of(PadAxis::RightY)}, 0.1f));
  c.push_back(Axis("Mouse ScrollWheel",
                   {B::Of(PointerAxis::Wheel), B::Of(PadAxis::RightTrigger), B::Of(PadAxis::LeftTrigger, kNeg)}, 0.1f));
  // Phones feed Tilt from the accelerometer as a virtual axis; on the desktop the pointer's
  // offset from the window centre or the right stick stand in. pointerScale is its sensitivity.
  c.push_back(Axis("Tilt", {B::Of(PointerAxis::OffsetX), B::Of(PadAxis::RightX)}));
  return c;
}

}  // namespace ks
