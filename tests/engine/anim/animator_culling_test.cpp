#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "test_rig.h"

namespace ks::test {
namespace {

// A leg that strides (a fixed pose) and kicks (a swing over half a second), with events.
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
      "parameters": {"walk": "bool", "kick": "trigger"},
      "default": "stand",
      "states": {"stand": {"clip": "stand"}, "stride": {"clip": "stride"}, "kick": {"clip": "kick"}},
      "transitions": [
        {"from": "stand", "to": "stride", "when": [["walk", true]], "blend": 0.5},
        {"from": "*", "to": "kick", "when": [["kick"]], "blend": 0},
        {"from": "kick", "to": "stand", "exit": true, "blend": 0}
      ]
    }
  }
})";

// Two identical rigs side by side: one always posed, one that may cull its pose.
struct Twin {
  GameObject* rig = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> events;

  Twin(Engine& engine, AnimatorCullingMode mode) {
    rig = &MakeRig(engine);
    animator = &rig->AddComponent<Animator>();
    EXPECT_TRUE(animator->LoadController(kData, "Leg"));
    animator->cullingMode = mode;
    animator->onEvent.AddListener([this](const std::string& e) { events.push_back(e); });
  }
  Transform& Leg() const { return Bone(*rig, "Hips/LeftUpperLeg"); }
  Transform& Hips() const { return Bone(*rig, "Hips"); }
};

void ExpectSameState(const Twin& a, const Twin& b) {
  EXPECT_EQ(a.animator->currentState(), b.animator->currentState());
  EXPECT_EQ(a.animator->stateTime(), b.animator->stateTime());
  EXPECT_EQ(a.animator->inTransition(), b.animator->inTransition());
  EXPECT_EQ(a.animator->blendWeight(), b.animator->blendWeight());
  EXPECT_EQ(a.events, b.events);
}

void ExpectSamePose(const Twin& a, const Twin& b) {
  EXPECT_EQ(a.Leg().localRotation(), b.Leg().localRotation());
  EXPECT_EQ(a.Hips().localPosition(), b.Hips().localPosition());
}

// A frame in which a renderer draws the culled twin's model (as the render path marks it).
void StepSeen(Engine& engine, const Twin& seen) {
  engine.Step(1.0 / 60);
  seen.Leg().gameObject().MarkDrawn(engine.time().frameCount);
}

TEST(AnimatorCulling, AnUnseenAnimatorRunsItsStatesTimesAndEventsButLeavesItsBones) {
  Engine engine;  // headless: nothing is ever seen
  Twin always(engine, AnimatorCullingMode::AlwaysAnimate);
  Twin culled(engine, AnimatorCullingMode::CullUpdateTransforms);
  const Quat rest = culled.Leg().localRotation();
  culled.Leg().gameObject().MarkDrawn(engine.time().frameCount);  // no renderer draws headless
  for (Twin* t : {&always, &culled}) t->animator->SetBool("walk", true);
  engine.RunFrames(20);  // into the blend
  ExpectSameState(always, culled);
  EXPECT_TRUE(always.animator->inTransition());
  EXPECT_NE(always.Leg().localRotation(), rest);
  EXPECT_EQ(culled.Leg().localRotation(), rest);
  EXPECT_TRUE(culled.animator->poseCulled());
  EXPECT_FALSE(culled.animator->IsSeen());

  for (Twin* t : {&always, &culled}) t->animator->SetTrigger("kick");
  engine.RunFrames(60);  // the one-shot plays out, hands back to "stand" and on to "stride"
  ExpectSameState(always, culled);
  EXPECT_EQ(culled.events, (std::vector<std::string>{"step", "hit", "done", "step"}));  // walk still holds
  EXPECT_EQ(culled.Leg().localRotation(), rest);
  EXPECT_FALSE(always.animator->poseCulled());
}

TEST(AnimatorCulling, TheCurrentPoseIsWrittenTheFrameTheModelIsSeenAgain) {
  Engine engine(Engine::Options{1, false});
  Twin always(engine, AnimatorCullingMode::AlwaysAnimate);
  Twin culled(engine, AnimatorCullingMode::CullUpdateTransforms);
  const Quat rest = culled.Leg().localRotation();
  for (Twin* t : {&always, &culled}) t->animator->SetTrigger("kick");
  engine.RunFrames(6);  // a tenth of a second into the swing, unseen
  EXPECT_EQ(culled.Leg().localRotation(), rest);

  // Drawn in this frame: the next frame poses it, in step with the twin, and keeps doing so.
  StepSeen(engine, culled);
  EXPECT_EQ(culled.Leg().localRotation(), rest);  // drawn with the pose it had
  for (int i = 0; i < 6; ++i) {
    StepSeen(engine, culled);
    ExpectSamePose(always, culled);
    EXPECT_FALSE(culled.animator->poseCulled());
  }
  // Out of sight again: the pose waits where it was.
  engine.Step(1.0 / 60);  // still seen in the last frame
  const Quat last = culled.Leg().localRotation();
  ExpectSamePose(always, culled);
  engine.RunFrames(6);
  EXPECT_EQ(culled.Leg().localRotation(), last);
  EXPECT_NE(always.Leg().localRotation(), last);
  ExpectSameState(always, culled);
}

TEST(AnimatorCulling, StoppingAnUnseenAnimatorLeavesTheBonesInItsCurrentPose) {
  Engine engine;
  Twin always(engine, AnimatorCullingMode::AlwaysAnimate);
  Twin culled(engine, AnimatorCullingMode::CullUpdateTransforms);
  for (Twin* t : {&always, &culled}) t->animator->SetTrigger("kick");
  engine.RunFrames(9);
  ASSERT_NE(culled.Leg().localRotation(), always.Leg().localRotation());
  // As a walker that is run over: its ragdoll takes over the bones from here.
  culled.animator->SetEnabled(false);
  ExpectSamePose(always, culled);
  EXPECT_FALSE(culled.animator->poseCulled());
}

}  // namespace
}  // namespace ks::test
