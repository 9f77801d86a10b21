// Desktop events as SDL delivers them, built by hand: no display or device is needed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace ks::test {
namespace {

// Only the scancode is filled in and keysym.sym stays zero, so a lookup by layout-dependent key
// code would find nothing and the key tests would fail.
SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// A `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks a mouse event that SDL made
// up from a finger.
SDL_Event MouseButtonEvent(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The relative motion is passed separately and is not worked out from the last position, so
// callers must keep the two consistent where a test reads the delta.
SDL_Event MotionEvent(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// SDL's stick values run from -32768 to 32767, with positive Y pointing down.
SDL_Event PadAxisEvent(SDL_JoystickID which, SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = which;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event PadButtonEvent(SDL_JoystickID which, SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = which;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

TEST_F(InputTest, KeysArriveByPhysicalPositionAndRepeatsAreIgnored) {
  input_.HandlePlatformEvent(KeyEvent(SDL_SCANCODE_W, true));
  Frame();
  EXPECT_TRUE(input_.GetKeyDown(Key::W));
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Vertical"), 1.0f);
  input_.HandlePlatformEvent(KeyEvent(SDL_SCANCODE_W, false));
  // The release and the repeat fall in the same frame. If the repeat counted as a press, W would
  // still be held when the frame is stepped.
  input_.HandlePlatformEvent(KeyEvent(SDL_SCANCODE_W, true, /*repeat=*/true));  // a late repeat
  Frame();
  EXPECT_TRUE(input_.GetKeyUp(Key::W));
  EXPECT_FALSE(input_.GetKey(Key::W));
  // Every key of ours has an SDL key behind it, and the names line up.
  const struct {
    SDL_Scancode sdl;
    Key key;
  } cases[] = {{SDL_SCANCODE_1, Key::Num1},           {SDL_SCANCODE_0, Key::Num0},
               {SDL_SCANCODE_RETURN, Key::Return},    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
               {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_RALT, Key::RightAlt},
               {SDL_SCANCODE_F12, Key::F12},          {SDL_SCANCODE_UP, Key::Up}};
  for (const auto& c : cases) {
    input_.HandlePlatformEvent(KeyEvent(c.sdl, true));
    Frame();
    EXPECT_TRUE(input_.GetKeyDown(c.key)) << KeyName(c.key);
    // This release waits in the service until the next Frame(), which is the next round's; the
    // last one is taken in by the Frame() after the loop. A release sets no key-down state, so
    // anyKeyDown() there depends only on the unknown key.
    input_.HandlePlatformEvent(KeyEvent(c.sdl, false));
  }
  input_.HandlePlatformEvent(KeyEvent(SDL_SCANCODE_APPLICATION, true));  // one we do not know
  Frame();
  EXPECT_FALSE(input_.anyKeyDown());
}

TEST_F(InputTest, MouseIsAPointerAndTouchZero) {
  // The pointer is moved into place before the press, with zero relative motion, so the touch
  // begins at rest at (40, 50).
  input_.HandlePlatformEvent(MotionEvent(40, 50, 0, 0));
  input_.HandlePlatformEvent(MouseButtonEvent(SDL_BUTTON_LEFT, true, 40, 50));
  Frame();
  EXPECT_TRUE(input_.GetMouseButtonDown(MouseButton::Left));
  EXPECT_TRUE(input_.GetPointerDown());
  ASSERT_EQ(input_.touchCount(), 1);
  EXPECT_EQ(input_.touches()[0].id, 0);
  EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Began);
  input_.HandlePlatformEvent(MotionEvent(60, 45, 20, -5));
  Frame();
  ASSERT_EQ(input_.touchCount(), 1);
  EXPECT_EQ(input_.touches()[0].phase, TouchPhase::Moved);
  // From (40, 50) to (60, 45) is (20, -5): y grows downwards in window pixels, so moving up is
  // negative.
  EXPECT_EQ(input_.touches()[0].delta, Vec2(20.0f, -5.0f));
  EXPECT_EQ(input_.pointerPosition(), Vec2(60.0f, 45.0f));
  input_.HandlePlatformEvent(MouseButtonEvent(SDL_BUTTON_LEFT, false, 60, 45));
  Frame();
  EXPECT_TRUE(input_.GetPointerUp());
  // The release is reported for one frame, and the touch is gone from the list in the next.
  Frame();
  EXPECT_EQ(input_.touchCount(), 0);
  EXPECT_FALSE(input_.GetPointer());
  // The right button is a mouse button, not a touch.
  input_.HandlePlatformEvent(MouseButtonEvent(SDL_BUTTON_RIGHT, true, 60, 45));
  Frame();
  EXPECT_TRUE(input_.GetMouseButton(MouseButton::Right));
  EXPECT_EQ(input_.touchCount(), 0);
}

TEST_F(InputTest, FingersGetSmallReusedIdsAndTouchScreenMouseCopiesAreIgnored) {
  // Finger fractions need a window size to become pixels: (0.5, 0.25) of 800 by 600 is (400, 150),
  // the position checked below.
  input_.SetWindowSize(800, 600);
  input_.HandlePlatformEvent(FingerEvent(SDL_FINGERDOWN, 9001, 0.5f, 0.25f));
  // SDL also reports a touch screen's first finger as a mouse; that copy must not add a touch.
  input_.HandlePlatformEvent(MotionEvent(400, 150, 0, 0, SDL_TOUCH_MOUSEID));
  input_.HandlePlatformEvent(MouseButtonEvent(SDL_BUTTON_LEFT, true, 400, 150, SDL_TOUCH_MOUSEID));
  input_.HandlePlatformEvent(FingerEvent(SDL_FINGERDOWN, 77, 0.1f, 0.1f));
  Frame();
  ASSERT_EQ(input_.touchCount(), 2);
  EXPECT_FALSE(input_.GetMouseButton(MouseButton::Left));
  // SDL's finger ids 9001 and 77 can be any number; the service hands out 0 and 1 in order of
  // arrival.
  EXPECT_EQ(input_.touches()[0].id, 0);
  EXPECT_EQ(input_.touches()[0].position, Vec2(400.0f, 150.0f));
  EXPECT_EQ(input_.touches()[1].id, 1);

  input_.HandlePlatformEvent(FingerEvent(SDL_FINGERUP, 9001, 0.5f, 0.25f));
  Frame();
  ASSERT_NE(input_.FindTouch(0), nullptr);
  EXPECT_EQ(input_.FindTouch(0)->phase, TouchPhase::Ended);
  // Lifting one finger must not renumber or disturb the other, so finger 77 keeps id 1.
  EXPECT_EQ(input_.FindTouch(1)->phase, TouchPhase::Stationary);
  // While its end is being reported, id 0 is still taken.
  input_.HandlePlatformEvent(FingerEvent(SDL_FINGERDOWN, 31, 0.9f, 0.9f));
  // Finger 31 went down after the frame that reported id 0 as Ended but before this one, so 0 and
  // 1 were both taken and it gets 2. Stepping this frame then drops the ended touch.
  Frame();
  ASSERT_NE(input_.FindTouch(2), nullptr);
  EXPECT_EQ(input_.FindTouch(0), nullptr);
  // Now that id 0 is free, the next finger takes the lowest unused id, 0, and not 3.
  input_.HandlePlatformEvent(FingerEvent(SDL_FINGERDOWN, 32, 0.9f, 0.9f));
  Frame();
  ASSERT_NE(input_.FindTouch(0), nullptr);
  EXPECT_EQ(input_.FindTouch(0)->phase, TouchPhase::Began);
  // A finger we never saw go down is ignored.
  input_.HandlePlatformEvent(FingerEvent(SDL_FINGERMOTION, 555, 0.3f, 0.3f));
  Frame();
  // The three are fingers 32, 77 and 31, under ids 0, 1 and 2; finger 555 added none.
  EXPECT_EQ(input_.touchCount(), 3);
}

TEST_F(InputTest, WheelAndWindowSize) {
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  // Only the precise value is set and the whole-step field stays 0, so the wheel must be read from
  // preciseY. The flipped direction then turns 1 into -1.
  wheel.wheel.preciseY = 1.0f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // "natural" scrolling reports it turned around
  input_.HandlePlatformEvent(wheel);
  Frame();
  EXPECT_EQ(input_.mouseWheel(), Vec2(0.0f, -1.0f));

  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  // With a width of 400 the centre is x = 200 and half the width is 200. The pointer at 300
  // therefore tilts (300 - 200) / 200 = 0.5, and at 100 it tilts -0.5.
  resized.window.data1 = 400;
  resized.window.data2 = 200;
  input_.HandlePlatformEvent(resized);
  input_.HandlePlatformEvent(MotionEvent(300, 100, 0, 0));
  Frame();
  EXPECT_NEAR(input_.GetAxisRaw("Tilt"), 0.5f, 1e-5f);
  SDL_Event left{};
  left.type = SDL_WINDOWEVENT;
  left.window.event = SDL_WINDOWEVENT_LEAVE;
  input_.HandlePlatformEvent(left);
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Tilt"), 0.0f);  // out of the window, it no longer tilts
  // Motion alone brings the tilt back after a leave; no separate enter event is sent.
  input_.HandlePlatformEvent(MotionEvent(100, 100, 0, 0));
  Frame();
  EXPECT_NEAR(input_.GetAxisRaw("Tilt"), -0.5f, 1e-5f);
}

TEST_F(InputTest, PadEventsMapToTheGameControllerLayout) {
  input_.InjectPadConnected(12, "Test pad");
  // SDL's up is negative and ours is positive, so the sign is turned. The negative end is also one
  // step longer: 32768 / 32767 is slightly over 1, and the check below wants exactly 1, so full
  // travel must not overshoot.
  input_.HandlePlatformEvent(PadAxisEvent(12, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed fully forward
  input_.HandlePlatformEvent(PadAxisEvent(12, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
  input_.HandlePlatformEvent(PadButtonEvent(12, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  // Pad 13 was never connected, so its Start press must not reach the Pause control.
  input_.HandlePlatformEvent(PadButtonEvent(13, SDL_CONTROLLER_BUTTON_START, true));  // not a pad we know
  Frame();
  EXPECT_FLOAT_EQ(input_.GetPadAxis(PadAxis::LeftY), 1.0f);
  EXPECT_FLOAT_EQ(input_.GetPadAxis(PadAxis::LeftTrigger), 1.0f);
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Horizontal"), -1.0f);  // the d-pad steers
  EXPECT_FALSE(input_.GetButton("Pause"));
}

TEST_F(InputTest, APadAddedWithoutSdlIsLoggedNotOpened) {
  SDL_Event added{};
  added.type = SDL_CONTROLLERDEVICEADDED;
  // For an added device SDL puts a device index in `which`; for a removed one it is the instance
  // id. The 0 and the 42 below are therefore different kinds of number.
  added.cdevice.which = 0;
  input_.HandlePlatformEvent(added);
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  // No pad has this id, so the removal must pass without effect.
  removed.cdevice.which = 42;
  input_.HandlePlatformEvent(removed);
  Frame();
  EXPECT_TRUE(input_.gamepads().empty());
  EXPECT_EQ(LogLines("Gamepad 0 could not be opened"), 1);
}

}  // namespace
}  // namespace ks::test
