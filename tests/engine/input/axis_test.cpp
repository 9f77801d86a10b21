// Named axes: smoothing, raw values, combining bindings, dead zones and the pointer stand-ins.
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace ks::test {
namespace {

constexpr float kStep = 3.0f * kFrame;  // Horizontal's sensitivity and gravity are 3 units a second

TEST_F(InputTest, KeysGlideTowardsTheirValueWhileRawJumps) {
  input_.InjectKey(Key::D, true);
  for (int f = 1; f <= 25; ++f) {
    Frame();
    EXPECT_NEAR(input_.GetAxis("Horizontal"), std::min(1.0f, f * kStep), 1e-5f) << "frame " << f;
    EXPECT_FLOAT_EQ(input_.GetAxisRaw("Horizontal"), 1.0f);
  }
  input_.InjectKey(Key::D, false);
  Frame(4);
  EXPECT_NEAR(input_.GetAxis("Horizontal"), 1.0f - 4 * kStep, 1e-5f);  // gravity brings it back
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Horizontal"), 0.0f);
  Frame(30);
  EXPECT_FLOAT_EQ(input_.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, ReversingSnapsThroughZeroUnlessSnapIsOff) {
  input_.InjectKey(Key::D, true);
  Frame(30);
  input_.InjectKey(Key::D, false);
  input_.InjectKey(Key::A, true);
  Frame();
  EXPECT_NEAR(input_.GetAxis("Horizontal"), -kStep, 1e-5f);

  input_.FindControl("Horizontal")->snap = false;
  input_.InjectKey(Key::A, false);
  input_.InjectKey(Key::D, true);
  Frame();
  EXPECT_NEAR(input_.GetAxis("Horizontal"), -kStep + kStep, 1e-5f);  // glides from where it was
}

TEST_F(InputTest, OppositeKeysTogetherCancel) {
  input_.InjectKey(Key::W, true);
  input_.InjectKey(Key::S, true);
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Vertical"), 0.0f);
  EXPECT_TRUE(input_.GetButton("Vertical"));  // a key of it is held all the same
}

struct Combination {
  const char* name;
  bool rightKey;
  float stickX;
  std::optional<float> virtualValue;
  float raw;
  float smoothed;  // after one frame
};
void PrintTo(const Combination& c, std::ostream* os) { *os << c.name; }

class InputCombinedBindings : public InputTest, public ::testing::WithParamInterface<Combination> {};

TEST_P(InputCombinedBindings, LargestMagnitudeWins) {
  const Combination& c = GetParam();
  input_.InjectPadConnected(1, "Pad");
  input_.InjectPadAxis(1, PadAxis::LeftX, c.stickX);
  if (c.rightKey) input_.InjectKey(Key::Right, true);
  if (c.virtualValue) input_.SetVirtualAxis("Horizontal", *c.virtualValue);
  Frame();
  EXPECT_NEAR(input_.GetAxisRaw("Horizontal"), c.raw, 1e-5f);
  EXPECT_NEAR(input_.GetAxis("Horizontal"), c.smoothed, 1e-5f);
}

// Left stick X goes through the 0.2 dead zone: 0.6 reads 0.5, -0.84 reads -0.8.
INSTANTIATE_TEST_SUITE_P(Cases, InputCombinedBindings,
                         ::testing::Values(Combination{"KeyAlone", true, 0.0f, {}, 1.0f, kStep},
                                           Combination{"StickBeatsAGlidingKey", true, -0.84f, {}, 1.0f, -0.8f},
                                           Combination{"StickAlone", false, 0.6f, {}, 0.5f, 0.5f},
                                           Combination{"VirtualBeatsSmallerStick", false, 0.6f, -0.7f, -0.7f, -0.7f},
                                           Combination{"StickBeatsSmallerVirtual", false, -0.84f, 0.3f, -0.8f, -0.8f},
                                           Combination{"VirtualOverKeyRaw", true, 0.0f, -1.0f, 1.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, DeadZoneRescalesWhatIsLeft) {
  input_.InjectPadConnected(1, "Pad");
  const struct {
    float dz, in, out;
  } cases[] = {{0.2f, 0.1f, 0.0f},   {0.2f, 0.2f, 0.0f}, {0.2f, 0.6f, 0.5f}, {0.2f, 1.0f, 1.0f},
               {0.2f, -0.6f, -0.5f}, {0.0f, 0.1f, 0.1f}, {0.5f, 0.75f, 0.5f}};
  for (const auto& c : cases) {
    input_.FindControl("Horizontal")->deadZone = c.dz;
    input_.InjectPadAxis(1, PadAxis::LeftX, c.in);
    Frame();
    EXPECT_NEAR(input_.GetAxisRaw("Horizontal"), c.out, 1e-5f) << "dead zone " << c.dz << ", stick " << c.in;
    EXPECT_FLOAT_EQ(input_.GetPadAxis(PadAxis::LeftX), c.in);  // the pad itself reads raw
  }
}

TEST_F(InputTest, TriggersDriveForwardAndBack) {
  input_.InjectPadConnected(1, "Pad");
  input_.InjectPadAxis(1, PadAxis::RightTrigger, 1.0f);
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Vertical"), 1.0f);
  input_.InjectPadAxis(1, PadAxis::RightTrigger, 0.0f);
  input_.InjectPadAxis(1, PadAxis::LeftTrigger, 0.6f);
  Frame();
  EXPECT_NEAR(input_.GetAxisRaw("Vertical"), -0.5f, 1e-5f);
  // Pushing the stick up drives forward too (sticks read +Y away from the player).
  input_.InjectPadAxis(1, PadAxis::LeftTrigger, 0.0f);
  input_.InjectPadAxis(1, PadAxis::LeftY, 1.0f);
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, TwoPadsCombineByMagnitude) {
  input_.InjectPadConnected(1, "One");
  input_.InjectPadConnected(2, "Two");
  input_.InjectPadAxis(1, PadAxis::LeftX, 0.3f);
  input_.InjectPadAxis(2, PadAxis::LeftX, -0.9f);
  Frame();
  EXPECT_FLOAT_EQ(input_.GetPadAxis(PadAxis::LeftX), -0.9f);
  input_.InjectPadAxis(7, PadAxis::LeftX, 1.0f);  // no such pad
  Frame();
  EXPECT_FLOAT_EQ(input_.GetPadAxis(PadAxis::LeftX), -0.9f);
}

TEST_F(InputTest, TiltFollowsThePointersOffsetTimesItsSensitivity) {
  input_.SetWindowSize(800, 600);
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Tilt"), 0.0f);  // no pointer seen yet: it stands in the middle
  input_.InjectMouseMove(Vec2(600.0f, 300.0f));      // halfway from the centre to the right edge
  Frame();
  EXPECT_NEAR(input_.GetAxisRaw("Tilt"), 0.5f, 1e-5f);
  input_.FindControl("Tilt")->pointerScale = 1.5f;
  Frame();
  EXPECT_NEAR(input_.GetAxisRaw("Tilt"), 0.75f, 1e-5f);
  input_.InjectMouseMove(Vec2(0.0f, 300.0f));
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxisRaw("Tilt"), -1.0f);  // clamped
  // The UI's tilt (a phone's accelerometer) wins when it is the larger.
  input_.InjectMouseMove(Vec2(440.0f, 300.0f));
  input_.SetVirtualAxis("Tilt", -0.4f);
  Frame();
  EXPECT_NEAR(input_.GetAxisRaw("Tilt"), -0.4f, 1e-5f);
}

TEST_F(InputTest, MouseAxesReadDragMotionThisFrameOnly) {
  input_.InjectMouseMove(Vec2(100.0f, 100.0f), Vec2(0.0f));
  Frame();
  // A hovering mouse turns no camera.
  input_.InjectMouseMove(Vec2(110.0f, 90.0f));
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse Y"), 0.0f);
  EXPECT_EQ(input_.mouseDelta(), Vec2(10.0f, -10.0f));
  // Dragging with the left button: the motion of this frame, however many events brought it.
  input_.InjectMouseButton(MouseButton::Left, true);
  Frame();
  input_.InjectMouseMove(Vec2(114.0f, 85.0f));
  input_.InjectMouseMove(Vec2(120.0f, 80.0f));
  Frame();
  EXPECT_NEAR(input_.GetAxis("Mouse X"), 1.0f, 1e-5f);  // 10 px at 0.1
  EXPECT_NEAR(input_.GetAxis("Mouse Y"), 1.0f, 1e-5f);  // moved up 10 px
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 0.0f);
  input_.InjectMouseButton(MouseButton::Left, false);
  Frame();
  // The right button drags too.
  input_.InjectMouseButton(MouseButton::Right, true);
  input_.InjectMouseMove(Vec2(100.0f, 80.0f));
  Frame();
  EXPECT_NEAR(input_.GetAxis("Mouse X"), -2.0f, 1e-5f);
  input_.InjectMouseButton(MouseButton::Right, false);
  input_.InjectMouseMove(Vec2(90.0f, 80.0f));
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 0.0f);  // released: hovering again
  // The wheel reads whether or not a button is held.
  input_.InjectWheel(Vec2(0.0f, 2.0f));
  Frame();
  EXPECT_NEAR(input_.GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
}

TEST_F(InputTest, MouseAxesFollowAFingerDragAndTheRightStick) {
  input_.InjectTouch(1, PointerAction::Down, Vec2(300.0f, 300.0f));
  Frame();
  input_.InjectTouch(1, PointerAction::Move, Vec2(280.0f, 330.0f));
  Frame();
  EXPECT_NEAR(input_.GetAxis("Mouse X"), -2.0f, 1e-5f);
  EXPECT_NEAR(input_.GetAxis("Mouse Y"), -3.0f, 1e-5f);  // dragged down the screen
  input_.InjectTouch(1, PointerAction::Up, Vec2(280.0f, 330.0f));
  Frame(2);
  EXPECT_FLOAT_EQ(input_.GetAxis("Mouse X"), 0.0f);
  input_.InjectPadConnected(3, "pad");
  input_.InjectPadAxis(3, PadAxis::RightX, 0.6f);
  Frame();
  EXPECT_GT(input_.GetAxis("Mouse X"), 0.4f);  // past the dead zone, rescaled
}

TEST_F(InputTest, UnknownNamesReadZeroAndAreLoggedOnce) {
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxis("Horizontl"), 0.0f);
  EXPECT_FALSE(input_.GetButtonDown("Horizontl"));
  EXPECT_FALSE(input_.GetButton("Horizontl"));
  EXPECT_EQ(LogLines("no axis or button named \"Horizontl\""), 1);
  // A virtual axis of its own name reads as set.
  input_.SetVirtualAxis("Steering Wheel", 0.25f);
  Frame();
  EXPECT_FLOAT_EQ(input_.GetAxis("Steering Wheel"), 0.25f);
  EXPECT_EQ(LogLines("Steering Wheel"), 0);
}

}  // namespace
}  // namespace ks::test
