/*
 * Drives one spawned car, and one bare mover, to pin down when a waypoint mover stands and when it
 * moves. Being paused and being disabled are separate states, and either one alone holds the car
 * still. Most checks compare the car's position before and after a stretch of game time.
 */
#include "packages/traffic/waypoint_mover.h"

#include <gtest/gtest.h>

#include "traffic_fixture.h"

namespace ks::test {
namespace {

class MoverTest : public TrafficWorld {
 protected:
  MoverTest() {
    // Held at Go with its controller off, so the light at the end of lane 0 cannot change and stop
    // the car during a test.
    HoldSignal(TrafficMode::Go);
    car = &system->SpawnCar(1, 0.0f);
    Run(3.0f);  // under way
  }
  WaypointMover& mover() { return *car->mover(); }
  // Measures the straight line from start to end, not the distance driven; 0.5 m is the least that
  // counts as moving.
  bool MovesOver(float seconds) {
    const Vec3 before = car->transform().position();
    Run(seconds);
    return glm::length(car->transform().position() - before) > 0.5f;
  }
  TrafficCar* car = nullptr;
};

TEST_F(MoverTest, PauseWithoutDelayStandsUntilResumed) {
  ASSERT_GT(mover().speed(), 5.0f);
  mover().Pause(0.0f);
  EXPECT_TRUE(mover().isPaused());
  EXPECT_FLOAT_EQ(mover().speed(), 0.0f);
  EXPECT_FALSE(MovesOver(20.0f));
  mover().Resume();
  EXPECT_FALSE(mover().isPaused());
  EXPECT_TRUE(MovesOver(2.0f));
}

TEST_F(MoverTest, PauseWithDelayGoesOnByItselfInGameTime) {
  mover().Pause(2.0f);
  EXPECT_FALSE(MovesOver(1.9f));
  engine.time().timeScale = 0.0f;
  // Five seconds of frames at time scale 0 must not use up the 0.1 s still left of the delay.
  for (int i = 0; i < 300; ++i) engine.Step(1.0 / 60.0);
  EXPECT_TRUE(mover().isPaused());
  engine.time().timeScale = 1.0f;
  EXPECT_TRUE(MovesOver(1.0f));
  EXPECT_FALSE(mover().isPaused());
}

TEST_F(MoverTest, ALaterPauseReplacesAnEarlierDelay) {
  mover().Pause(1.0f);
  mover().Pause(0.0f);
  // Long enough for the first pause's 1 s to have run out, had it still counted.
  EXPECT_FALSE(MovesOver(5.0f));
}

TEST_F(MoverTest, TrafficContactStopsTheCarAndReEnablingWithResumeStartsItAgain) {
  // What the taxi's trigger handler does: pause with delay 0 and disable; 15 s later re-enable
  // and resume.
  mover().Pause(0.0f);
  mover().SetEnabled(false);
  EXPECT_FALSE(MovesOver(15.0f));
  mover().SetEnabled(true);
  EXPECT_FALSE(MovesOver(1.0f));  // enabled but still paused
  mover().Resume();
  EXPECT_TRUE(MovesOver(2.0f));
}

// Resume clears only the pause, so enabling the mover is then enough to start it.
TEST_F(MoverTest, ADisabledMoverStandsEvenWhenResumed) {
  mover().SetEnabled(false);
  mover().Resume();
  EXPECT_FALSE(MovesOver(3.0f));
  mover().SetEnabled(true);
  EXPECT_TRUE(MovesOver(2.0f));
}

TEST_F(MoverTest, CarriesItsDistanceOverIntoTheNextLegAndStopsAtTheEndOfTheLast) {
  GameObject& o = engine.CreateObject("Cart");
  auto& m = o.AddComponent<WaypointMover>();
  const TrafficPath first({Vec3(0, 0, 0), Vec3(0, 0, 10)}), second({Vec3(0, 0, 10), Vec3(20, 0, 10)});
  // High enough to reach maxSpeed within the first step, so distance is simply speed times time.
  m.acceleration = 1000.0f;
  m.maxSpeed = 10.0f;
  m.height = 0.5f;
  m.SetPath(first, 7, 0.0f);
  m.Queue(second, 8);
  // The first leg uses 10 m of the 15, leaving 5 m on the second.
  Step(75);  // 15 m at 10 m/s
  ASSERT_EQ(m.legs().front().id, 8);
  EXPECT_NEAR(m.distanceAlong(), 5.0f, 1e-3f);
  EXPECT_NEAR(glm::length(o.transform().position() - Vec3(5.0f, 0.5f, 10.0f)), 0.0f, 1e-3f);
  EXPECT_NEAR(Angle(o.transform().forward(), kRight), 0.0f, 0.5f);
  // Another 3 s would cover 30 m, but only 15 m remain, so the mover must stop at 20.
  Step(150);
  EXPECT_FLOAT_EQ(m.distanceAlong(), 20.0f);
  EXPECT_FLOAT_EQ(m.speed(), 0.0f);
  EXPECT_FLOAT_EQ(m.remaining(), 0.0f);
}

}  // namespace
}  // namespace ks::test
