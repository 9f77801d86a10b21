/*
 * Adds VehicleSounds to the car of DriveTest, drives it through script.input and listens to the
 * result. Looping sounds are judged by their volumes after a few steps, and one-off sounds by the
 * clips that the audio recorder has logged.
 */
#include <gtest/gtest.h>

#include "drive_fixture.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_device.h"
#include "engine/physics/box_collider.h"
#include "packages/vehicle/sound/vehicle_sounds.h"

namespace ks::vehicle::test {
namespace {

class SoundDriveTest : public DriveTest {
 protected:
  // Audio is installed in the initialiser list, so it is in place before the body adds the sounds
  // component. The one step lets that component run before a test reads its layers.
  SoundDriveTest() : audio(InstallAudio(engine, true)) {
    sounds = &car->AddComponent<VehicleSounds>();
    Steps(1);
  }
  Audio& audio;
  VehicleSounds* sounds = nullptr;
};

TEST_F(SoundDriveTest, EngineNoteMovesUpTheRangeWithRpm) {
  EXPECT_GT(sounds->engineLayer(0)->volume(), 0.5f);  // idling: the low note
  EXPECT_EQ(sounds->engineLayer(2)->volume(), 0.0f);
  script.input.throttle = 1.0f;
  ASSERT_GT(SecondsTo(60.0f, 10.0f), 0.0f);
  while (controller->rpm() < 5000.0f) Steps(1);
  EXPECT_GT(sounds->engineLayer(2)->volume(), sounds->engineLayer(0)->volume());
  // The throttle is still fully down, so the silence must come from the stopped engine, not from a
  // released pedal.
  controller->StopEngine();
  Steps(1);
  for (int i = 0; i < VehicleSounds::kEngineLayers; ++i) EXPECT_EQ(sounds->engineLayer(i)->volume(), 0.0f);
}

TEST_F(SoundDriveTest, ThudOnAHardImpactOnly) {
  {
    Engine::ConstructionScope scope(engine);
    GameObject& wall = engine.CreateObject("wall");
    wall.transform().SetPosition(Vec3(0, 1, 25));
    wall.AddComponent<BoxCollider>().size = Vec3(10, 2, 1);
  }
  script.input.throttle = 1.0f;
  Steps(250);
  int thuds = 0;
  for (const auto& p : audio.recorder()->played())
    if (p.clip == "vehicle thud") ++thuds;
  EXPECT_GE(thuds, 1);
  // Staying short of the wall's centre shows that the car was stopped and did not pass through.
  EXPECT_LT(car->transform().position().z, 25.0f);  // it stopped at the wall
}

TEST_F(SoundDriveTest, TyresSquealInAHandbrakeTurn) {
  script.input.throttle = 1.0f;
  ASSERT_GT(SecondsTo(60.0f, 10.0f), 0.0f);
  EXPECT_EQ(sounds->squeal()->volume(), 0.0f);
  // Clears the throttle left over from the run-up, so the car turns on its speed alone.
  script.input = {};
  script.input.steer = 1.0f;
  script.input.handbrake = true;
  // The peak over 60 steps is kept because the squeal may come and go during the slide.
  float loudest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Steps(1);
    loudest = std::max(loudest, sounds->squeal()->volume());
  }
  EXPECT_GT(loudest, 0.1f);
}

}  // namespace
}  // namespace ks::vehicle::test
