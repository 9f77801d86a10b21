// The "any key or pad press" query that hands control from the autopilot to the player.
#include <gtest/gtest.h>

#include <functional>

#include "input_fixture.h"

namespace ks::test {
namespace {

// One kind of input: press injects it, counts says whether it is a real press, and binding is what
// pressThisFrame should report.
struct PressCase {
  const char* name;
  std::function<void(Input&)> press;
  bool counts;
  // Empty for inputs that do not count, and also for a finger, which counts as a press but has no
  // binding to report.
  std::optional<Binding> binding;
};
// GoogleTest finds this by argument lookup and prints the case name instead of raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class InputAnyPress : public InputTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(InputAnyPress, CountsRealPressesOnly) {
  const PressCase& c = GetParam();
  // The pad cases inject into id 1, so that pad must be connected before press runs.
  input_.InjectPadConnected(1, "Pad");
  input_.InjectMouseMove(Vec2(10.0f, 10.0f));
  Frame();
  // Connecting a pad and moving the mouse must not count, or the checks below would prove nothing
  // about the case.
  ASSERT_FALSE(input_.anyKeyDown());
  c.press(input_);
  Frame();
  EXPECT_EQ(input_.anyKeyDown(), c.counts);
  EXPECT_EQ(input_.anyKey(), c.counts);
  EXPECT_EQ(input_.pressThisFrame(), c.binding);
  Frame();
  EXPECT_FALSE(input_.anyKeyDown());     // a press is news for one frame
  EXPECT_EQ(input_.anyKey(), c.counts);  // still held
}

// The stick cases sit on both sides of the threshold: -0.9 is a press in the negative direction,
// 0.1 is rest. Virtual input at full strength still does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputAnyPress,
    ::testing::Values(
        PressCase{"Key", [](Input& in) { in.InjectKey(Key::J, true); }, true, Binding::Of(Key::J)},
        PressCase{"MouseButton", [](Input& in) { in.InjectMouseButton(MouseButton::Right, true); }, true,
                  Binding::Of(MouseButton::Right)},
        PressCase{"PadButton", [](Input& in) { in.InjectPadButton(1, PadButton::Start, true); }, true,
                  Binding::Of(PadButton::Start)},
        PressCase{"StickPushedLeft", [](Input& in) { in.InjectPadAxis(1, PadAxis::LeftX, -0.9f); }, true,
                  Binding::Of(PadAxis::LeftX, true)},
        PressCase{"Finger", [](Input& in) { in.InjectTouch(4, PointerAction::Down, Vec2(5.0f)); }, true, std::nullopt},
        PressCase{"StickResting", [](Input& in) { in.InjectPadAxis(1, PadAxis::LeftX, 0.1f); }, false, std::nullopt},
        PressCase{"MouseMoved", [](Input& in) { in.InjectMouseMove(Vec2(300.0f, 200.0f)); }, false, std::nullopt},
        PressCase{"VirtualAxis", [](Input& in) { in.SetVirtualAxis("Vertical", 1.0f); }, false, std::nullopt},
        PressCase{"VirtualButton", [](Input& in) { in.SetVirtualButton("Submit", true); }, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ks::test
