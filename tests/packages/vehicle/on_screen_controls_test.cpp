/*
 * Drives the pedals and the wheel with injected pointer events and checks what arrives in the
 * controller's onScreen inputs. A press or move acts on a control, and MobileButtons writes the
 * controls' values to the controller during an engine step, so the tests step before they read.
 * The fixture binds one controller, two pedals and a wheel to that holder. The wheel is also
 * checked for its own angle, its image's rotation and its return to the middle after release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_fixture.h"
#include "packages/vehicle/mobile_buttons.h"
#include "packages/vehicle/on_screen_pedal.h"
#include "packages/vehicle/on_screen_wheel.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::vehicle {
namespace {

constexpr double kFrame = 1.0 / 60;

// A 1280×720 window over the 1920×1080 canvas: gas on the right, brake on the left, the wheel
// in the middle; the holder feeds a controller standing on its own (no chassis needed).
struct OnScreenControls : ::testing::Test {
  // Members are initialised in the order they are declared, and those below use f or e in their
  // initialisers, so these two must stay first.
  test::UiFixture f{1280, 720};
  Engine& e = f.engine();
  VehicleController& car = e.CreateObject("Taxi").AddComponent<VehicleController>(VehicleTuning{});
  OnScreenPedal& gas = Pedal("Gas", {700, -300});
  OnScreenPedal& brake = Pedal("Brake", {-700, -300});
  OnScreenWheel& wheel = f.At("Wheel", {0, 0}, {400, 400}).AddComponent<OnScreenWheel>();
  MobileButtons& holder = e.CreateObject("MobileButtons").AddComponent<MobileButtons>();

  void SetUp() override {
    // The references are bound before the first step, so no frame runs with a holder that lacks
    // its controller.
    holder.controller = &car;
    holder.gas = &gas;
    holder.brake = &brake;
    holder.steeringWheel = &wheel;
    e.Step(kFrame);
  }
  OnScreenPedal& Pedal(const char* name, Vec2 at) {
    // 200 canvas units at the window's scale of 1280 / 1920 come to about 133 pixels, so a pedal
    // reaches about 67 pixels from its centre.
    GameObject& o = f.At(name, at, {200, 200});
    o.AddComponent<Image>();
    return o.AddComponent<OnScreenPedal>();
  }
  // In window pixels, the same space the injected pointer events use.
  Vec2 Centre(Component& c) { return f.ScreenRect(c.gameObject()).center(); }
  const OnScreenInputs& onScreen() const { return car.playerInput.onScreen; }
};

TEST_F(OnScreenControls, PedalHeldThroughThePointerDrivesTheControllerUntilReleased) {
  const Vec2 g = Centre(gas);
  f.ui().InjectPointerDown(g.x, g.y);
  e.Step(kFrame);
  EXPECT_FLOAT_EQ(onScreen().gas, 1.0f);
  EXPECT_FLOAT_EQ(onScreen().brake, 0.0f);
  // Sliding off while still held keeps the foot down.
  f.ui().InjectPointerMove(g.x - 300, g.y);
  e.Step(kFrame);
  EXPECT_FLOAT_EQ(onScreen().gas, 1.0f);
  // The release lands well outside the pedal, yet it must still reach the pedal that took the
  // press.
  f.ui().InjectPointerUp(g.x - 300, g.y);
  e.Step(kFrame);
  EXPECT_FLOAT_EQ(onScreen().gas, 0.0f);
  // A press elsewhere (empty canvas) touches no pedal.
  f.ui().InjectPointerDown(640, 80);
  e.Step(kFrame);
  EXPECT_FLOAT_EQ(onScreen().gas, 0.0f);
  EXPECT_FLOAT_EQ(onScreen().brake, 0.0f);
  f.ui().InjectPointerUp(640, 80);
}

TEST_F(OnScreenControls, PedalHiddenUnderAHeldFingerLetsGo) {
  const Vec2 b = Centre(brake);
  f.ui().InjectPointerDown(b.x, b.y);
  e.Step(kFrame);
  EXPECT_FLOAT_EQ(onScreen().brake, 1.0f);
  // No pointer-up is sent: hiding the pedal has to clear the hold by itself, or the brake would
  // stay on.
  brake.gameObject().SetActive(false);
  e.Step(kFrame);
  EXPECT_FLOAT_EQ(onScreen().brake, 0.0f);
}

TEST_F(OnScreenControls, UnboundControlsWriteZeroAndAMissingControllerIsReportedOnce) {
  // Stale values are planted in fields with no control bound, so the zeros afterwards prove that
  // the holder writes them every step and does not just leave them alone.
  car.playerInput.onScreen.left = 0.7f;
  car.playerInput.onScreen.right = 0.4f;
  e.Step(kFrame);
  EXPECT_FLOAT_EQ(onScreen().left, 0.0f);
  EXPECT_FLOAT_EQ(onScreen().right, 0.0f);
  holder.steeringWheel.Reset();
  car.playerInput.onScreen.steeringWheel = 0.5f;
  e.Step(kFrame);
  EXPECT_FLOAT_EQ(onScreen().steeringWheel, 0.0f);

  // Three frames run without a controller, but the message must be logged once, not once a frame.
  holder.controller.Reset();
  e.RunFrames(3);
  EXPECT_EQ(e.log().Count("MobileButtons on 'MobileButtons': controller is not set"), 1);
}

struct WheelCase {
  const char* what;
  std::vector<Vec2> path;  // window-pixel offsets from the wheel's centre; the first is the press
  // The turn divided by full lock, positive to the right. The table's 135 must equal the wheel's
  // default maximumSteeringAngle, as the fixture does not set it.
  float input;
  friend void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.what; }
};

struct WheelDrags : OnScreenControls, ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelDrags, DragAngleSetsTheInputAndTurnsTheImage) {
  const Vec2 c = Centre(wheel);
  const auto& path = GetParam().path;
  f.ui().InjectPointerDown(c.x + path[0].x, c.y + path[0].y);
  // The turn has to be summed move by move. The full-lock row goes 90 + 90 + 90 = 270 degrees and
  // is held at 135, giving 1; comparing only its first and last points would give -90 degrees, a
  // left turn.
  for (size_t i = 1; i < path.size(); ++i) f.ui().InjectPointerMove(c.x + path[i].x, c.y + path[i].y);
  e.Step(kFrame);
  EXPECT_NEAR(wheel.input, GetParam().input, 1e-3f);
  EXPECT_NEAR(onScreen().steeringWheel, GetParam().input, 1e-3f);
  // The image turns the other way round the canvas's z (y up): clockwise is negative.
  const Quat expected = Euler(0.0f, 0.0f, -GetParam().input * wheel.maximumSteeringAngle);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(wheel.transform().localRotation(), expected)), 1.0f, 1e-4f);
  f.ui().InjectPointerUp(c.x + path.back().x, c.y + path.back().y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WheelDrags,
    ::testing::Values(WheelCase{"quarter turn clockwise steers right", {{100, 0}, {71, 71}, {0, 100}}, 90.0f / 135.0f},
                      WheelCase{
                          "quarter turn anticlockwise steers left", {{100, 0}, {71, -71}, {0, -100}}, -90.0f / 135.0f},
                      WheelCase{"grabbed anywhere, only the turn counts", {{0, 100}, {-100, 0}}, 90.0f / 135.0f},
                      WheelCase{"past full lock stays at full lock", {{100, 0}, {0, 100}, {-100, 0}, {0, -100}}, 1.0f},
                      WheelCase{"across the back, not the long way round", {{-100, 10}, {-100, -10}}, 11.42f / 135.0f},
                      WheelCase{"a press on the centre does not jump", {{1, 1}, {-1, -2}}, 0.0f}));

TEST_F(OnScreenControls, ReleasedWheelSpringsBackToTheMiddle) {
  const Vec2 c = Centre(wheel);
  f.ui().InjectPointerDown(c.x + 100, c.y);
  f.ui().InjectPointerMove(c.x + 71, c.y + 71);
  f.ui().InjectPointerMove(c.x, c.y + 100);
  e.RunFrames(30);  // held: it stays where the hand left it
  EXPECT_NEAR(wheel.angle(), 90.0f, 1e-3f);
  f.ui().InjectPointerUp(c.x, c.y + 100);
  e.Step(kFrame);
  // One frame after release the wheel is on its way back but not there yet, so it may neither snap
  // to 0 nor stay at 90 / 135.
  EXPECT_GT(wheel.input, 0.0f);
  EXPECT_LT(wheel.input, 90.0f / 135.0f);
  // Half a second is enough for the return, and it must end at 0 rather than creep towards it.
  e.RunFrames(30);
  EXPECT_FLOAT_EQ(wheel.input, 0.0f);
  EXPECT_FLOAT_EQ(onScreen().steeringWheel, 0.0f);
  EXPECT_NEAR(std::abs(glm::dot(wheel.transform().localRotation(), Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace ks::vehicle
