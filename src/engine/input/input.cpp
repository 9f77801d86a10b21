#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/files/data_paths.h"
#include "engine/input/bindings_file.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {

// Touch sources that are not SDL touch devices.
constexpr int64_t kMouseDevice = std::numeric_limits<int64_t>::min();
// Touch records are matched by device and finger together, so a separate device number keeps an
// injected finger 0 apart from the mouse, which also uses finger 0.
constexpr int64_t kInjectedDevice = kMouseDevice + 1;

// Compares magnitudes but keeps the sign, so 0.3 and -0.8 give -0.8. On a tie the first argument
// wins: 1 and -1 give 1.
float Largest(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Lands exactly on the target once it is within one step, so a value cannot overshoot or jitter
// around it: from 0.9 towards 1 with step 0.3 gives 1. The step must not be negative, or the value
// would move away.
float MoveTowards(float from, float to, float step) {
  if (std::fabs(to - from) <= step) return to;
  return from + (to > from ? step : -step);
}

// Infinity becomes 0 like NaN, not the nearer limit, so a broken reading counts as rest and not as
// full deflection.
float Clean(float v, float low, float high) { return std::isfinite(v) ? std::clamp(v, low, high) : 0.0f; }

bool IsTrigger(PadAxis a) { return a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger; }

}  // namespace

// The defaults go in as the base for the file's settings, and stay as they are when there is no
// config directory. IndexControls has to come last, because it sizes the index and the frames from
// the final list.
Input::Input(Engine& engine, Options options) : engine_(engine), log_(engine.log()), options_(std::move(options)) {
  controls_ = DefaultControls();
  if (!options_.configDir.empty()) controls_ = ReadBindingsFile(bindingsFile(), controls_, log_);
  IndexControls();
}

Input::~Input() { CloseAllPads(); }

// Named axes and buttons

const Input::ControlFrame* Input::FrameOf(std::string_view name) const {
  if (auto it = controlIndex_.find(name); it != controlIndex_.end()) return &controlFrames_[it->second];
  if (auto it = looseFrames_.find(name); it != looseFrames_.end()) return &it->second;
  WarnUnknown(name);
  return nullptr;
}

// Game code asks for names every frame, so each unknown one is remembered in warned_ and logged on
// its first use only.
void Input::WarnUnknown(std::string_view name) const {
  // A virtual name set this frame shows from the next one; it is not unknown.
  if (virtualAxes_.contains(name) || virtualButtons_.contains(name)) return;
  if (warned_.insert(std::string(name)).second)
    log_.Warning("Input: there is no axis or button named \"" + std::string(name) + "\"");
}

float Input::GetAxis(std::string_view name) const {
  const ControlFrame* f = FrameOf(name);
  return f ? f->value : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) const {
  const ControlFrame* f = FrameOf(name);
  return f ? f->raw : 0.0f;
}
bool Input::GetButton(std::string_view name) const {
  const ControlFrame* f = FrameOf(name);
  return f && f->held;
}
bool Input::GetButtonDown(std::string_view name) const {
  const ControlFrame* f = FrameOf(name);
  return f && f->down;
}
bool Input::GetButtonUp(std::string_view name) const {
  const ControlFrame* f = FrameOf(name);
  return f && f->up;
}

// Null when no touch with this id is listed this frame. The pointer is good only until the next
// BeginFrame, which rebuilds the list.
const Touch* Input::FindTouch(int id) const {
  for (const Touch& t : frameTouches_)
    if (t.id == id) return &t;
  return nullptr;
}

// Virtual input

void Input::SetVirtualAxis(std::string_view name, float value) {
  auto it = virtualAxes_.find(name);
  if (it == virtualAxes_.end()) it = virtualAxes_.emplace(std::string(name), VirtualAxis{}).first;
  // Not clamped: a drag area feeding "Mouse X" reads beyond 1 as the mouse does.
  it->second.pending = std::isfinite(value) ? value : 0.0f;
}

void Input::SetVirtualButton(std::string_view name, bool held) {
  auto it = virtualButtons_.find(name);
  if (it == virtualButtons_.end()) it = virtualButtons_.emplace(std::string(name), ButtonLatch{}).first;
  it->second.Set(held);
}

// Setting and clearing at once leaves the latch with pressed set and live false. The next Advance
// therefore reports down and held, and the one after it reports up.
void Input::PressVirtualButton(std::string_view name) {
  SetVirtualButton(name, true);
  SetVirtualButton(name, false);
}

// Entries are reset and not erased, so a button that was held still reports its up edge at the
// next frame and the names stay known.
void Input::ClearVirtualInput() {
  for (auto& [name, axis] : virtualAxes_) axis.pending = 0.0f;
  for (auto& [name, latch] : virtualButtons_) latch.Set(false);
}

// Injected device input

void Input::InjectKey(Key key, bool down) {
  if (key < Key::Count) keys_[Index(key)].Set(down);
}

void Input::InjectMouseButton(MouseButton button, bool down) {
  if (button >= MouseButton::Count) return;
  mouseButtons_[Index(button)].Set(down);
  // The touch is placed at the last known mouse position, as a button change carries none of its
  // own.
  if (button == MouseButton::Left && options_.mouseAsTouch)
    TouchFrom({kMouseDevice, 0}, down ? PointerAction::Down : PointerAction::Up, liveMousePosition_);
}

void Input::InjectMouseMove(Vec2 position, Vec2 delta) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(delta.x) || !std::isfinite(delta.y))
    return;
  liveMousePosition_ = position;
  mouseInWindow_ = true;
  // Several moves in one frame add up, while the position keeps only the latest: deltas of 3 and 4
  // read as 7.
  mouseMoved_ += delta;
  mouseMovedThisFrame_ = true;
  if (options_.mouseAsTouch) TouchFrom({kMouseDevice, 0}, PointerAction::Move, position);
}

void Input::InjectWheel(Vec2 notches) {
  if (std::isfinite(notches.x) && std::isfinite(notches.y)) wheel_ += notches;
}

void Input::InjectTouch(int64_t finger, PointerAction action, Vec2 position) {
  TouchFrom({kInjectedDevice, finger}, action, position);
}

void Input::TouchFrom(TouchSource source, PointerAction action, Vec2 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
  auto it = std::find_if(touchRecords_.begin(), touchRecords_.end(),
                         [&](const TouchRecord& r) { return r.source == source; });
  if (it == touchRecords_.end()) {
    if (action != PointerAction::Down) return;  // a move or lift of a touch we never saw begin
    // Takes the smallest id no record uses. With touches 0 and 1 down and 0 forgotten, the next
    // touch gets 0 again, yet it goes to the back of the list, so touch 1 becomes the primary
    // pointer.
    int id = 0;
    while (std::any_of(touchRecords_.begin(), touchRecords_.end(), [&](const TouchRecord& r) { return r.id == id; }))
      ++id;
    touchRecords_.push_back({source, id, position, Vec2(0.0f), {}});
    it = std::prev(touchRecords_.end());
  } else if (action == PointerAction::Move && !it->latch.live) {
    return;  // the mouse moving with its button up is not a touch
  }
  // Adds nothing for a record just created, since its livePosition is already this position. A
  // lift also moves the touch, so the final stretch of a drag is counted.
  it->moved += position - it->livePosition;
  it->livePosition = position;
  if (action != PointerAction::Move) it->latch.Set(action == PointerAction::Down);
}

void Input::InjectPadConnected(int id, std::string name, PadFamily family) {
  if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.info.id == id; })) return;
  Pad pad;
  pad.info = {id, name.empty() ? std::string("Gamepad") : std::move(name), family};
  pads_.push_back(pad);
  padInfo_.push_back(pad.info);
  log_.Info("Gamepad connected: " + pad.info.name);
  padConnected.Invoke(pad.info);
}

void Input::InjectPadDisconnected(int id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.info.id == id; });
  if (it == pads_.end()) return;
  // Copied before the erase, which invalidates the iterator; the log line and the event still need
  // the name.
  const GamepadInfo info = it->info;
  pads_.erase(it);
  std::erase_if(padInfo_, [&](const GamepadInfo& p) { return p.id == id; });
  // Whatever it held is let go: a pad pulled out mid-turn must not keep steering.
  for (size_t b = 0; b < kPadButtonCount; ++b) RefreshPadButton(static_cast<PadButton>(b));
  log_.Info("Gamepad disconnected: " + info.name);
  padDisconnected.Invoke(info);
}

PadFamily Input::padFamilyInUse() const {
  for (const Pad& p : pads_)
    if (p.info.id == padInUse_) return p.info.family;
  return pads_.empty() ? PadFamily::Generic : pads_.front().info.family;
}

void Input::InjectPadButton(int id, PadButton button, bool down) {
  if (button >= PadButton::Count) return;
  for (Pad& p : pads_)
    if (p.info.id == id) {
      p.buttons[Index(button)] = down;
      if (down) padInUse_ = id;
      RefreshPadButton(button);
    }
}

void Input::InjectPadAxis(int id, PadAxis axis, float value) {
  if (axis >= PadAxis::Count) return;
  // Triggers are limited to 0..1 and sticks to -1..1, so -0.3 on a trigger is stored as 0. The
  // value waits in the pad until BeginFrame merges all pads.
  for (Pad& p : pads_)
    if (p.info.id == id) p.axes[Index(axis)] = Clean(value, IsTrigger(axis) ? 0.0f : -1.0f, 1.0f);
}

void Input::RefreshPadButton(PadButton b) {
  // A button counts as down while any pad holds it: if two pads hold it and one lets go, no
  // release is reported. It reads pads_, so a removed pad must be erased before this runs.
  const bool any = std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.buttons[Index(b)]; });
  padButtons_[Index(b)].Set(any);
}

void Input::SetWindowSize(int width, int height) {
  // Keeps the last good size. PointerValue divides by half the window size, so a zero must never
  // be stored.
  if (width <= 0 || height <= 0) return;
  windowSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
  windowSizeKnown_ = true;
}

// Bindings

const Control* Input::FindControl(std::string_view name) const {
  auto it = controlIndex_.find(name);
  return it == controlIndex_.end() ? nullptr : &controls_[it->second];
}

Control* Input::FindControl(std::string_view name) {
  auto it = controlIndex_.find(name);
  return it == controlIndex_.end() ? nullptr : &controls_[it->second];
}

// Changes the list in memory only; SaveBindings writes it out.
bool Input::Rebind(std::string_view control, size_t slot, Binding binding) {
  Control* c = FindControl(control);
  if (!c) {
    log_.Warning("Input: cannot rebind \"" + std::string(control) + "\": there is no such control");
    return false;
  }
  // Slots are filled without gaps: with two bindings, slot 0 or 1 replaces, slot 2 appends and
  // slot 3 is refused, as is anything at or past kMaxBindings.
  if (slot > c->bindings.size() || slot >= Control::kMaxBindings) {
    log_.Warning("Input: cannot rebind \"" + c->name + "\": slot " + std::to_string(slot) + " is out of range");
    return false;
  }
  if (slot == c->bindings.size()) {
    c->bindings.push_back(binding);
  } else {
    c->bindings[slot] = binding;
  }
  return true;
}

// Goes back to the built-in defaults, not to what the file held, and leaves the file alone. The
// list is replaced, so pointers from FindControl must not be kept across this call.
void Input::ResetBindings() {
  controls_ = DefaultControls();
  IndexControls();
}

// Must run whenever controls_ is replaced, because the index and controlFrames_ refer to it by
// position. Frames start from rest, so a control still held at that moment reports down again at
// the next frame.
void Input::IndexControls() {
  controlIndex_.clear();
  for (size_t i = 0; i < controls_.size(); ++i) controlIndex_.emplace(controls_[i].name, i);
  controlFrames_.assign(controls_.size(), ControlFrame{});
}

std::filesystem::path Input::bindingsFile() const {
  return options_.configDir.empty() ? std::filesystem::path() : options_.configDir / kBindingsFileName;
}

bool Input::SaveBindings() {
  if (options_.configDir.empty()) {
    log_.Warning("Input bindings not saved: there is no config directory");
    return false;
  }
  std::string error;
  // The directory must exist before the writer can put its temporary file there. If creating it
  // fails the write is not tried, and error holds the reason for the step that failed.
  if (!EnsureDirectory(options_.configDir, &error) || !WriteBindingsFile(bindingsFile(), controls_, &error)) {
    log_.Warning("Input bindings not saved: " + error);
    return false;
  }
  return true;
}

// The frame boundary

void Input::BeginFrame() {
  if (options_.useSdl && !mappingsLoaded_) LoadExtraMappings();
  for (auto& k : keys_) k.Advance();
  for (auto& b : mouseButtons_) b.Advance();
  for (auto& b : padButtons_) b.Advance();
  for (auto& [name, latch] : virtualButtons_) latch.Advance();
  for (auto& [name, axis] : virtualAxes_) axis.value = axis.pending;

  // Position and window state carry over from frame to frame, but motion and wheel are sums since
  // the last boundary, so they are zeroed once copied.
  frameMousePosition_ = liveMousePosition_;
  frameMouseInWindow_ = mouseInWindow_;
  frameMouseDelta_ = mouseMoved_;
  frameMouseMoved_ = mouseMovedThisFrame_;
  frameWheel_ = wheel_;
  mouseMoved_ = wheel_ = Vec2(0.0f);
  mouseMovedThisFrame_ = false;

  // Rebuilt from the connected pads each frame, so the axes of a pad that was pulled out drop to 0
  // without further work.
  framePadAxes_.fill(0.0f);
  for (const Pad& p : pads_)
    for (size_t a = 0; a < kPadAxisCount; ++a) framePadAxes_[a] = Largest(framePadAxes_[a], p.axes[a]);

  // Touches come before NotePresses and the controls, since both read the new touch list, the
  // controls through the pointer axes.
  AdvanceTouches();
  NotePresses();

  // Floored at 0 because a negative step would push smoothed axes away from their target.
  const float dt = std::max(0.0f, engine_.time().unscaledDeltaTime);
  for (size_t i = 0; i < controls_.size(); ++i) UpdateControl(controls_[i], controlFrames_[i], dt);

  // Virtual names that no control carries read on their own.
  auto loose = [&](const std::string& name, float value, bool buttonHeld) {
    if (controlIndex_.contains(name)) return;
    ControlFrame& f = looseFrames_[name];
    const bool held = buttonHeld || std::fabs(value) >= kPressThreshold;
    f.value = f.raw = f.smoothed = value;
    f.down = held && !f.held;
    f.up = !held && f.held;
    f.held = held;
  };
  for (const auto& [name, axis] : virtualAxes_) {
    auto b = virtualButtons_.find(name);
    loose(name, axis.value, b != virtualButtons_.end() && b->second.held);
  }
  // Names that also have a virtual axis were handled above. Running them twice in one frame would
  // erase their down edge and overwrite the axis value with 0.
  for (const auto& [name, latch] : virtualButtons_)
    if (!virtualAxes_.contains(name)) loose(name, 0.0f, latch.held);
}

void Input::AdvanceTouches() {
  frameTouches_.clear();
  for (TouchRecord& r : touchRecords_) {
    r.latch.Advance();
    if (!r.latch.held && !r.latch.up) continue;
    Touch t;
    t.id = r.id;
    t.position = r.livePosition;
    t.delta = r.moved;
    t.phase = r.latch.down              ? TouchPhase::Began
              : r.latch.up              ? TouchPhase::Ended
              : (r.moved != Vec2(0.0f)) ? TouchPhase::Moved
                                        : TouchPhase::Stationary;
    frameTouches_.push_back(t);
    r.moved = Vec2(0.0f);
  }
  // A touch is forgotten (its id free again) the frame after it was reported ended.
  std::erase_if(touchRecords_, [](const TouchRecord& r) { return r.latch.idle(); });
}

// The scan order decides which binding firstPress_ gets when several go down in the same frame:
// keys, then mouse buttons, pad buttons and pad axes.
void Input::NotePresses() {
  firstPress_.reset();
  anyDown_ = false;
  anyHeld_ = false;
  auto note = [&](const ButtonLatch& latch, Binding b) {
    anyHeld_ = anyHeld_ || latch.held;
    if (!latch.down) return;
    anyDown_ = true;
    if (!firstPress_) firstPress_ = b;
  };
  for (size_t i = 0; i < kKeyCount; ++i) note(keys_[i], Binding::Of(static_cast<Key>(i)));
  for (size_t i = 0; i < kMouseButtonCount; ++i) note(mouseButtons_[i], Binding::Of(static_cast<MouseButton>(i)));
  for (size_t i = 0; i < kPadButtonCount; ++i) note(padButtons_[i], Binding::Of(static_cast<PadButton>(i)));
  for (size_t i = 0; i < kPadAxisCount; ++i) {
    const float v = framePadAxes_[i];
    // The latch turns an axis into a button by magnitude alone. A stick pushed to 0.8 is one
    // press, and swinging to -0.8 between two frames is not a second one.
    padAxisPresses_[i].Set(std::fabs(v) >= kPressThreshold);
    padAxisPresses_[i].Advance();
    note(padAxisPresses_[i], Binding::Of(static_cast<PadAxis>(i), v < 0.0f));
  }
  for (const Touch& t : frameTouches_) {
    anyHeld_ = anyHeld_ || t.phase != TouchPhase::Ended;
    anyDown_ = anyDown_ || t.phase == TouchPhase::Began;
  }
}

// Rescales what lies past the dead zone to the full range, so the value grows from 0 at the edge
// without a jump: with a dead zone of 0.2, 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and 1 stays 1. The
// 0.95 limit keeps the divisor above zero.
float Input::PadAxisValue(PadAxis a, float deadZone) const {
  const float v = framePadAxes_[Index(a)];
  const float dz = std::clamp(deadZone, 0.0f, 0.95f);
  const float m = std::fabs(v);
  if (m <= dz) return 0.0f;
  return std::copysign((m - dz) / (1.0f - dz), v);
}

bool Input::pointerPressed() const {
  if (GetPointer()) return true;
  // Covers the buttons that do not act as a touch: all but the left one, or the left one too when
  // mouseAsTouch is off.
  for (const ButtonLatch& b : mouseButtons_)
    if (b.held) return true;
  return false;
}

// Motion is in pixels and the offsets run from -1 to 1 across the window. Y is negated because
// window pixels grow downwards while axes grow upwards. In a 1280 by 720 window a pointer at (960,
// 180) gives offsets of 0.5 and 0.5.
float Input::PointerValue(PointerAxis a) const {
  // Motion is the mouse's when it moved this frame, else the oldest finger's drag.
  const Vec2 delta = frameMouseMoved_ ? frameMouseDelta_ : (primary() ? primary()->delta : Vec2(0.0f));
  const Vec2 half = windowSize_ * 0.5f;
  const Vec2 at = pointerPosition();
  switch (a) {
    case PointerAxis::X:
      return delta.x;
    case PointerAxis::Y:
      return -delta.y;
    case PointerAxis::DragX:
      return pointerPressed() ? delta.x : 0.0f;
    case PointerAxis::DragY:
      return pointerPressed() ? -delta.y : 0.0f;
    case PointerAxis::Wheel:
      return frameWheel_.y;
    // A pointer never seen, or gone out of the window, stands still in the middle: it must not
    // tilt anything.
    case PointerAxis::OffsetX:
      return pointerKnown() ? (at.x - half.x) / half.x : 0.0f;
    case PointerAxis::OffsetY:
      return pointerKnown() ? -(at.y - half.y) / half.y : 0.0f;
    case PointerAxis::Count:
      break;
  }
  return 0.0f;
}

// The code is a plain number in the binding, so it is checked against the table size before use.
// Analog kinds are never held here; UpdateControl judges them by their value.
bool Input::Held(const Binding& b) const {
  switch (b.kind) {
    case Binding::Kind::Key:
      return b.code < kKeyCount && keys_[b.code].held;
    case Binding::Kind::MouseButton:
      return b.code < kMouseButtonCount && mouseButtons_[b.code].held;
    case Binding::Kind::PadButton:
      return b.code < kPadButtonCount && padButtons_[b.code].held;
    default:
      return false;
  }
}

// Digital bindings are reduced to a direction and smoothed over time, analog ones are used as they
// are, and the largest of the results wins.
void Input::UpdateControl(const Control& c, ControlFrame& f, float dt) {
  bool positive = false, negative = false, held = false;
  float analog = 0.0f;
  for (const Binding& b : c.bindings) {
    if (b.empty()) continue;
    if (b.digital()) {
      if (!Held(b)) continue;
      held = true;
      (b.negative ? negative : positive) = true;
      continue;
    }
    float v = 0.0f;
    if (b.kind == Binding::Kind::PadAxis && b.code < kPadAxisCount) {
      v = PadAxisValue(static_cast<PadAxis>(b.code), c.deadZone);
    } else if (b.kind == Binding::Kind::Pointer && b.code < kPointerAxisCount) {
      const auto axis = static_cast<PointerAxis>(b.code);
      v = PointerValue(axis) * c.pointerScale;
      // Clamped after scaling, so a pointerScale above 1 reaches full tilt before the window's
      // edge: 0.7 times 2 gives 1, not 1.4. Motion and wheel are left unlimited.
      if (axis == PointerAxis::OffsetX || axis == PointerAxis::OffsetY) v = std::clamp(v, -1.0f, 1.0f);
    }
    if (!std::isfinite(v)) v = 0.0f;
    if (b.negative) v = -v;
    analog = Largest(analog, v);
    held = held || std::fabs(v) >= kPressThreshold;
  }

  // Opposite keys cancel to 0, so the axis falls back by gravity, while the control still counts
  // as held.
  const float target = static_cast<float>(positive) - static_cast<float>(negative);
  if (target != 0.0f) {
    // Snap drops the old direction before the step. From 0.6 with target -1, sensitivity 3 and dt
    // 0.1, the result is -0.3 with snap and 0.3 without.
    if (c.snap && f.smoothed * target < 0.0f) f.smoothed = 0.0f;
    f.smoothed = MoveTowards(f.smoothed, target, std::max(0.0f, c.sensitivity) * dt);
  } else {
    f.smoothed = MoveTowards(f.smoothed, 0.0f, std::max(0.0f, c.gravity) * dt);
  }

  float virtualValue = 0.0f;
  if (auto it = virtualAxes_.find(c.name); it != virtualAxes_.end()) virtualValue = it->second.value;
  if (auto it = virtualButtons_.find(c.name); it != virtualButtons_.end()) held = held || it->second.held;
  held = held || std::fabs(virtualValue) >= kPressThreshold;

  // Smoothing touches only the digital part. With a key just pressed (smoothed 0.3, target 1) and
  // a stick at 0.5, value is 0.5 and raw is 1.
  f.value = Largest(Largest(f.smoothed, analog), virtualValue);
  f.raw = Largest(Largest(target, analog), virtualValue);
  // Edges come from the combined state, so pressing a second key of the same control while the
  // first is held gives no new down, and up waits until the last source lets go.
  f.down = held && !f.held;
  f.up = !held && f.held;
  f.held = held;
}

}  // namespace ks
