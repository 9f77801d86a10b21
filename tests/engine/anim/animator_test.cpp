/*
 * Drives Animator through a small "Leg" controller written as JSON and through the built-in
 * "Person" and "Door" controllers. Tests set parameters or call Play, run a number of frames, then
 * read the result from the state name, the bone transforms, the collected events or the engine's
 * log. Frames last 1/60 s, and the frame that starts a state shows it at time 0, so after n frames
 * a clip is n - 1 frames in. Most expected numbers follow from that.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/anim/builtin_animations.h"
#include "test_rig.h"

namespace ks::test {
namespace {

// Two poses of one leg and a one-shot between them, with events.
constexpr const char* kData = R"({
  "clips": {
    "stand": {"length": 1, "bones": {"LeftUpperLeg": {"rot": [[0, [0, 0, 0]]]}}},
    "stride": {"length": 1, "events": [[0, "step"], [0.5, "step"]],
               "bones": {"LeftUpperLeg": {"rot": [[0, [40, 0, 0]]]}, "Hips": {"pos": [[0, [0, 0.1, 0]]]}}},
    "kick": {"length": 0.5, "loop": false, "events": [[0.2, "hit"], [0.5, "done"]],
             "bones": {"LeftUpperLeg": {"rot": [[0, [0, 0, 0]], [0.5, [-60, 0, 0]]]}}}
  },
  "controllers": {
    "Leg": {
      "parameters": {"walk": "bool", "kick": "trigger", "speed": "float"},
      "default": "stand",
      "states": {"stand": {"clip": "stand"}, "stride": {"clip": "stride"}, "kick": {"clip": "kick"}},
      "transitions": [
        {"from": "stand", "to": "stride", "when": [["walk", true]], "blend": 0.5},
        {"from": "stride", "to": "stand", "when": [["walk", false], ["speed", "<", 2.5]], "blend": 0},
        {"from": "*", "to": "kick", "when": [["kick"]], "blend": 0},
        {"from": "kick", "to": "stand", "exit": true, "blend": 0},
        {"from": "stand", "to": "stride", "when": [["speed", ">", 2.5]], "blend": 0}
      ]
    }
  }
})";

class AnimatorTest : public ::testing::Test {
 protected:
  // The loading check sits in SetUp and not in a constructor because ASSERT macros return from the
  // function, which a constructor does not allow.
  void SetUp() override {
    rig = &MakeRig(engine);
    animator = &rig->AddComponent<Animator>();
    ASSERT_TRUE(animator->LoadController(kData, "Leg"));
    animator->onEvent.AddListener([this](const std::string& e) { events.push_back(e); });
  }
  // Euler angles may be read back as 0 to 360, so the upper half is mapped to negative angles: 300
  // becomes -60.
  float LegPitch() {
    const float x = Bone(*rig, "Hips/LeftUpperLeg").localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
  }
  Engine engine;
  GameObject* rig = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> events;
};

TEST_F(AnimatorTest, BoolStartsATransitionThatBlendsOverItsTime) {
  engine.RunFrames(3);
  EXPECT_TRUE(animator->IsInState("stand"));
  EXPECT_NEAR(LegPitch(), 0.0f, 0.01f);
  animator->SetBool("walk", true);
  EXPECT_TRUE(animator->GetBool("walk"));
  // The blend runs 0.5 s from the frame that starts it (which still shows the old pose); the
  // leg's pitch goes 0 -> 40 with the blend weight.
  struct Point {
    int frames;  // since the switch, at 1/60 s
    float weight;
  };
  int ran = 0;
  // The weight is (frames - 1) / 30, as 0.5 s is 30 frames. Frame 16 gives 15 / 30 = 0.5, a pitch
  // of 20 and hips at 1.05; frame 25 gives 24 / 30 = 0.8 and a pitch of 32.
  for (Point p : {Point{1, 0.0f}, Point{2, 1 / 30.0f}, Point{16, 0.5f}, Point{25, 0.8f}}) {
    // The points count from the switch, so only the difference is run: 1, 1, 14 and 9 frames.
    engine.RunFrames(p.frames - ran);
    ran = p.frames;
    EXPECT_TRUE(animator->IsInState("stride"));
    EXPECT_TRUE(animator->inTransition());
    EXPECT_NEAR(animator->blendWeight(), p.weight, 1e-3f);
    EXPECT_NEAR(LegPitch(), 40.0f * p.weight, 0.05f);
    EXPECT_NEAR(Bone(*rig, "Hips").localPosition().y, 1.0f + 0.1f * p.weight, 1e-3f);
  }
  // Five more frames make 30, where the weight is 29 / 30 and the blend is still open; frame 31
  // completes it.
  engine.RunFrames(30 - ran);
  EXPECT_TRUE(animator->inTransition());
  engine.RunFrames(1);
  EXPECT_FALSE(animator->inTransition());
  EXPECT_NEAR(LegPitch(), 40.0f, 0.01f);
  // Back without a blend: at once.
  animator->SetBool("walk", false);
  // The way back also asks for a speed below 2.5, which holds because speed is never set here and
  // starts at 0.
  engine.RunFrames(1);
  EXPECT_TRUE(animator->IsInState("stand"));
  EXPECT_NEAR(LegPitch(), 0.0f, 0.01f);
  EXPECT_NEAR(Bone(*rig, "Hips").localPosition().y, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, FloatConditionsAndTriggersAreUsedUp) {
  animator->SetFloat("speed", 2.0f);
  engine.RunFrames(2);
  EXPECT_TRUE(animator->IsInState("stand"));
  animator->SetFloat("speed", 3.0f);
  engine.RunFrames(1);
  // Walk is still false, yet the state does not fall back to "stand": that transition needs both
  // its conditions, and a speed of 3 fails the second.
  EXPECT_TRUE(animator->IsInState("stride"));
  animator->SetTrigger("kick");
  engine.RunFrames(1);
  EXPECT_TRUE(animator->IsInState("kick"));
  EXPECT_FALSE(animator->GetBool("kick"));  // consumed
}

TEST_F(AnimatorTest, OneShotEndsInItsExitStateAndItsEventsFireOnce) {
  animator->SetTrigger("kick");
  engine.RunFrames(1);
  ASSERT_TRUE(animator->IsInState("kick"));
  engine.RunFrames(20);  // 0.35 s in
  EXPECT_TRUE(animator->IsInState("kick"));
  // The first of the 21 frames starts the clip, so 20 / 60 = 0.333 s of the 0.5 s swing have
  // passed and the leg is at about -40 degrees.
  EXPECT_NEAR(LegPitch(), -60.0f * (21 / 60.0f - 1 / 60.0f) / 0.5f, 1.5f);
  EXPECT_EQ(events, std::vector<std::string>{"hit"});
  // Ten more frames bring the clip to 30 / 60 = 0.5 s, its full length, where "done" fires and the
  // exit transition leads to "stand".
  engine.RunFrames(10);
  EXPECT_TRUE(animator->IsInState("stand"));
  engine.RunFrames(60);
  EXPECT_EQ(events, (std::vector<std::string>{"hit", "done"}));
}

TEST_F(AnimatorTest, LoopingEventsFireOncePerPass) {
  // Without the bool, "stride" would be left at once, since walk would be false and speed 0 is
  // below 2.5.
  animator->SetBool("walk", true);
  animator->Play("stride");
  engine.RunFrames(140);  // 2.33 s: events at 0, 0.5, 1, 1.5 and 2
  EXPECT_EQ(std::count(events.begin(), events.end(), "step"), 5);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesThePose) {
  animator->SetTrigger("kick");
  engine.RunFrames(10);
  engine.time().timeScale = 0.0f;
  const float pitch = LegPitch(), t = animator->stateTime();
  // At normal speed 120 frames are 2 s, four times the length of the kick, so any leak of time
  // would end the state.
  engine.RunFrames(120);
  EXPECT_EQ(LegPitch(), pitch);
  EXPECT_EQ(animator->stateTime(), t);
  EXPECT_TRUE(animator->IsInState("kick"));
  engine.time().timeScale = 1.0f;
  engine.RunFrames(60);
  EXPECT_TRUE(animator->IsInState("stand"));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedOnceAndIgnored) {
  animator->SetBool("run", true);
  animator->SetBool("run", false);
  animator->Play("dance");
  animator->Play("dance");
  // Each unknown name was used twice, so a count of 1 shows that the repeat stays silent.
  EXPECT_EQ(engine.log().Count("Animator: person has no parameter run"), 1);
  EXPECT_EQ(engine.log().Count("Animator: person has no state dance"), 1);
  EXPECT_TRUE(animator->IsInState("stand"));
  // Setting an unknown parameter must not create it: reading it still gives false.
  EXPECT_FALSE(animator->GetBool("run"));
}

TEST(AnimatorBones, FoundByNameAtAnyDepthAndAMissingOneIsSkipped) {
  Engine engine;
  GameObject& rig = MakeRig(engine, "lopsided");
  // The leg is removed and a frame is run before the Animator is added, so the bones are already
  // missing when it first looks for them.
  engine.Destroy(Bone(rig, "Hips/LeftUpperLeg").gameObject());
  engine.RunFrames(1);  // the left leg (and its lower part) is gone
  auto& animator = rig.AddComponent<Animator>();
  animator.SetController(BuiltInAnimations().Controller("Person"));
  animator.SetBool("walk", true);
  engine.RunFrames(30);
  // Rebinding looks for the bones again, and the missing ones must still be logged only once in
  // all.
  animator.Rebind();
  engine.RunFrames(30);
  EXPECT_EQ(engine.log().Count("Animator: lopsided has no bone LeftUpperLeg"), 1);
  EXPECT_EQ(engine.log().Count("Animator: lopsided has no bone LeftLowerLeg"), 1);
  // The right leg (a grandchild of the root) still swings.
  float lo = 360, hi = -360;
  // Sixty frames sample one second of the walk, which has to contain both ends of the swing.
  // Angles over 180 are made negative, as in LegPitch.
  for (int i = 0; i < 60; ++i) {
    engine.RunFrames(1);
    float x = Bone(rig, "Hips/RightUpperLeg").localEulerAngles().x;
    if (x > 180) x -= 360;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_NEAR(lo, -25.0f, 2.0f);
  EXPECT_NEAR(hi, 25.0f, 2.0f);
}

TEST(AnimatorData, MalformedDataLogsOneLineAndFallsBackToAnEmptyController) {
  const char* good = R"({"clips": {"a": {"length": 1, "bones": {"Hips": {"rot": [[0, [0, 0, 0]]]}}}},
                         "controllers": {"C": {"default": "s", "states": {"s": {"clip": "a"}}}}})";
  struct Case {
    const char* what;
    std::string json;
    const char* controller = "C";
  };
  // Each text breaks one rule, except the last, which is sound but asked for a controller it does
  // not have. The first four hold no controller "C" either, so the single log line expected also
  // shows that loading stops at the first problem.
  const Case cases[] = {
      {"not JSON", "{\"clips\": "},
      {"unknown field", R"({"clips": {}, "sounds": {}})"},
      {"clip without length", R"({"clips": {"a": {"bones": {}}}})"},
      {"falling key times",
       R"({"clips": {"a": {"length": 1, "bones": {"Hips": {"rot": [[0.5, [0,0,0]], [0.2, [1,0,0]]]}}}}})"},
      {"state with unknown clip", R"({"controllers": {"C": {"default": "s", "states": {"s": {"clip": "nope"}}}}})"},
      {"unknown default", R"({"controllers": {"C": {"default": "x", "states": {"s": {}}}}})"},
      {"condition on unknown parameter",
       R"({"controllers": {"C": {"default": "s", "states": {"s": {}, "t": {}}, "transitions": [{"from": "s", "to": "t", "when": [["go", true]]}]}}})"},
      {"bool condition with a number",
       R"({"controllers": {"C": {"parameters": {"go": "bool"}, "default": "s", "states": {"s": {}, "t": {}}, "transitions": [{"from": "s", "to": "t", "when": [["go", 1]]}]}}})"},
      {"no such controller", good, "D"},
  };
  for (const Case& c : cases) {
    // A new engine for each case gives an empty log, so the entry count belongs to that case
    // alone.
    Engine engine;
    GameObject& rig = MakeRig(engine);
    auto& animator = rig.AddComponent<Animator>();
    EXPECT_FALSE(animator.LoadController(c.json, c.controller)) << c.what;
    EXPECT_EQ(engine.log().entries().size(), 1u) << c.what;
    // After a failed load the animator still has a controller, "Empty" with the state "Idle", so
    // running frames is harmless and logs nothing more.
    EXPECT_EQ(animator.controller().name, "Empty") << c.what;
    EXPECT_TRUE(animator.IsInState("Idle")) << c.what;
    engine.RunFrames(5);
    EXPECT_EQ(engine.log().entries().size(), 1u) << c.what;
  }
  Engine engine;
  auto& animator = MakeRig(engine).AddComponent<Animator>();
  // The same text with the right name loads silently, which shows that the "D" case failed for its
  // name only.
  EXPECT_TRUE(animator.LoadController(good, "C"));
  EXPECT_TRUE(engine.log().entries().empty());
}

TEST(AnimatorBuiltIn, DoorOpensAndClosesWithItsEvents) {
  Engine engine;
  GameObject& door = MakeDoor(engine);
  auto& animator = door.AddComponent<Animator>();
  animator.SetController(BuiltInAnimations().Controller("Door"));
  std::vector<std::string> events;
  animator.onEvent.AddListener([&](const std::string& e) { events.push_back(e); });
  ASSERT_TRUE(animator.IsInState("closed"));
  animator.SetBool("open", true);
  engine.RunFrames(60);
  EXPECT_TRUE(animator.IsInState("opening"));
  // The door opens by -70 degrees, which reads back as 290.
  EXPECT_NEAR(Bone(door, "Hinge").localEulerAngles().y, 360.0f - 70.0f, 0.1f);
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  // Opening and closing are two separate bools, so one is cleared as the other is set.
  animator.SetBool("open", false);
  animator.SetBool("close", true);
  engine.RunFrames(60);
  EXPECT_TRUE(animator.IsInState("closed"));
  // A closed hinge may read as slightly under 360. Shifting by 180 around the fmod brings that
  // near 0: 359.95 becomes 539.95, then 179.95, then -0.05.
  EXPECT_NEAR(std::fmod(Bone(door, "Hinge").localEulerAngles().y + 180.0f, 360.0f) - 180.0f, 0.0f, 0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
}

// The passenger's day: waving at the kerb, walking to the taxi, waiting at the door, opening
// it and sliding in to sit; later stepping out. Walkers use the "walk" bool from any idle.
TEST(AnimatorBuiltIn, PersonPlaysThePassengerStates) {
  Engine engine;
  GameObject& rig = MakeRig(engine);
  auto& animator = rig.AddComponent<Animator>();
  animator.SetController(BuiltInAnimations().Controller("Person"));
  EXPECT_TRUE(animator.IsInState("idle1"));
  // A state may be defined without a clip, so this makes sure that none of the built-in person's
  // states lacks one.
  for (const auto& s : animator.controller().states) EXPECT_NE(s.clip, nullptr) << s.name;

  animator.Play("Wave");
  engine.RunFrames(30);
  EXPECT_TRUE(animator.IsInState("Wave"));
  // The right hand is raised over the head.
  EXPECT_GT(Bone(rig, "Hips/Spine/RightUpperArm/RightLowerArm").position().y,
            Bone(rig, "Hips/Spine/Head").position().y);

  animator.Play("walk");  // played by name it keeps walking, whatever the bool says
  engine.RunFrames(120);
  EXPECT_TRUE(animator.IsInState("walk"));
  animator.Play("idle1");
  engine.RunFrames(30);
  EXPECT_TRUE(animator.IsInState("idle1"));
  animator.Play("OpenDoor");
  engine.RunFrames(60);  // 0.8 s of door, then the climb in
  EXPECT_TRUE(animator.IsInState("EnterCar"));
  engine.RunFrames(90);
  EXPECT_TRUE(animator.IsInState("sit"));
  // Sitting lowers the hips by 0.45 from their rest height of 1.
  EXPECT_NEAR(Bone(rig, "Hips").localPosition().y, 1.0f - 0.45f, 1e-3f);
  animator.Play("ExitCar");
  // Nothing else is asked for here: the 90 frames (1.5 s) must be enough for "ExitCar" to finish
  // and pass on to "idle1" by itself.
  engine.RunFrames(90);
  EXPECT_TRUE(animator.IsInState("idle1"));
  EXPECT_NEAR(Bone(rig, "Hips").localPosition().y, 1.0f, 0.02f);

  // A walker: the bool takes it from either idle (idle1 and idle2 take turns) into the walk.
  engine.RunFrames(200);
  EXPECT_TRUE(animator.IsInState("idle2"));
  animator.SetBool("walk", true);
  engine.RunFrames(1);
  EXPECT_TRUE(animator.IsInState("walk"));
}

}  // namespace
}  // namespace ks::test
