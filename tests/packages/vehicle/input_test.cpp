/*
 * Checks how PlayerVehicleInput turns its raw state (on-screen values, tilt and devices) into the
 * steer and throttle of one VehicleInput, depending on the mode. Each table row starts from a
 * fresh object, sets the mode, lets the row's function write the raw fields, then reads once.
 * Several rows also fill a source that the mode must ignore, so a leak shows up as a wrong number.
 * The last test keeps one object across two reads, to show that the mode is looked up at read
 * time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "packages/vehicle/player_vehicle_input.h"

namespace ks::vehicle {
namespace {

struct ModeCase {
  const char* what;
  InputMode mode;
  // A plain function pointer, so the lambdas in the table cannot capture anything; all they change
  // is the input they are handed.
  void (*set)(PlayerVehicleInput&);
  float steer, throttle;
  // GoogleTest finds this by argument lookup and prints the row's text instead of its raw bytes.
  friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.what; }
};

// Table rows run under the suite name "Table/InputModes", which is why the plain TEST below can
// use the name InputModes without clashing with this fixture.
class InputModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(InputModes, ReadAsTheModeSays) {
  PlayerVehicleInput in;
  in.SetMode(GetParam().mode);
  GetParam().set(in);
  const VehicleInput out = in.ReadVehicleInput();
  EXPECT_FLOAT_EQ(out.steer, GetParam().steer) << GetParam().what;
  EXPECT_FLOAT_EQ(out.throttle, GetParam().throttle) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Table, InputModes,
                         ::testing::Values(ModeCase{"touch buttons steer and drive", InputMode::TouchScreen,
                                                    [](PlayerVehicleInput& i) {
                                                      i.onScreen.right = 1;
                                                      i.onScreen.gas = 1;
                                                    },
                                                    1.0f, 1.0f},
                                           ModeCase{"touch brake button reverses", InputMode::TouchScreen,
                                                    [](PlayerVehicleInput& i) { i.onScreen.brake = 1; }, 0.0f, -1.0f},
                                           ModeCase{"tilt ignores the buttons' steering", InputMode::Tilt,
                                                    [](PlayerVehicleInput& i) {
                                                      // A decoy: if the button were read, steer would be
                                                      // pulled towards -1. The expected 0.4 is tilt times
                                                      // sensitivity, 0.2 * 2.0.
                                                      i.onScreen.left = 1;
                                                      i.tiltAxis = 0.2f;
                                                      i.tiltSensitivity = 2.0f;
                                                    },
                                                    0.4f, 0.0f},
                                           ModeCase{"tilt is clamped after the sensitivity", InputMode::Tilt,
                                                    [](PlayerVehicleInput& i) {
                                                      // -0.6 * 3.0 = -1.8, limited to -1. Clamping before
                                                      // the multiplication would leave -0.6 untouched and
                                                      // let -1.8 out.
                                                      i.tiltAxis = -0.6f;
                                                      i.tiltSensitivity = 3.0f;
                                                    },
                                                    -1.0f, 0.0f},
                                           ModeCase{"steering wheel", InputMode::SteeringWheel,
                                                    [](PlayerVehicleInput& i) {
                                                      i.onScreen.steeringWheel = -0.3f;
                                                      i.tiltAxis = 1.0f;
                                                    },
                                                    -0.3f, 0.0f},
                                           ModeCase{"keyboard always works, over a resting wheel",
                                                    InputMode::SteeringWheel,
                                                    [](PlayerVehicleInput& i) {
                                                      // The key replaces the wheel's value and is not
                                                      // added to it: a sum would give -0.9, not -1.
                                                      i.onScreen.steeringWheel = 0.1f;
                                                      i.devices.horizontal = -1;
                                                      i.devices.vertical = 1;
                                                    },
                                                    -1.0f, 1.0f},
                                           ModeCase{"bad values read as nothing", InputMode::Tilt,
                                                    [](PlayerVehicleInput& i) {
                                                      // Clamping alone is not enough here: it would turn
                                                      // the infinity into a full throttle of 1, whereas
                                                      // both non-finite values must read as 0.
                                                      i.tiltAxis = NAN;
                                                      i.devices.vertical = INFINITY;
                                                    },
                                                    0.0f, 0.0f}));

TEST(InputModes, SwitchingTakesEffectOnTheNextRead) {
  PlayerVehicleInput in;
  // Both sources stay set throughout, so only the mode decides which one is read. No mode is
  // chosen before the first read, which also pins the default to the buttons.
  in.onScreen.right = 1;
  in.tiltAxis = -0.5f;
  EXPECT_FLOAT_EQ(in.ReadVehicleInput().steer, 1.0f);
  in.SetMode(InputMode::Tilt);
  EXPECT_FLOAT_EQ(in.ReadVehicleInput().steer, -0.5f);
  EXPECT_EQ(static_cast<int>(InputMode::SteeringWheel), 2);  // the settings store this number
}

}  // namespace
}  // namespace ks::vehicle
