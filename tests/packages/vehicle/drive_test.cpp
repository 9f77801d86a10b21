/*
 * Tests the whole vehicle on the flat road: drive, gears, steering, brakes, fuel, engine state,
 * holding and the chase camera. Most tests set the scripted input, advance fixed steps and compare
 * the body or controller with loose physical limits. Exact comparisons are kept for states that
 * must not change at all and for the repeated drive. The fuel tank is also tested alone, without a
 * car.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "drive_fixture.h"
#include "engine/physics/box_collider.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/vehicle_chassis.h"

namespace ks::vehicle::test {
namespace {

TEST_F(DriveTest, StandsStillOnItsWheels) {
  const Vec3 p = car->transform().position();
  // Two seconds at rest; the 5 mm limit catches slow creep on the springs or tyres.
  Steps(100);
  EXPECT_LT(glm::length(car->transform().position() - p), 0.005f);
  EXPECT_EQ(car->GetComponent<VehicleChassis>()->groundedWheels(), 4);
  EXPECT_FLOAT_EQ(controller->rpm(), controller->tuning().engine.idleRpm);
  EXPECT_EQ(controller->gear(), 1);
}

TEST_F(DriveTest, AcceleratesShiftsAndStopsUnderBrakes) {
  script.input.throttle = 1.0f;
  const float t = SecondsTo(80.0f, 20.0f);
  EXPECT_GT(t, 3.0f);  // a taxi, not a rocket
  EXPECT_LT(t, 9.0f);
  EXPECT_GE(controller->gear(), 2);
  EXPECT_GT(controller->rpm(), controller->tuning().gearbox.downshiftRpm);
  EXPECT_NEAR(car->transform().position().x, 0.0f, 0.05f);  // straight on

  // km/h is the body's speed times 3.6.
  EXPECT_FLOAT_EQ(controller->speedKmh(), body->speed() * 3.6f);

  // Clearing the whole input first releases the throttle, so the brakes do not work against the
  // engine.
  script.input = {};
  script.input.brake = 1.0f;
  const Vec3 from = car->transform().position();
  Steps(300);
  EXPECT_LT(body->speed(), 0.05f);
  // 80 km/h to rest on grip 1: about 25 m (v² / 2µg), never much more.
  EXPECT_LT(glm::length(car->transform().position() - from), 30.0f);
  EXPECT_GT(glm::length(car->transform().position() - from), 20.0f);
}

TEST_F(DriveTest, ReversesOnceStopped) {
  // Negative throttle from a standstill selects reverse, reported as gear -1; no separate gear
  // command is given.
  script.input.throttle = -1.0f;
  Steps(100);
  EXPECT_EQ(controller->gear(), -1);
  EXPECT_LT(controller->forwardSpeed(), -2.0f);
  // Throttle forward while rolling back brakes first, then drives.
  script.input.throttle = 1.0f;
  Steps(150);
  EXPECT_EQ(controller->gear(), 1);
  EXPECT_GT(controller->forwardSpeed(), 1.0f);
}

TEST_F(DriveTest, TurnsAtFullLockWithoutRollingOver) {
  script.input.throttle = 1.0f;
  ASSERT_GT(SecondsTo(50.0f, 10.0f), 0.0f);
  script.input.steer = 1.0f;
  script.input.throttle = 0.3f;
  float heading0 = controller->transform().eulerAngles().y;
  float maxRoll = 0.0f;
  for (int i = 0; i < 300; ++i) {
    Steps(1);
    // Sampled after every step, since a brief lean in the turn could be gone by the end. The angle
    // is taken between the two up vectors, so pitch counts as well as roll.
    maxRoll = std::max(maxRoll, Angle(car->transform().up(), kUp));
  }
  EXPECT_LT(maxRoll, 12.0f);
  EXPECT_GT(car->transform().up().y, 0.95f);
  EXPECT_NE(controller->transform().eulerAngles().y, heading0);
  // Steering right turns right: the car heads towards +X.
  EXPECT_GT(car->transform().position().x, 5.0f);
}

// The steering limit shrinks with speed: full lock at a standstill reaches maxAngleDeg, while the
// same input at 120 km/h must give less than half of it.
TEST_F(DriveTest, SteeringTightensWithSpeed) {
  script.input.steer = 1.0f;
  // One second lets the wheels reach full lock before the angle is recorded.
  Steps(50);
  const float crawl = controller->steerAngle();
  script.input = {};
  script.input.throttle = 1.0f;
  ASSERT_GT(SecondsTo(120.0f, 30.0f), 0.0f);
  script.input.steer = 1.0f;
  Steps(50);
  EXPECT_NEAR(crawl, controller->tuning().steering.maxAngleDeg, 0.01f);
  EXPECT_LT(controller->steerAngle(), crawl * 0.5f);
}

TEST_F(DriveTest, FuelBurnsByRpmEachStep) {
  controller->fuelTank.SetLevel(0.5f);
  const float rpm = controller->rpm();  // idling at a stand holds the rpm
  // Burn is rpm / 10000 * rate * seconds. At 1000 rpm, for example, one step takes 0.1 * 0.0015 *
  // 0.02 = 0.000003 of the tank.
  const float perStep = (rpm / 10000.0f) * 0.0015f * 0.02f;
  for (int i = 0; i < 100; ++i) {
    const float before = controller->fuelTank.level();
    Steps(1);
    // The tolerance is only a few float steps wide at a level near 0.5, so it allows for rounding
    // and little else. The total after 100 steps gets a wider one because rounding adds up.
    ASSERT_NEAR(before - controller->fuelTank.level(), perStep, 1e-7f) << "step " << i;
  }
  EXPECT_FLOAT_EQ(controller->rpm(), rpm);
  EXPECT_NEAR(controller->fuelTank.level(), 0.5f - 100 * perStep, 1e-5f);
  EXPECT_FLOAT_EQ(controller->fuelTank.rate, 0.0015f);
  EXPECT_FLOAT_EQ(controller->fuelTank.capacity, 1.0f);
  EXPECT_TRUE(controller->fuelTank.consumption);
}

TEST(FuelTank, LevelStaysWithinTheTank) {
  FuelTank tank;
  // The first case burns 0.5 * 0.0015 * 0.02 = 0.000015. The third would burn 0.000018 from a
  // level of 0.0000001, so it ends at 0. In the last, negative rpm would add 2 * 0.0015 * 1000 =
  // 3, so the level is held at 1.
  struct Case {
    float start, rpm, seconds, expected;
  } cases[] = {
      {1.0f, 5000.0f, 0.02f, 1.0f - 0.5f * 0.0015f * 0.02f},
      {0.5f, 0.0f, 0.02f, 0.5f},
      {1e-7f, 6000.0f, 0.02f, 0.0f},     // never below empty
      {1.0f, -20000.0f, 1000.0f, 1.0f},  // never above the capacity
  };
  for (const Case& c : cases) {
    tank.SetLevel(c.start);
    tank.Burn(c.rpm, c.seconds);
    EXPECT_FLOAT_EQ(tank.level(), c.expected) << c.start << " at " << c.rpm;
  }
  // With consumption off, a burn that would otherwise take 0.009 leaves the level alone.
  tank.consumption = false;
  tank.SetLevel(0.7f);
  tank.Burn(6000, 10);
  EXPECT_FLOAT_EQ(tank.level(), 0.7f);
  // NaN counts as an empty tank, which keeps it out of later fuel arithmetic.
  tank.SetLevel(NAN);
  EXPECT_FLOAT_EQ(tank.level(), 0.0f);
}

TEST_F(DriveTest, EmptyTankStopsTheEngine) {
  script.input.throttle = 1.0f;
  ASSERT_GT(SecondsTo(30.0f, 10.0f), 0.0f);
  // A step burns about rpm * 0.000000003, so this much is gone in one step at anything above
  // roughly 333 rpm.
  controller->fuelTank.SetLevel(1e-6f);
  Steps(2);
  EXPECT_FALSE(controller->engineRunning());
  EXPECT_EQ(controller->rpm(), 0.0f);
  EXPECT_EQ(controller->fuelTank.level(), 0.0f);
  const float v = body->speed();
  Steps(50);
  EXPECT_LT(body->speed(), v);  // coasting, no drive
  controller->StartEngine();
  EXPECT_FALSE(controller->engineRunning());  // a dry engine does not start
  // Filling the tank is enough: the engine the tank stopped runs and drives again.
  controller->fuelTank.SetLevel(1.0f);
  Steps(1);
  EXPECT_TRUE(controller->engineRunning());
  const float coasting = body->speed();
  Steps(50);
  EXPECT_GT(body->speed(), coasting);
}

// Counterpart to the empty tank test: the controller has to keep apart an engine that ran dry,
// which restarts on refuelling, and one switched off by StopEngine, which waits for a command.
TEST_F(DriveTest, AnEngineTheDriverStoppedStaysOffWhenTheTankIsFilled) {
  controller->StopEngine();
  controller->fuelTank.SetLevel(0.5f);
  Steps(5);
  controller->fuelTank.SetLevel(1.0f);
  Steps(5);
  EXPECT_FALSE(controller->engineRunning());
}

TEST_F(DriveTest, StoppedEngineGivesNoDriveAndToggles) {
  controller->StopEngine();
  script.input.throttle = 1.0f;
  Steps(100);
  EXPECT_LT(body->speed(), 0.05f);
  EXPECT_EQ(controller->rpm(), 0.0f);
  // The throttle is still down from before, so starting the engine is enough to move the car.
  controller->ToggleEngine();
  EXPECT_TRUE(controller->engineRunning());
  Steps(50);
  EXPECT_GT(body->speed(), 1.0f);
  controller->ToggleEngine();
  EXPECT_FALSE(controller->engineRunning());
}

// The script holds full throttle throughout, so the car can only stop if the disabled controller
// ignores it and brakes. Once enabled again, the controller picks up the same held throttle.
TEST_F(DriveTest, DisabledControllerGivesNoThrottleAndHoldsTheBrakes) {
  script.input.throttle = 1.0f;
  ASSERT_GT(SecondsTo(40.0f, 10.0f), 0.0f);
  controller->SetEnabled(false);
  Steps(200);
  EXPECT_LT(body->speed(), 0.05f);
  const Vec3 p = car->transform().position();
  Steps(50);
  EXPECT_LT(glm::length(car->transform().position() - p), 0.01f);
  controller->SetEnabled(true);
  Steps(50);
  EXPECT_GT(body->speed(), 1.0f);
}

TEST_F(DriveTest, HeldTaxiStaysStillAndIsReleasedWithoutAJolt) {
  // A kinematic body is not moved by forces, so its pose is compared exactly rather than within a
  // tolerance.
  body->SetKinematic(true);
  script.input.throttle = 1.0f;  // the driver keeps the pedal down while held
  const Vec3 p = car->transform().position();
  const Quat q = car->transform().rotation();
  Steps(100);
  EXPECT_EQ(car->transform().position(), p);
  EXPECT_EQ(car->transform().rotation(), q);
  // The pedal is released before the body, so any motion afterwards comes from something stored up
  // during the hold, such as spring load or wheel spin.
  script.input = {};
  body->SetKinematic(false);
  float fastest = 0.0f, maxPitch = 0.0f;
  for (int i = 0; i < 50; ++i) {
    Steps(1);
    // Peaks are kept over the whole second because a jolt could settle before the last step.
    fastest = std::max(fastest, body->speed());
    maxPitch = std::max(maxPitch, Angle(car->transform().up(), kUp));
  }
  EXPECT_LT(fastest, 0.02f) << fastest;
  EXPECT_LT(maxPitch, 0.5f);
}

TEST_F(DriveTest, TimeScaleZeroFreezesTheCarAndItsFuel) {
  script.input.throttle = 1.0f;
  Steps(50);
  engine.time().timeScale = 0.0f;
  const Vec3 p = car->transform().position();
  const float fuel = controller->fuelTank.level();
  // The throttle is still down, so only the time scale keeps the car and its fuel from changing.
  engine.RunFrames(120);
  EXPECT_EQ(car->transform().position(), p);
  EXPECT_EQ(controller->fuelTank.level(), fuel);
}

TEST_F(DriveTest, BadInputNeverReachesTheBody) {
  script.input.throttle = NAN;
  script.input.steer = INFINITY;
  script.input.brake = -5.0f;
  Steps(50);
  const Vec3 p = car->transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  // Values that are not finite become 0 rather than full lock or full throttle, and a negative
  // brake is raised to 0.
  EXPECT_EQ(controller->lastInput().throttle, 0.0f);
  EXPECT_EQ(controller->lastInput().steer, 0.0f);
  EXPECT_EQ(controller->lastInput().brake, 0.0f);
}

// A seeded drive with steering and braking ends in the same place, bit for bit.
TEST(DriveRepeat, SameDriveSamePlace) {
  // Each run builds its own engine, road and car, so nothing carries over from the first to the
  // second.
  auto run = [] {
    Engine engine(Engine::Options{7, true});
    InstallPhysics(engine);
    BuildRoad(engine);
    VehicleTuning t;
    GameObject& car = BuildVehicle(engine, t, Vec3(0, RestHeight(t), 0));
    Script script;
    car.GetComponent<VehicleController>()->SetInputSource(&script);
    // Ten seconds in phases: full throttle for 300 frames, then light throttle, with full brakes
    // from frame 501. The steering swings through one full left and right cycle about every 314
    // frames.
    for (int i = 0; i < 600; ++i) {
      script.input.throttle = i < 300 ? 1.0f : 0.2f;
      script.input.steer = std::sin(static_cast<float>(i) * 0.02f);
      script.input.brake = i > 500 ? 1.0f : 0.0f;
      engine.Step(1.0 / 60.0);
    }
    const Vec3 p = car.transform().position();
    const Quat q = car.transform().rotation();
    return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w};
  };
  // Compares the floats for equality with no tolerance, so the smallest difference in position or
  // rotation fails.
  EXPECT_EQ(run(), run());
}

// The car drives straight along +Z, so a smaller z means behind it. A dot product above 0.95 keeps
// the car within about 18 degrees of the centre of view.
TEST_F(DriveTest, ChaseCameraFollowsBehindAndLooksAtTheCar) {
  GameObject& cam = engine.CreateObject("camera");
  auto& chase = cam.AddComponent<ChaseCamera>();
  chase.target = car;
  script.input.throttle = 1.0f;
  for (int i = 0; i < 300; ++i) engine.Step(1.0 / 60.0);
  const Vec3 carPos = car->transform().position();
  const Vec3 camPos = cam.transform().position();
  EXPECT_LT(camPos.z, carPos.z - 3.0f);  // behind
  EXPECT_GT(camPos.y, carPos.y + 1.0f);  // above
  EXPECT_NEAR(camPos.x, carPos.x, 0.5f);
  const Vec3 toCar = glm::normalize(carPos - camPos);
  EXPECT_GT(glm::dot(cam.transform().forward(), toCar), 0.95f);  // looking at it
}

}  // namespace
}  // namespace ks::vehicle::test
