/*
 * Exercises coroutines and delayed calls that belong to a component. Blinker's routines leave a
 * trace in a log or a counter; the tests start them, run frames under a chosen time scale and read
 * the trace. The cases pin down which clock a wait follows and what ends a routine: being stopped
 * or having its object hidden does, disabling its component does not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/engine.h"

namespace ks {
namespace {

class Blinker : public Component {
 public:
  std::vector<std::string> log;
  int ticks = 0;
  int invoked = 0;

  // The note is taken by value, so it is kept in the coroutine's frame; a reference to the
  // caller's temporary would dangle after the first wait.
  Routine WaitThenNote(float seconds, std::string note) {
    co_await Wait(seconds);
    log.push_back(note);
  }
  Routine Ticker() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  Routine RealTime() {
    co_await WaitRealtime(0.1f);
    log.push_back("real");
  }
  Routine Parent() {
    log.push_back("parent start");
    co_await WaitThenNote(0.1f, "child done");
    log.push_back("parent resumed");
  }
  // The frame keeps only a reference, so the caller's flag must live as long as the routine waits.
  Routine UntilFlag(const bool& flag) {
    co_await WaitUntil([&] { return flag; });
    log.push_back("flag");
  }
  Routine FixedAndEnd() {
    co_await NextFixedStep();
    log.push_back("fixed");
    co_await EndOfFrame();
    log.push_back("end of frame");
  }
  void Tick() { ++invoked; }
};

struct RoutineFixture : ::testing::Test {
  // Declared first because the members below are initialised from it in order.
  Engine e;
  GameObject& object = e.CreateObject("o");
  Blinker& b = object.AddComponent<Blinker>();
};

TEST_F(RoutineFixture, GameTimeWaitsHonourTimeScale) {
  b.StartRoutine(b.WaitThenNote(0.5f, "done"));
  e.time().timeScale = 0.0f;
  e.RunFrames(600);  // ten seconds of frames, no game time
  EXPECT_TRUE(b.log.empty());
  e.time().timeScale = 0.00001f;
  e.RunFrames(600);
  EXPECT_TRUE(b.log.empty());
  e.time().timeScale = 1.0f;
  e.RunFrames(29);
  EXPECT_TRUE(b.log.empty());
  e.RunFrames(2);
  EXPECT_EQ(b.log, std::vector<std::string>{"done"});
}

TEST_F(RoutineFixture, RealTimeWaitsAndFramesGoOnWhenTimeStandsStill) {
  e.time().timeScale = 0.0f;
  b.StartRoutine(b.RealTime());
  b.StartRoutine(b.Ticker());
  EXPECT_EQ(b.ticks, 1);  // runs at once to its first wait
  // 7/60 s is about 0.117 s, past the 0.1 s real-time wait.
  e.RunFrames(7);
  EXPECT_EQ(b.log, std::vector<std::string>{"real"});
  EXPECT_EQ(b.ticks, 8);
}

TEST_F(RoutineFixture, DelayedCallsStandStillWithTime) {
  b.InvokeRepeating(&Blinker::Tick, 0.5f, 0.25f);
  EXPECT_TRUE(b.IsInvoking(&Blinker::Tick));
  e.time().timeScale = 0.0f;
  e.RunFrames(300);
  EXPECT_EQ(b.invoked, 0);
  e.time().timeScale = 0.00001f;
  e.RunFrames(300);
  EXPECT_EQ(b.invoked, 0);
  // The slow frames left about 0.00005 s on the clock, which puts the 60th frame below just past
  // 1.0 rather than on it.
  e.time().timeScale = 1.0f;
  e.RunFrames(60);  // due at 0.5 and 0.75 (and 1.0 at the 60th frame)
  EXPECT_EQ(b.invoked, 3);
  b.CancelInvoke(&Blinker::Tick);
  e.RunFrames(60);
  EXPECT_EQ(b.invoked, 3);
  EXPECT_FALSE(b.IsInvoking());
}

TEST_F(RoutineFixture, RoutinesGoOnWhenComponentDisabledButStopWhenObjectHidden) {
  b.StartRoutine(b.Ticker());
  b.SetEnabled(false);
  e.RunFrames(3);
  EXPECT_EQ(b.ticks, 4);
  object.SetActive(false);
  e.RunFrames(3);
  object.SetActive(true);
  e.RunFrames(3);
  EXPECT_EQ(b.ticks, 4);  // stopped for good, not paused
  EXPECT_EQ(e.routines().runningCount(), 0u);
}

TEST_F(RoutineFixture, DelayedCallsSurviveHidingButNotDestroy) {
  b.Invoke(&Blinker::Tick, 0.1f);
  object.SetActive(false);
  e.RunFrames(10);
  EXPECT_EQ(b.invoked, 1);
  object.SetActive(true);
  b.Invoke(&Blinker::Tick, 0.1f);
  Ref<Blinker> ref(&b);
  e.Destroy(object);
  // The object goes at the end of the first of these frames, before the call is due at 0.1 s; b
  // must not be touched after that, so the test asks ref.
  e.RunFrames(10);
  EXPECT_FALSE(ref);  // and nothing called into the freed component (sanitizer build)
}

TEST_F(RoutineFixture, StartOnHiddenObjectIsRefusedWithALogLine) {
  object.SetActive(false);
  // Ticker() only creates the routine; its body runs once StartRoutine accepts it, so ticks stays
  // 0.
  EXPECT_FALSE(b.StartRoutine(b.Ticker()));
  EXPECT_EQ(b.ticks, 0);
  EXPECT_TRUE(e.log().Contains("Routine could not be started because the object 'o' is inactive"));
}

TEST_F(RoutineFixture, AwaitedRoutineResumesItsParentAndStopsWithIt) {
  b.StartRoutine(b.Parent());
  e.RunFrames(10);
  EXPECT_EQ(b.log, (std::vector<std::string>{"parent start", "child done", "parent resumed"}));

  b.log.clear();
  RoutineHandle h = b.StartRoutine(b.Parent());
  // Stopping the parent while it awaits the child stops the child too, or "child done" would
  // appear after 0.1 s.
  b.StopRoutine(h);
  e.RunFrames(10);
  EXPECT_EQ(b.log, std::vector<std::string>{"parent start"});
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineFixture, ConditionFixedStepAndEndOfFrameWaits) {
  bool flag = false;
  b.StartRoutine(b.UntilFlag(flag));
  b.StartRoutine(b.FixedAndEnd());
  e.time().timeScale = 0.0f;
  e.RunFrames(3);
  EXPECT_TRUE(b.log.empty());  // no physics step while time stands still
  e.time().timeScale = 1.0f;
  flag = true;
  // 0.021 s is just over one fixed step of 0.02 s. The order comes from the stages of the frame,
  // not from which routine started first.
  e.Step(0.021);
  EXPECT_EQ(b.log, (std::vector<std::string>{"fixed", "flag", "end of frame"}));
}

TEST_F(RoutineFixture, RoutineThatHidesItsOwnObjectEndsCleanly) {
  struct SelfHider : Component {
    int after = 0;
    Routine Run() {
      co_await NextFrame();
      gameObject().SetActive(false);
      ++after;  // runs on to its next wait, then stops
      co_await NextFrame();
      ++after;
    }
  };
  auto& h = object.AddComponent<SelfHider>();
  h.StartRoutine(h.Run());
  e.RunFrames(5);
  EXPECT_EQ(h.after, 1);
}

}  // namespace
}  // namespace ks
