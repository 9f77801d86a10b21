/*
 * Checks that a TrafficLight copies the mode of its TrafficNode to its lamps and to a stop volume,
 * the cube. The light counts frames and applies the mode on the third, so the tests step in threes
 * after changing it. A separate check every 2 s compares its distance to TrafficSystem::player and
 * turns the light dark and idle when that is over 200. The second fixture listens to the static
 * RedLightCrossed event, raised when the player's car enters the cube while the node is on Stop.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/traffic_light.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"

namespace ks {
namespace {

constexpr float kStep = Time::kFixedDeltaTime;  // one physics step a frame

class JunctionLightTest : public ::testing::Test {
 protected:
  JunctionLightTest() {
    InstallPhysics(engine);
    Engine::ConstructionScope scope(engine);
    GameObject& n = engine.CreateObject("Node");
    node = &n.AddComponent<TrafficNode>();
    GameObject& l = engine.CreateObject("TrafficLight");
    red = &engine.CreateObject("red", &l);
    yellow = &engine.CreateObject("yellow", &l);
    green = &engine.CreateObject("green", &l);
    cube = &engine.CreateObject("SignalCube");
    cube->transform().SetPosition(Vec3(0, 0, 5));
    auto& box = cube->AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = Vec3(4.0f, 2.0f, 2.0f);
    // The cube starts switched off, so when a test finds it active the light has turned it on.
    cube->SetActive(false);
    light = &l.AddComponent<TrafficLight>();
    // The light is given the node's object, not the component, and finds the TrafficNode on it.
    light->currentNode = &n;
    light->redLight = red;
    light->yellowLight = yellow;
    light->greenLight = green;
    light->SignalCube = cube;
    taxi = &engine.CreateObject("Taxi");
    taxi->tag = "Player";
    taxi->transform().SetPosition(Vec3(0, 0, -20));
    taxi->AddComponent<BoxCollider>().size = Vec3(2.0f, 1.5f, 4.0f);
    taxi->AddComponent<Rigidbody>().SetKinematic(true);
    TrafficSystem::player = Ref<GameObject>(taxi);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  // Packs the whole display into one string for comparison: red with the stop volume on reads
  // "R--+cube", green alone reads "--G".
  std::string Lamps() const {
    return std::string(red->activeSelf() ? "R" : "-") + (yellow->activeSelf() ? "Y" : "-") +
           (green->activeSelf() ? "G" : "-") + (cube->activeSelf() ? "+cube" : "");
  }

  Engine engine;
  TrafficNode* node = nullptr;
  TrafficLight* light = nullptr;
  GameObject *red, *yellow, *green, *cube, *taxi;
};

// The counter climbs to nextframe, here 2, and the frame after that applies the mode and sets it
// back to 0.
TEST_F(JunctionLightTest, ShowsTheNodesModeOnEveryThirdFrame) {
  node->mode = TrafficMode::Stop;
  Frames(2);
  EXPECT_EQ(light->count, 2);
  EXPECT_EQ(light->nextframe, 2);
  EXPECT_EQ(Lamps(), "RYG");  // untouched so far
  Frames(1);
  EXPECT_EQ(light->count, 0);
  EXPECT_EQ(Lamps(), "R--+cube");
  node->mode = TrafficMode::Go;
  Frames(2);
  EXPECT_EQ(Lamps(), "R--+cube");
  Frames(1);
  EXPECT_EQ(Lamps(), "--G");
}

// Wait changes the lamps but leaves the cube alone, so it is off when coming from Go and on when
// coming from Stop. The values 0 and 4 match no case that changes the display, so what the earlier
// mode showed remains.
TEST_F(JunctionLightTest, ModeTable) {
  struct Case {
    TrafficMode from, to;
    const char* lamps;
  };
  for (Case c :
       {Case{TrafficMode::Go, TrafficMode::Wait, "-Y-"}, Case{TrafficMode::Stop, TrafficMode::Wait, "-Y-+cube"},
        Case{TrafficMode::Wait, TrafficMode::Stop, "R--+cube"}, Case{TrafficMode::Stop, TrafficMode::Go, "--G"},
        Case{TrafficMode::Go, static_cast<TrafficMode>(0), "--G"},
        Case{TrafficMode::Stop, static_cast<TrafficMode>(4), "R--+cube"}}) {
    node->mode = c.from;
    // Three frames hold exactly one update, so each mode is applied once before the next is set,
    // and the counter ends where it began.
    Frames(3);
    node->mode = c.to;
    Frames(3);
    EXPECT_EQ(Lamps(), c.lamps) << static_cast<int>(c.from) << " -> " << static_cast<int>(c.to);
  }
}

TEST_F(JunctionLightTest, TheStopVolumeStaysFromStopThroughWaitUntilGo) {
  node->mode = TrafficMode::Stop;
  Frames(3);
  node->mode = TrafficMode::Wait;
  Frames(30);
  EXPECT_TRUE(cube->activeSelf());
  node->mode = TrafficMode::Go;
  Frames(3);
  EXPECT_FALSE(cube->activeSelf());
}

// The taxi is moved to 250 units away, past the limit of 200. Frames 3 + 97 make up 100 steps, or
// 2 s, and the check takes effect on the step after that.
TEST_F(JunctionLightTest, GoesDarkFarFromThePlayerAndWakesAtTheNextCheckAndThirdFrame) {
  node->mode = TrafficMode::Go;
  Frames(3);
  taxi->transform().SetPosition(Vec3(0, 0, 250));
  Frames(97);  // 2 s from the start: the first check
  EXPECT_FALSE(light->faraway);
  Frames(1);
  EXPECT_TRUE(light->faraway);
  EXPECT_EQ(Lamps(), "---");
  // The frame counter must freeze while the light is idle, so its value is kept to predict when
  // the lamps return.
  const int counted = light->count;
  node->mode = TrafficMode::Stop;
  Frames(60);
  EXPECT_EQ(Lamps(), "---");  // idle: nothing shown, nothing counted
  EXPECT_EQ(light->count, counted);

  taxi->transform().SetPosition(Vec3(0, 0, 150));  // back within 200
  int waited = 0;
  while (light->faraway && waited < 200) {
    EXPECT_EQ(Lamps(), "---");
    Frames(1);
    ++waited;
  }
  // Dark until the next check, 2 s after the last one (about 40 frames away here).
  EXPECT_GE(waited, 38);
  // Checks are about 100 frames apart and 60 have gone by since the last, which leaves about 40.
  // The range allows for a step of rounding either way.
  EXPECT_LE(waited, 41);
  EXPECT_EQ(Lamps(), "---");
  // Counting resumes from the frozen value, not from 0. With counted at 1 and nextframe at 2, one
  // more dark frame passes before the frame that shows the mode.
  for (int i = counted + 1; i <= light->nextframe; ++i) {
    Frames(1);
    EXPECT_EQ(Lamps(), "---");
  }
  Frames(1);
  EXPECT_EQ(Lamps(), "R--+cube");
}

// Adds a listener that counts crossings and checks that each one names the light under test.
class RedLightCrossing : public JunctionLightTest {
 protected:
  RedLightCrossing() {
    sub = TrafficLight::RedLightCrossed().Subscribe([this](TrafficLight& l) {
      ++crossed;
      EXPECT_EQ(&l, light);
    });
  }
  // Puts the car on the cube's position in one move, then steps enough frames for physics to
  // report the overlap.
  void DriveInto() {
    taxi->transform().SetPosition(Vec3(0, 0, 5));
    Frames(5);
  }
  Subscription sub;
  int crossed = 0;
};

TEST_F(RedLightCrossing, EnteringTheStopVolumeOnStopIsRaisedOnce) {
  node->mode = TrafficMode::Stop;
  Frames(10);
  DriveInto();
  EXPECT_EQ(crossed, 1);
  // The car remains inside the volume, and standing there must not raise the event again.
  Frames(50);
  EXPECT_EQ(crossed, 1);
}

// Covers three entries that must not count: the player's car during Wait with the cube still up, a
// car without the Player tag during Stop, and the player's car already inside when the cube comes
// on.
TEST_F(RedLightCrossing, NotOnWaitAfterStopNorForOthersNorWhenAlreadyStandingThere) {
  node->mode = TrafficMode::Stop;
  Frames(3);
  node->mode = TrafficMode::Wait;
  Frames(3);
  ASSERT_TRUE(cube->activeSelf());
  DriveInto();
  EXPECT_EQ(crossed, 0);

  node->mode = TrafficMode::Go;
  taxi->tag = "Untagged";
  Frames(3);
  node->mode = TrafficMode::Stop;
  Frames(6);
  taxi->transform().SetPosition(Vec3(0, 0, -20));
  Frames(3);
  DriveInto();
  EXPECT_EQ(crossed, 0);

  // The taxi stands inside when the volume appears: it was there on green.
  taxi->tag = "Player";
  // Go switches the cube off and Stop switches it on around the standing taxi. That overlap begins
  // without the car driving in, so no event may follow.
  node->mode = TrafficMode::Go;
  Frames(6);
  ASSERT_FALSE(cube->activeSelf());
  node->mode = TrafficMode::Stop;
  Frames(6);
  ASSERT_TRUE(cube->activeSelf());
  EXPECT_EQ(crossed, 0);
}

// The taxi's passenger-spawning volume reaches far around it and switches back on after each
// trip: only the car itself crosses a stop line.
TEST_F(RedLightCrossing, TheTaxisTriggerVolumesAreNotTheTaxi) {
  {
    Engine::ConstructionScope scope(engine);
    GameObject& volume = engine.CreateObject("PickController", taxi);
    volume.tag = "PickController";
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = Vec3(40.0f, 4.0f, 60.0f);
  }
  // The volume is 60 long, so from here it spans -130 to -70 along z and is clear of the cube when
  // Stop brings it up. At -10 it spans -40 to 20 and covers the cube at 5, while the car itself
  // ends at -8.
  taxi->transform().SetPosition(Vec3(0, 0, -100));
  node->mode = TrafficMode::Stop;
  Frames(10);
  ASSERT_TRUE(cube->activeSelf());
  taxi->transform().SetPosition(Vec3(0, 0, -10));  // the volume over the stop line, the car short of it
  Frames(5);
  EXPECT_EQ(crossed, 0);
  DriveInto();
  EXPECT_EQ(crossed, 1);
}

// The event is static and would otherwise outlive an engine. A listener added while the first
// engine exists must be gone once the second has been made.
TEST(RedLightEvent, EachRunStartsWithNoListeners) {
  {
    Engine first;
    TrafficLight::RedLightCrossed().AddListener([](TrafficLight&) {});
    EXPECT_EQ(TrafficLight::RedLightCrossed().size(), 1u);
  }
  Engine second;
  EXPECT_EQ(TrafficLight::RedLightCrossed().size(), 0u);
}

TEST(JunctionLightMissing, ANodeWithoutTrafficNodeIsLoggedAndTheLightStaysAsItWas) {
  Engine e;
  GameObject& l = e.CreateObject("Light");
  GameObject& lamp = e.CreateObject("red", &l);
  auto& light = l.AddComponent<TrafficLight>();
  light.currentNode = &e.CreateObject("Node");
  light.redLight = &lamp;
  // Ten frames include three turns at which the mode would be applied, and the lamp must stay on
  // through all of them.
  e.RunFrames(10);
  EXPECT_TRUE(e.log().Contains("TrafficLight on Light: currentNode has no TrafficNode"));
  EXPECT_TRUE(lamp.activeSelf());
}

}  // namespace
}  // namespace ks
