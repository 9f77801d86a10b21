// The vehicle's parts alone, each by its cases: the gearbox's shift points, the brakes' split,
// the steering's speed sensitivity and the tank's burn.
#include <gtest/gtest.h>

#include "packages/vehicle/brakes.h"
#include "packages/vehicle/fuel_tank.h"
#include "packages/vehicle/gearbox.h"
#include "packages/vehicle/steering.h"
#include "packages/vehicle/vehicle_tuning.h"

namespace ks::vehicle {
namespace {

// Round numbers, so each case reads as the rpm it sits at: the engine turns at the wheels' rpm
// times the gear's ratio.
VehicleTuning::Gears Gears(std::vector<float> ratios) {
  VehicleTuning::Gears g;
  g.ratios = std::move(ratios);
  g.finalDrive = 1.0f;
  g.upshiftRpm = 5000.0f;
  g.downshiftRpm = 2000.0f;
  g.shiftTimeS = 0.2f;
  return g;
}

// A gearbox in `gear`, done shifting.
AutomaticGearbox InGear(const VehicleTuning::Gears& tuning, int gear) {
  AutomaticGearbox box(tuning);
  // Climb through the gears at a wheel speed above every upshift point, then settle.
  for (int shifts = 0; shifts < 10 && box.gear() < gear; ++shifts) {
    box.Update(1e6f, 1.0f, 0.0f);
    box.Update(0.0f, 1.0f, 1.0f);  // the shift runs out
  }
  return box;
}

TEST(Gearbox, ShiftsUpAboveTheUpshiftRpmAndDownBelowTheDownshiftRpm) {
  const VehicleTuning::Gears tuning = Gears({3.0f, 2.0f, 1.0f});
  struct Case {
    int gear;
    float engineRpm;  // at the current gear's ratio
    int after;
  };
  const Case cases[] = {
      {1, 4990.0f, 1}, {1, 5000.0f, 1}, {1, 5010.0f, 2},  // up only past the upshift rpm
      {2, 5010.0f, 3}, {3, 9000.0f, 3},                   // no gear above the top one
      {2, 2010.0f, 2}, {2, 2000.0f, 2}, {2, 1990.0f, 1},  // down only below the downshift rpm
      {3, 1990.0f, 2}, {2, 3000.0f, 2},
  };
  for (const Case& c : cases) {
    AutomaticGearbox box = InGear(tuning, c.gear);
    ASSERT_EQ(box.gear(), c.gear);
    const float wheelRpm = c.engineRpm / tuning.ratios[static_cast<size_t>(c.gear - 1)];
    box.Update(wheelRpm, 1.0f, 0.02f);
    EXPECT_EQ(box.gear(), c.after) << "gear " << c.gear << " at " << c.engineRpm << " rpm";
    EXPECT_EQ(box.shifting(), c.after != c.gear);
  }
}

TEST(Gearbox, NeverShiftsDownIntoAGearThatWouldOverRev) {
  // Gear 1 is five times gear 2: at 1800 rpm in second, first would turn 9000.
  AutomaticGearbox box = InGear(Gears({10.0f, 2.0f}), 2);
  box.Update(1800.0f / 2.0f, 0.0f, 0.02f);
  EXPECT_EQ(box.gear(), 2);
}

TEST(Gearbox, HoldsItsGearWhileAShiftRunsAndAShiftDownTakesHalfAsLong) {
  const VehicleTuning::Gears tuning = Gears({3.0f, 2.0f, 1.0f});
  AutomaticGearbox box = InGear(tuning, 1);
  box.Update(5010.0f / 3.0f, 1.0f, 0.02f);
  ASSERT_EQ(box.gear(), 2);
  box.Update(1e6f, 1.0f, 0.19f);  // 0.2 s up: still shifting
  EXPECT_TRUE(box.shifting());
  box.Update(1e6f, 1.0f, 0.02f);  // the shift ends; no new one on the same step
  EXPECT_FALSE(box.shifting());
  EXPECT_EQ(box.gear(), 2);

  box.Update(1990.0f / 2.0f, 0.0f, 0.02f);
  ASSERT_EQ(box.gear(), 1);
  box.Update(0.0f, 0.0f, 0.09f);
  EXPECT_TRUE(box.shifting());
  box.Update(0.0f, 0.0f, 0.02f);  // 0.1 s down
  EXPECT_FALSE(box.shifting());
}

TEST(Gearbox, ReverseAndNeutralRatiosAndNoAutomaticShiftInReverse) {
  VehicleTuning::Gears tuning = Gears({3.0f, 2.0f});
  tuning.reverseRatio = 2.5f;
  tuning.finalDrive = 4.0f;
  AutomaticGearbox box(tuning);
  EXPECT_FLOAT_EQ(box.Ratio(), 12.0f);
  box.SelectReverse();
  EXPECT_EQ(box.gear(), -1);
  EXPECT_FLOAT_EQ(box.Ratio(), 10.0f);
  box.Update(0.0f, 1.0f, 1.0f);
  box.Update(1e6f, 1.0f, 0.02f);
  EXPECT_EQ(box.gear(), -1);
  box.SelectDrive();
  EXPECT_EQ(box.gear(), 1);
}

TEST(Brakes, SplitThePedalFrontAndRearAndTheHandbrakeActsOnTheRearOnly) {
  VehicleTuning::BrakeForces tuning;
  tuning.maxForceN = 16000.0f;
  tuning.frontBias = 0.65f;
  tuning.handbrakeForceN = 6000.0f;
  const Brakes brakes(tuning);
  struct Case {
    float pedal;
    bool handbrake;
    float front, rear;  // N at one wheel
  };
  const Case cases[] = {
      {1.0f, false, 5200.0f, 2800.0f}, {0.5f, false, 2600.0f, 1400.0f}, {0.0f, true, 0.0f, 3000.0f},
      {1.0f, true, 5200.0f, 5800.0f},  {1.5f, false, 5200.0f, 2800.0f}, {-1.0f, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(brakes.FrontWheel(c.pedal), c.front) << c.pedal;
    EXPECT_FLOAT_EQ(brakes.RearWheel(c.pedal, c.handbrake), c.rear) << c.pedal << " handbrake " << c.handbrake;
  }
  // Four wheels at full pedal give the whole force.
  EXPECT_FLOAT_EQ(2 * brakes.FrontWheel(1.0f) + 2 * brakes.RearWheel(1.0f, false), 16000.0f);
}

TEST(Steering, TightensFromFullLockAtACrawlToItsHighSpeedAngle) {
  VehicleTuning::Steer tuning;
  tuning.maxAngleDeg = 35.0f;
  tuning.highSpeedAngleDeg = 7.0f;
  tuning.highSpeedKmh = 130.0f;
  const SpeedSensitiveSteering steering(tuning);
  struct Case {
    float kmh, maxDeg;
  };
  const Case cases[] = {{0.0f, 35.0f}, {65.0f, 21.0f}, {130.0f, 7.0f}, {200.0f, 7.0f}, {-20.0f, 35.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(steering.MaxAngle(c.kmh), c.maxDeg) << c.kmh << " km/h";
}

TEST(Steering, TurnsTheWheelsAtItsRateTowardsTheLockForTheSpeed) {
  VehicleTuning::Steer tuning;
  tuning.maxAngleDeg = 35.0f;
  tuning.highSpeedAngleDeg = 7.0f;
  tuning.highSpeedKmh = 130.0f;
  tuning.rateDegPerS = 180.0f;
  SpeedSensitiveSteering steering(tuning);
  EXPECT_FLOAT_EQ(steering.Update(1.0f, 0.0f, 0.1f), 18.0f);
  EXPECT_FLOAT_EQ(steering.Update(1.0f, 0.0f, 0.1f), 35.0f);     // at the lock, not past it
  EXPECT_FLOAT_EQ(steering.Update(1.0f, 130.0f, 0.1f), 17.0f);   // back towards 7 at the rate
  EXPECT_FLOAT_EQ(steering.Update(-2.0f, 130.0f, 1.0f), -7.0f);  // full left, no further
}

TEST(FuelTank, BurnsRpmOverTenThousandTimesTheRateTimesTheStep) {
  struct Case {
    float rpm, seconds, burnt;
  };
  const Case cases[] = {
      {10000.0f, 1.0f, 0.0015f},
      {6000.0f, 0.02f, 0.6f * 0.0015f * 0.02f},
      {800.0f, 0.02f, 0.08f * 0.0015f * 0.02f},
      {0.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    FuelTank tank;
    tank.SetLevel(0.5f);
    tank.Burn(c.rpm, c.seconds);
    EXPECT_NEAR(0.5f - tank.level(), c.burnt, 1e-7f) << c.rpm << " rpm for " << c.seconds << " s";
  }
  FuelTank off;
  off.consumption = false;
  off.Burn(6000.0f, 10.0f);
  EXPECT_FLOAT_EQ(off.level(), 1.0f);
  FuelTank nearlyDry;
  nearlyDry.SetLevel(0.0001f);
  nearlyDry.Burn(10000.0f, 1.0f);
  EXPECT_FLOAT_EQ(nearlyDry.level(), 0.0f);
  EXPECT_TRUE(nearlyDry.empty());
}

}  // namespace
}  // namespace ks::vehicle
