/*
 * Checks how the drive's controls area turns a stored layout number into one visible layout, an
 * input mode on the vehicle and a set of controls bound to the vehicle's button holder. The
 * fixture builds the area inactive; a test stores a number, calls Show() and looks at all three
 * results. Later choices go through selectControls, which also writes the number back to the
 * preferences. The holder is shared by all six layouts, so what one layout bound can outlast it.
 */
#include "game/frontend/controls_type.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/scene/engine.h"
#include "game/frontend/set_controls.h"
#include "game/progress/keys.h"
#include "packages/vehicle/mobile_buttons.h"
#include "packages/vehicle/on_screen_pedal.h"
#include "packages/vehicle/on_screen_wheel.h"
#include "packages/vehicle/vehicle_controller.h"
#include "support/game_services.h"

namespace ks {
namespace {

using vehicle::InputMode;
using vehicle::OnScreenPedal;
using vehicle::OnScreenWheel;

// The drive's controls area with six layouts: 0 and 1 carry pedals and arrows, 2 and 3 pedals
// and a wheel each, 4 and 5 pedals only (tilt steers). Built without waking, so each test can
// store a layout first; Show() wakes the area as the drive's start would.
struct ControlsArea : ::testing::Test {
  Engine e;
  // Initialised from e, so it has to stay below it: members are initialised in the order they are
  // declared.
  Preferences& prefs = test::InstallPrefs(e);
  vehicle::VehicleController* car = nullptr;
  vehicle::MobileButtons* holder = nullptr;
  ControlsType* area = nullptr;
  std::array<GameObject*, 6> layouts{};
  std::array<OnScreenPedal*, 6> gas{};
  // Slots for controls a layout lacks stay null: left is filled for 0 and 1 only, wheel for 2 and
  // 3 only.
  std::array<OnScreenPedal*, 6> left{};
  std::array<OnScreenWheel*, 6> wheel{};
  std::array<SetControls*, 6> binders{};
  GameObject* areaObject = nullptr;

  void SetUp() override {
    Engine::ConstructionScope scope(e);
    GameObject& taxi = e.CreateObject("Taxi");
    car = &taxi.AddComponent<vehicle::VehicleController>(vehicle::VehicleTuning{});
    holder = &taxi.AddComponent<vehicle::MobileButtons>();
    holder->controller = car;
    areaObject = &e.CreateObject("RCCCanvas");
    // Switched off before the component and the layouts are added, which keeps them all asleep
    // until Show().
    areaObject->SetActive(false);
    area = &areaObject->AddComponent<ControlsType>();
    area->controller = car;
    for (int i = 0; i < 6; ++i) {
      GameObject& layout = e.CreateObject("Layout" + std::to_string(i), areaObject);
      layouts[i] = &layout;
      area->Controls.push_back(&layout);
      SetControls& bind = layout.AddComponent<SetControls>();
      binders[i] = &bind;
      bind.rCC_MobileButtons = holder;
      gas[i] = &e.CreateObject("Gas", &layout).AddComponent<OnScreenPedal>();
      bind.gasButton = gas[i];
      bind.brakeButton = &e.CreateObject("Brake", &layout).AddComponent<OnScreenPedal>();
      if (i <= 1) {
        left[i] = &e.CreateObject("Left", &layout).AddComponent<OnScreenPedal>();
        bind.leftButton = left[i];
        bind.rightButton = &e.CreateObject("Right", &layout).AddComponent<OnScreenPedal>();
      } else if (i <= 3) {
        wheel[i] = &e.CreateObject("Wheel", &layout).AddComponent<OnScreenWheel>();
        bind.steeringWheel = wheel[i];
      }
    }
  }
  void Show() { areaObject->SetActive(true); }
  // Counts each layout's own flag, so a layout left on still counts while the area around it is
  // off.
  int ShownLayouts() const {
    int n = 0;
    for (GameObject* l : layouts) n += l->activeSelf() ? 1 : 0;
    return n;
  }
};

struct LayoutCase {
  int layout;
  InputMode mode;
  // GoogleTest finds this overload when it prints a parameter, so a failing row is named by its
  // layout number.
  friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << "layout " << c.layout; }
};

struct StoredLayouts : ControlsArea, ::testing::WithParamInterface<LayoutCase> {};

TEST_P(StoredLayouts, ShownWithTheStoredLayoutAloneAndItsInputMode) {
  const auto [layout, mode] = GetParam();
  // A Tilt row starts from SteeringWheel and the other rows start from Tilt, so the mode checked
  // below must have been set by Show().
  car->SetInputMode(mode == InputMode::Tilt ? InputMode::SteeringWheel : InputMode::Tilt);  // not already right
  prefs.SetInt(keys::ControlType, layout);
  Show();
  EXPECT_EQ(area->controlNum, layout);
  EXPECT_TRUE(layouts[layout]->activeSelf());
  EXPECT_EQ(ShownLayouts(), 1);
  EXPECT_EQ(car->inputMode(), mode);
  EXPECT_EQ(holder->gas.get(), gas[layout]);  // the shown layout bound its pedals
}

INSTANTIATE_TEST_SUITE_P(Table, StoredLayouts,
                         ::testing::Values(LayoutCase{0, InputMode::TouchScreen}, LayoutCase{1, InputMode::TouchScreen},
                                           LayoutCase{2, InputMode::SteeringWheel},
                                           LayoutCase{3, InputMode::SteeringWheel}, LayoutCase{4, InputMode::Tilt},
                                           LayoutCase{5, InputMode::Tilt}));

TEST_F(ControlsArea, StoredLayoutOutsideTheSixShowsNoneAndLeavesTheMode) {
  // 6 is the first number past the last layout, -1 lies below the first, and 1000 is far outside.
  // The number is kept as stored, neither clamped nor replaced by 0.
  for (int stored : {6, -1, 1000}) {
    // The area goes off so that Show() is a real activation on every pass. The layouts are all
    // turned on, so a count of 0 means they were hidden, not that they were never shown.
    areaObject->SetActive(false);
    for (GameObject* l : layouts) l->SetActive(true);
    car->SetInputMode(InputMode::SteeringWheel);
    prefs.SetInt(keys::ControlType, stored);
    Show();
    EXPECT_EQ(area->controlNum, stored);
    EXPECT_EQ(ShownLayouts(), 0) << stored;
    EXPECT_EQ(car->inputMode(), InputMode::SteeringWheel) << stored;
  }
}

TEST_F(ControlsArea, SelectingStoresTheLayoutAndSwitchesAtOnce) {
  // Nothing is stored yet, so the area opens on layout 0, which is a touch layout.
  Show();
  EXPECT_EQ(car->inputMode(), InputMode::TouchScreen);
  area->selectControls(3);
  EXPECT_EQ(prefs.GetInt(keys::ControlType), 3);
  EXPECT_EQ(area->controlNum, 3);
  EXPECT_TRUE(layouts[3]->activeSelf());
  EXPECT_EQ(ShownLayouts(), 1);
  EXPECT_EQ(car->inputMode(), InputMode::SteeringWheel);
  // Choosing the layout already on show binds its controls again.
  holder->gas.Reset();
  // Layout 3 is already active, so activation alone would change nothing. The gas binding was
  // emptied just before, so finding gas[3] again proves that this second call did the binding.
  area->selectControls(3);
  EXPECT_EQ(holder->gas.get(), gas[3]);
}

TEST_F(ControlsArea, LayoutWithoutAWheelKeepsTheBoundWheelAndArrows) {
  Show();  // layout 0: arrows
  // Going 0, 2, 4 leaves the holder with parts of all three: the arrows of 0, the wheel of 2 and
  // the pedals of 4. A layout overwrites only the controls it has, so a wheel in the holder does
  // not mean the visible layout has one; the input mode tells that.
  area->selectControls(2);
  area->selectControls(4);
  EXPECT_EQ(holder->gas.get(), gas[4]);
  EXPECT_EQ(holder->steeringWheel.get(), wheel[2]);
  EXPECT_EQ(holder->left.get(), left[0]);
  EXPECT_EQ(car->inputMode(), InputMode::Tilt);
}

TEST_F(ControlsArea, LayoutWithoutAHolderBindsNothingAndSaysSoOnce) {
  Show();
  // Layout 2 loses its link to the holder before it is first shown, so its wheel can never get
  // there and steeringWheel stays null to the end.
  binders[2]->rCC_MobileButtons.Reset();
  area->selectControls(2);
  area->selectControls(0);
  area->selectControls(2);
  EXPECT_EQ(holder->gas.get(), gas[0]);
  EXPECT_EQ(holder->steeringWheel.get(), nullptr);
  // Layout 2 was shown twice, but the message is logged only the first time.
  EXPECT_EQ(e.log().Count("SetControls on 'Layout2': rCC_MobileButtons is not set"), 1);
  EXPECT_EQ(car->inputMode(), InputMode::SteeringWheel);  // the mode still follows the layout
}

}  // namespace
}  // namespace ks
