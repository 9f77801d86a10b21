// Desktop events (as SDL delivers them) reach the elements the same way injected input does,
// and handlers that hide or destroy what was pressed leave the UI service sound.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace ks {
namespace {

using test::UiFixture;

// SDL_Event is a union, so the coordinates must go into the member that matches the type: motion
// for moves, button for presses and releases. Zeroing the event first leaves its device id at 0,
// which is not the touch id.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}
// Only the key code is filled in; the scancode and modifiers stay zero.
SDL_Event Key(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  return e;
}
SDL_Event Pad(SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}
// The axis value is a signed 16 bit number; on a vertical axis SDL reports down as positive and up
// as negative.
SDL_Event Stick(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}
SDL_Event Typed(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // Copies at most one byte less than the buffer holds. The event was zeroed, so the text always
  // ends in a null byte, and anything longer is cut.
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  return e;
}

// A fixture whose buttons write their names to a journal, so a test can check which clicks arrived
// and in what order. The listeners capture this, so a Screen must not be moved or copied once
// buttons are added.
struct Screen {
  UiFixture f;
  std::vector<std::string> journal;
  Button& Add(const std::string& name, Vec2 at) {
    GameObject& o = f.At(name, at, {200, 80});
    o.AddComponent<Image>();
    Button& b = o.AddComponent<Button>();
    // The name is captured by value because the parameter is only a reference that may not outlive
    // the call.
    b.onClick.AddListener([this, name] { journal.push_back(name); });
    return b;
  }
  void Send(const SDL_Event& e) { f.ui().HandlePlatformEvent(e); }
};

TEST(UiPlatformEvents, MouseKeysPadAndTextReachTheElements) {
  Screen s;
  // Canvas y points up and window y down: +100 from the middle is window y 440, and -100 is 640.
  s.Add("top", {0, 100});
  s.Add("bottom", {0, -100});
  s.f.ui().onBack.AddListener([&] { s.journal.push_back("back"); });
  s.Send(Mouse(SDL_MOUSEMOTION, 960, 440));
  s.Send(Mouse(SDL_MOUSEBUTTONDOWN, 960, 440));
  s.Send(Mouse(SDL_MOUSEBUTTONUP, 960, 440));
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 960, 640);
  right.button.button = SDL_BUTTON_RIGHT;  // only the left button presses
  // Both halves of a right click go to "bottom", and the journal must still hold only "top".
  s.Send(right);
  right.type = SDL_MOUSEBUTTONUP;
  s.Send(right);
  EXPECT_EQ(s.journal, std::vector<std::string>{"top"});

  s.Send(Key(SDLK_DOWN));  // the click left focus on "top"
  s.Send(Key(SDLK_RETURN));
  // Focus goes from "bottom" back to "top", so the pad's A and the keypad's Enter each add another
  // "top". B and Escape then both raise back.
  s.Send(Pad(SDL_CONTROLLER_BUTTON_DPAD_UP));
  s.Send(Pad(SDL_CONTROLLER_BUTTON_A));
  s.Send(Key(SDLK_KP_ENTER));
  s.Send(Pad(SDL_CONTROLLER_BUTTON_B));
  s.Send(Key(SDLK_ESCAPE));
  EXPECT_EQ(s.journal, (std::vector<std::string>{"top", "bottom", "top", "top", "back", "back"}));

  // The left stick steps once per push: held down it moves one place, not one per event.
  s.f.ui().SetFocus(nullptr);
  s.Send(Key(SDLK_UP));  // focus on the first button, "top"
  s.Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, 30000));
  s.Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, 32000));
  s.Send(Pad(SDL_CONTROLLER_BUTTON_A));
  // Returning to the centre releases the stick, so the push that follows counts as a new step.
  s.Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, 0));
  s.Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000));
  s.Send(Stick(SDL_CONTROLLER_AXIS_LEFTY, -20000));  // still held past the release point
  s.Send(Pad(SDL_CONTROLLER_BUTTON_A));
  // The new entries are "bottom" from the push down and "top" from the push up.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"top", "bottom", "top", "top", "back", "back", "bottom", "top"}));

  GameObject& fieldObject = s.f.At("field", {0, -300}, {400, 80});
  fieldObject.AddComponent<Image>();
  InputField& field = fieldObject.AddComponent<InputField>();
  field.textComponent = &s.f.Element("text", {}, &fieldObject).AddComponent<Text>();
  // The click starts the editing that the typed text below relies on.
  s.f.Click(fieldObject);
  s.Send(Typed("Kö"));
  // The ö takes two bytes in UTF-8, and one backspace has to remove both. That leaves "K", and
  // "at" makes it "Kat".
  s.Send(Key(SDLK_BACKSPACE));
  s.Send(Typed("at"));
  // Return ends the editing here; the text typed so far is kept.
  s.Send(Key(SDLK_RETURN));
  EXPECT_EQ(field.text(), "Kat");
  EXPECT_FALSE(field.isEditing());
}

TEST(UiPlatformEvents, ALiftedFingerLeavesNothingHovered) {
  Screen s;
  Button& b = s.Add("b", {0, 0});
  s.Send(Mouse(SDL_MOUSEMOTION, 960, 540));
  s.Send(Mouse(SDL_MOUSEBUTTONDOWN, 960, 540));
  s.Send(Mouse(SDL_MOUSEBUTTONUP, 960, 540));
  EXPECT_TRUE(b.isHovered()) << "the mouse still rests on it";
  SDL_Event tap = Mouse(SDL_MOUSEBUTTONDOWN, 960, 540);
  tap.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse events made from a finger
  s.Send(tap);
  tap.type = SDL_MOUSEBUTTONUP;
  s.Send(tap);
  // The tap counts as a click just as the mouse does; only the hover afterwards differs.
  EXPECT_EQ(s.journal, (std::vector<std::string>{"b", "b"}));
  EXPECT_FALSE(b.isHovered());
}

TEST(UiPlatformEvents, WheelScrollsAtThePointer) {
  // Only the mapping is checked here (direction and flip); scrolling itself has its own tests.
  struct Wheel : UiBehaviour {
    // Adds up every delta received, so the final value shows both the sign and the size of each
    // event.
    Vec2 total{0.0f};
    bool HandlesScroll() const override { return true; }
    bool IsRaycastArea() const override { return true; }
    void OnScroll(Vec2 d) override { total += d; }
  };
  Screen s;
  // Anchors at opposite corners with zero extra size make the area fill the canvas, so the point
  // (100, 100) is inside it.
  Wheel& w = s.f.Element("area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).AddComponent<Wheel>();
  // The wheel events below carry no position, so the pointer has to be placed first.
  s.Send(Mouse(SDL_MOUSEMOTION, 100, 100));
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.preciseY = 2.0f;
  s.Send(e);
  // A flipped event has its sign reversed: 2.0 and then -0.5 add up to 1.5.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  e.wheel.preciseY = 0.5f;
  s.Send(e);
  EXPECT_EQ(w.total, Vec2(0.0f, 1.5f));
}

TEST(UiHandlersThatChangeTheTree, HidingOrDestroyingWhatWasPressedIsSafe) {
  Screen s;
  // The button "below" shares its centre with the popup's close button, so a click there reaches
  // it only once the popup is out of the way.
  Button& below = s.Add("below", {0, 0});
  GameObject& popup = s.f.At("popup", {0, 0}, {600, 400});
  popup.AddComponent<Image>();
  GameObject& closeObject = s.f.At("close", {0, 0}, {200, 80}, &popup);
  closeObject.AddComponent<Image>();
  Button& close = closeObject.AddComponent<Button>();
  // Hides the popup from inside the click of its own child, while the UI service is still handling
  // that click.
  close.onClick.AddListener([&] { popup.SetActive(false); });
  close.Select();
  s.f.ui().InjectClick(960, 540);
  EXPECT_FALSE(popup.activeSelf());
  EXPECT_EQ(s.f.ui().focused(), nullptr) << "hidden: it cannot keep the focus";
  // The same point again: with the popup hidden, the click now reaches "below".
  s.f.ui().InjectClick(960, 540);
  EXPECT_EQ(s.journal, std::vector<std::string>{"below"});

  // A button that destroys its own canvas while pressed, and an element destroyed mid-drag.
  below.onClick.AddListener([&] { s.f.engine().Destroy(s.f.root()); });
  // Pressed but not released, so the click has not fired and its listeners have not run. The
  // canvas is then destroyed directly while the button is still held.
  s.f.ui().InjectPointerDown(960, 540);
  s.f.engine().Destroy(s.f.root());
  s.f.engine().Step(1.0 / 60);  // the destroy happens at the end of this frame
  // The move and release arrive after the pressed element is gone. They must neither touch it nor
  // produce a click, and the keys that follow have nothing left to focus or submit.
  s.f.ui().InjectPointerMove(970, 545);
  s.f.ui().InjectPointerUp(970, 545);
  s.f.ui().InjectKey(UiKey::Down);
  s.f.ui().InjectKey(UiKey::Submit);
  std::vector<const UiDrawList*> out;
  s.f.ui().CollectUiDrawLists(1920, 1080, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(s.f.ui().Raycast({960, 540}), nullptr);
  // Still the single entry from before the destroy.
  EXPECT_EQ(s.journal, std::vector<std::string>{"below"}) << "nothing left to click";
}

// Calls neither LayoutNow nor CollectUiDrawLists: after a plain frame, reading the rectangle must
// already reflect the field written directly.
TEST(UiHeadlessFrames, LayoutIsCurrentAfterEachFrameWithoutARenderer) {
  UiFixture f(1280, 720);
  GameObject& o = f.At("badge", {0, 0}, {300, 150});
  o.GetComponent<RectTransform>()->anchoredPosition = {150, 0};
  f.engine().Step(1.0 / 60);
  // At a scale of 2/3 the size is 200×100 and the offset of 150 becomes 100 pixels. The centre is
  // at (740, 360), so the left top corner is (640, 310).
  EXPECT_EQ(o.GetComponent<RectTransform>()->screenRect(), (UiRect{640, 310, 200, 100}));
}

}  // namespace
}  // namespace ks
