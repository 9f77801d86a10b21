/*
 * Runs a three-lamp signal head at the physics step rate and checks its timing and its trigger
 * volume. A head repeats red for 10 s, yellow for 1 s and green for 10 s, a cycle of 21 s counted
 * from its own start. The trigger is active only during red, so a car tagged Player that enters it
 * then logs a crossing, while on green there is nothing to enter. The tests place cars by setting
 * their position and let physics steps detect the overlap.
 */
#include "game/drive/signal_script.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;  // one physics step a frame

struct Head {
  SignalScript* script;
  Light *red, *yellow, *green;
  GameObject* trigger;
};

class SignalHeadTest : public ::testing::Test {
 protected:
  SignalHeadTest() { InstallPhysics(engine); }

  Head MakeHead(const std::string& name, Vec3 at) {
    Engine::ConstructionScope scope(engine);
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(at);
    Head h;
    h.red = &engine.CreateObject("Red", &o).AddComponent<Light>();
    h.yellow = &engine.CreateObject("Yellow", &o).AddComponent<Light>();
    h.green = &engine.CreateObject("Green", &o).AddComponent<Light>();
    h.trigger = &engine.CreateObject("SignalTrigger", &o);
    auto& box = h.trigger->AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = Vec3(4.0f, 2.0f, 2.0f);
    h.script = &o.AddComponent<SignalScript>();
    h.script->Red = h.red;
    h.script->Yellow = h.yellow;
    h.script->Green = h.green;
    h.script->SignalTrigger = h.trigger;
    return h;
  }
  GameObject& Car(const std::string& tag, Vec3 at) {
    Engine::ConstructionScope scope(engine);
    GameObject& o = engine.CreateObject("Car");
    o.tag = tag;
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = Vec3(2.0f, 1.5f, 4.0f);
    o.AddComponent<Rigidbody>().SetKinematic(true);
    return o;
  }
  // Adding 0.5 before the cast rounds to the nearest step count, so a quotient just under a whole
  // number does not lose a step.
  void Run(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kStep + 0.5f); i < n; ++i) engine.Step(kStep);
  }
  // Gives a letter only when exactly one lamp is lit. Two lamps at once, or none, give '?', which
  // the timeline test rejects on each step.
  static char Shown(const Head& h) {
    const int lit = h.red->enabled() + h.yellow->enabled() + h.green->enabled();
    if (lit != 1) return '?';
    return h.red->enabled() ? 'R' : h.yellow->enabled() ? 'Y' : 'G';
  }

  Engine engine;
};

TEST_F(SignalHeadTest, CyclesRedTenYellowOneGreenTenWithTheVolumeOnlyDuringRed) {
  Head h = MakeHead("Head", Vec3(0));
  engine.Step(kStep);
  EXPECT_EQ(Shown(h), 'R');
  struct Case {
    float t;
    char shown;
  };
  // Each phase starts on the frame after the last one's wait ran out, so sample clear of the edges.
  const Case timeline[] = {{9.7f, 'R'},  {10.3f, 'Y'}, {10.7f, 'Y'}, {11.3f, 'G'}, {20.7f, 'G'},
                           {21.3f, 'R'}, {30.7f, 'R'}, {31.3f, 'Y'}, {32.3f, 'G'}, {42.4f, 'R'}};
  // Starts at one step, not zero, because the head has already been stepped once above.
  float now = kStep;
  int redSteps = 0, steps = 0;
  for (const Case& c : timeline) {
    for (; now < c.t; now += kStep) {
      engine.Step(kStep);
      ASSERT_NE(Shown(h), '?') << now;
      ASSERT_EQ(h.trigger->activeSelf(), h.red->enabled()) << now;
      redSteps += h.red->enabled();
      ++steps;
    }
    EXPECT_EQ(Shown(h), c.shown) << c.t;
  }
  // Red covers about 0 to 10 s and 21 to 31 s, then begins again near 42.1 s. Sampling ends at
  // 42.4 s, which adds the last 0.3 s.
  EXPECT_NEAR(redSteps * kStep, 10.0f + 10.0f + 0.3f, 0.2f);  // two reds and the start of a third
  EXPECT_GT(steps, 2000);
}

// At 10.5 s the first two heads are half-way through their yellow second. The late head counts
// from its own creation, so it shows red beside them.
TEST_F(SignalHeadTest, HeadsMadeTogetherRunInStepAndALaterOneStartsAtRed) {
  Head a = MakeHead("A", Vec3(0)), b = MakeHead("B", Vec3(50, 0, 0));
  Run(10.5f);
  Head late = MakeHead("Late", Vec3(100, 0, 0));
  engine.Step(kStep);
  EXPECT_EQ(Shown(a), 'Y');
  EXPECT_EQ(Shown(b), 'Y');
  EXPECT_EQ(Shown(late), 'R');
}

// The Vehicle car enters first and must log nothing, which shows that the tag decides and not the
// overlap alone.
TEST_F(SignalHeadTest, ThePlayerEnteringTheRedVolumeCrossesTheSignal) {
  Head h = MakeHead("Head", Vec3(0));
  GameObject& other = Car("Vehicle", Vec3(30, 0, 0));
  GameObject& taxi = Car("Player", Vec3(-30, 0, 0));
  Run(1.0f);
  other.transform().SetPosition(Vec3(0));
  Run(1.0f);
  EXPECT_FALSE(engine.log().Contains("Crosses Signal"));
  taxi.transform().SetPosition(Vec3(0));
  Run(1.0f);
  EXPECT_EQ(engine.log().Count("Crosses Signal"), 1);
  // Through the same place on green there is no volume to enter.
  taxi.transform().SetPosition(Vec3(-30, 0, 0));
  // Three seconds have passed, so this leads to 13 s, inside the green that lasts from about 11 to
  // 21 s.
  Run(10.0f);
  ASSERT_EQ(Shown(h), 'G');
  taxi.transform().SetPosition(Vec3(0));
  Run(1.0f);
  EXPECT_EQ(engine.log().Count("Crosses Signal"), 1);
}

// At 25 s the second red, from about 21 to 31 s, is showing. The cycle has therefore passed
// through the yellow phase with no yellow lamp set, and the warning was not repeated.
TEST_F(SignalHeadTest, MissingLampsAreLoggedOnceAndTheCycleGoesOn) {
  Head h = MakeHead("Head", Vec3(0));
  h.script->Yellow = nullptr;
  Run(25.0f);
  EXPECT_EQ(engine.log().Count("SignalScript on Head: Red, Yellow, Green or SignalTrigger is not set"), 1);
  EXPECT_TRUE(h.red->enabled());
}

}  // namespace
}  // namespace ks
