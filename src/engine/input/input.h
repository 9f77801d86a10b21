#pragma once
// The input service: keyboard, mouse, touches, gamepads, and the named axes and buttons that game
// code reads ("Horizontal", "Horn", ...). Desktop events arrive through HandlePlatformEvent;
// tests, the autopilot and on-screen controls feed the same state through the Inject* and
// SetVirtual* calls, so every source drives the game the same way.
//
// Frame semantics: whatever happens between two frames (device events, injections, virtual
// values set during a frame) takes effect at the next BeginFrame, and everything read during a
// frame is the state taken then. A press is "down" for exactly one frame, a release "up" for
// exactly one frame (see ButtonLatch for taps).
//
// A named control's axis value is the largest in magnitude of: its keys and buttons (smoothed by
// sensitivity and gravity in GetAxis, -1/0/+1 in GetAxisRaw), each analog binding (pad axes past
// the dead zone, pointer measures) and the virtual axis of the same name. It is held as a button
// when any of its keys or buttons is held, an analog binding or the virtual axis reaches 0.5, or
// the virtual button of the same name is held.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/input/bindings.h"
#include "engine/input/button_latch.h"
#include "engine/input/input_codes.h"
#include "engine/input/pad_family.h"
#include "engine/platform/platform_events.h"
#include "engine/scene/service.h"

namespace ks {

class Engine;
class Log;

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };
enum class PointerAction : uint8_t { Down, Move, Up };

struct Touch {
  int id = 0;           // small and reused: the smallest free number when the touch begins
  Vec2 position{0.0f};  // window pixels (the drawable's), origin top left, +Y down
  Vec2 delta{0.0f};     // moved since the last frame
  TouchPhase phase = TouchPhase::Began;
};

struct GamepadInfo {
  int id = 0;  // the device's instance id, stable while it stays connected
  std::string name;
  PadFamily family = PadFamily::Generic;  // whose button labels its prompts show
};

class Input : public Service, public PlatformEventSink {
 public:
  struct Options {
    bool useSdl = false;              // open pads and read mappings through SDL (desktop runs)
    std::filesystem::path configDir;  // where input.json and gamecontrollerdb.txt live; empty: none
    bool mouseAsTouch = true;         // the left mouse button also reads as a touch
  };
  static constexpr float kPressThreshold = 0.5f;  // an analog value this large reads as a press
  static constexpr const char* kMappingsFileName = "gamecontrollerdb.txt";

  Input(Engine& engine, Options options);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Named axes and buttons. An unknown name reads 0 / false and is logged once.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const;
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  // Keyboard
  bool GetKey(Key key) const { return Latch(keys_, key).held; }
  bool GetKeyDown(Key key) const { return Latch(keys_, key).down; }
  bool GetKeyUp(Key key) const { return Latch(keys_, key).up; }

  // Mouse: window pixels (the drawable's, as the renderer and UI use them), origin top left,
  // +Y down; wheel in notches (+Y away from the player)
  bool GetMouseButton(MouseButton b) const { return Latch(mouseButtons_, b).held; }
  bool GetMouseButtonDown(MouseButton b) const { return Latch(mouseButtons_, b).down; }
  Vec2 mousePosition() const { return frameMousePosition_; }
  Vec2 mouseDelta() const { return frameMouseDelta_; }
  Vec2 mouseWheel() const { return frameWheel_; }

  // Touches this frame, oldest first; an ended touch is listed for one frame.
  const std::vector<Touch>& touches() const { return frameTouches_; }
  int touchCount() const { return static_cast<int>(frameTouches_.size()); }
  const Touch* FindTouch(int id) const;
  // The primary pointer: the oldest touch (the mouse's left button counts as one), else the mouse.
  bool GetPointer() const { return primary() && primary()->phase != TouchPhase::Ended; }
  bool GetPointerDown() const { return primary() && primary()->phase == TouchPhase::Began; }
  bool GetPointerUp() const { return primary() && primary()->phase == TouchPhase::Ended; }
  Vec2 pointerPosition() const { return primary() ? primary()->position : frameMousePosition_; }
  Vec2 pointerDelta() const { return primary() ? primary()->delta : frameMouseDelta_; }

  // Gamepads: any connected pad counts; axes read raw (no dead zone), largest in magnitude.
  const std::vector<GamepadInfo>& gamepads() const { return padInfo_; }
  bool GetPadButtonUp(PadButton b) const { return Latch(padButtons_, b).up; }
  float GetPadAxis(PadAxis a) const { return Index(a) < kPadAxisCount ? framePadAxes_[Index(a)] : 0.0f; }
  // The family of the pad pressed last (else the first connected; Generic without a pad), for
  // prompts that name the button the player has under their thumb.
  PadFamily padFamilyInUse() const;
  Event<const GamepadInfo&> padConnected;
  Event<const GamepadInfo&> padDisconnected;

  // Any key, mouse button, touch or pad button (or a pad axis pushed past kPressThreshold) went
  // down this frame / is held. Virtual axes and buttons never count, so code feeding them (the
  // autopilot) can hand over to the player on a real press.
  bool anyKeyDown() const { return anyDown_; }
  bool anyKey() const { return anyHeld_; }
  // The first key, button or pad axis pressed this frame as a binding (a settings screen
  // listening for a new binding); touches have none.
  std::optional<Binding> pressThisFrame() const { return firstPress_; }

  // Virtual axes and buttons, set by on-screen controls and code. A value stays until changed.
  // The name may be a control's (combined with its bindings) or a name of its own.
  void SetVirtualAxis(std::string_view name, float value);
  void SetVirtualButton(std::string_view name, bool held);
  void PressVirtualButton(std::string_view name);  // down next frame, up the frame after
  void ClearVirtualInput();                        // every virtual axis and button back to rest

  // Injected device input, the same path desktop events take.
  void InjectKey(Key key, bool down);
  void InjectMouseButton(MouseButton button, bool down);
  void InjectMouseMove(Vec2 position, Vec2 delta);
  void InjectMouseMove(Vec2 position) { InjectMouseMove(position, position - liveMousePosition_); }
  void InjectWheel(Vec2 notches);
  // The mouse left the window: until it moves again its offset from the centre reads 0.
  void InjectMouseLeft() { mouseInWindow_ = false; }
  // A finger; `finger` names it until it lifts.
  void InjectTouch(int64_t finger, PointerAction action, Vec2 position);
  void InjectPadConnected(int id, std::string name, PadFamily family = PadFamily::Generic);
  void InjectPadDisconnected(int id);
  void InjectPadButton(int id, PadButton button, bool down);
  void InjectPadAxis(int id, PadAxis axis, float value);  // sticks -1..1 (+Y up), triggers 0..1
  // Window size in pixels (for touches and the pointer's offset from the centre). Desktop runs
  // learn it from the window; headless runs and tests set it.
  void SetWindowSize(int width, int height);

  // Bindings
  const std::vector<Control>& controls() const { return controls_; }
  const Control* FindControl(std::string_view name) const;
  Control* FindControl(std::string_view name);  // a settings screen may tune gravity, dead zone, ...
  // Puts `binding` in slot `slot` of a control (slot == the count appends; an empty binding
  // clears the slot). False, with a log line, for an unknown control or a slot out of range.
  bool Rebind(std::string_view control, size_t slot, Binding binding);
  void ResetBindings();
  // Writes input.json into the config directory (creating it). False, with a log line, on failure.
  bool SaveBindings();
  std::filesystem::path bindingsFile() const;

  // Service
  void BeginFrame() override;
  void Shutdown() override;
  void HandlePlatformEvent(const SDL_Event& event) override;

 private:
  struct ControlFrame {
    float smoothed = 0.0f;
    float value = 0.0f;
    float raw = 0.0f;
    bool held = false;
    bool down = false;
    bool up = false;
  };
  struct VirtualAxis {
    float pending = 0.0f;
    float value = 0.0f;
  };
  struct Pad {
    GamepadInfo info;
    std::array<bool, kPadButtonCount> buttons{};
    std::array<float, kPadAxisCount> axes{};
  };
  struct TouchSource {
    int64_t device = 0;
    int64_t finger = 0;
    auto operator<=>(const TouchSource&) const = default;
  };
  struct TouchRecord {
    TouchSource source;
    int id = 0;
    Vec2 livePosition{0.0f};
    Vec2 moved{0.0f};  // since the last frame
    ButtonLatch latch;
  };

  const Touch* primary() const { return frameTouches_.empty() ? nullptr : &frameTouches_.front(); }
  bool pointerKnown() const { return primary() || frameMouseInWindow_; }
  bool pointerPressed() const;
  template <class E>
  static size_t Index(E e) {
    return static_cast<size_t>(e);
  }
  // A value past the end of its enum (a cast from bad data) reads as never pressed.
  template <size_t N, class E>
  static const ButtonLatch& Latch(const std::array<ButtonLatch, N>& latches, E e) {
    static const ButtonLatch kIdle;
    return Index(e) < N ? latches[Index(e)] : kIdle;
  }
  void TouchFrom(TouchSource source, PointerAction action, Vec2 position);
  void RefreshPadButton(PadButton b);
  float PadAxisValue(PadAxis a, float deadZone) const;
  float PointerValue(PointerAxis a) const;
  bool Held(const Binding& b) const;
  void UpdateControl(const Control& c, ControlFrame& f, float dt);
  void AdvanceTouches();
  void NotePresses();
  const ControlFrame* FrameOf(std::string_view name) const;
  void WarnUnknown(std::string_view name) const;
  void IndexControls();
  // SDL side (input_sdl.cpp)
  void LoadExtraMappings();
  void OpenPad(int deviceIndex);
  void ClosePad(int instanceId);
  void CloseAllPads();
  bool LearnWindowSize(uint32_t windowId, bool again);

  Engine& engine_;
  Log& log_;
  Options options_;
  std::vector<Control> controls_;
  std::map<std::string, size_t, std::less<>> controlIndex_;
  std::vector<ControlFrame> controlFrames_;
  std::map<std::string, VirtualAxis, std::less<>> virtualAxes_;
  std::map<std::string, ButtonLatch, std::less<>> virtualButtons_;

  std::array<ButtonLatch, kKeyCount> keys_{};
  std::array<ButtonLatch, kMouseButtonCount> mouseButtons_{};
  Vec2 liveMousePosition_{0.0f}, mouseMoved_{0.0f}, wheel_{0.0f};
  bool mouseMovedThisFrame_ = false;
  Vec2 frameMousePosition_{0.0f}, frameMouseDelta_{0.0f}, frameWheel_{0.0f};
  bool frameMouseMoved_ = false;
  bool mouseInWindow_ = false;  // a position has been seen and the pointer has not left since
  bool frameMouseInWindow_ = false;
  Vec2 windowSize_{1280.0f, 720.0f};
  Vec2 pixelScale_{1.0f};  // drawable pixels per SDL window point
  bool windowSizeKnown_ = false;

  std::vector<TouchRecord> touchRecords_;  // in the order they began
  std::vector<Touch> frameTouches_;

  std::vector<Pad> pads_;
  int padInUse_ = -1;  // the id of the pad pressed last
  std::vector<GamepadInfo> padInfo_;
  std::array<ButtonLatch, kPadButtonCount> padButtons_{};
  std::array<float, kPadAxisCount> framePadAxes_{};
  std::array<ButtonLatch, kPadAxisCount> padAxisPresses_{};

  std::map<std::string, ControlFrame, std::less<>> looseFrames_;  // virtual names without a control
  std::optional<Binding> firstPress_;
  bool anyDown_ = false;
  bool anyHeld_ = false;
  bool mappingsLoaded_ = false;
  mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace ks
