/*
 * Runs the drive fixture's car from injected keys and a virtual axis instead of the script. Values
 * pass from the input service through the device reader to the controller, where lastInput shows
 * what arrived and the body shows its effect.
 */
#include <gtest/gtest.h>

#include "drive_fixture.h"
#include "engine/input/install_input.h"
#include "packages/vehicle/device_input/vehicle_device_input.h"

namespace ks::vehicle::test {
namespace {

// The player's keys, through the input service, drive the car.
class DeviceDriveTest : public DriveTest {
 protected:
  DeviceDriveTest() : input(InstallInput(engine, true)) {
    // The base fixture has already installed its script as the source, so that has to be removed
    // before device values can reach the controller.
    controller->SetInputSource(nullptr);  // back to the player
    ReadDevicesFrom(input, *controller);
  }
  Input& input;
};

TEST_F(DeviceDriveTest, KeysDriveSteerAndBrake) {
  input.InjectKey(Key::W, true);
  input.InjectKey(Key::D, true);
  for (int i = 0; i < 120; ++i) engine.Step(1.0 / 60.0);
  EXPECT_GT(controller->forwardSpeed(), 5.0f);
  EXPECT_GT(controller->lastInput().steer, 0.9f);
  EXPECT_GT(car->transform().position().x, 0.5f);  // turning right

  input.InjectKey(Key::W, false);
  input.InjectKey(Key::D, false);
  input.InjectKey(Key::Space, true);
  for (int i = 0; i < 180; ++i) engine.Step(1.0 / 60.0);
  EXPECT_EQ(controller->lastInput().brake, 1.0f);
  EXPECT_LT(body->speed(), 0.05f);
}

TEST_F(DeviceDriveTest, TiltModeSteersFromTheVirtualTiltAxis) {
  controller->SetInputMode(InputMode::Tilt);
  controller->playerInput.tiltSensitivity = 2.0f;
  input.SetVirtualAxis("Tilt", -0.25f);
  // Two 1/60 s frames span 0.033 s, more than one 0.02 s physics step. The axis is then scaled by
  // the sensitivity: -0.25 * 2 = -0.5.
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(controller->lastInput().steer, -0.5f);
}

}  // namespace
}  // namespace ks::vehicle::test
