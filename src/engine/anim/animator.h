#pragma once
// Plays an animator controller on a low-poly articulated model: its bones are child objects found
// by name under the animated object ("Hips", "Spine", "Head", "LeftUpperArm", ..., a door's
// "Hinge"), and each state's clip poses them. Parameters drive the transitions; a transition
// blends the old pose into the new one over its blend time.
//
// When: in LateUpdate, with the frame's game time × speed, so parameters set in any Update act in
// the same frame. Time scale 0 freezes the pose. During a blend the new state is already the
// current one (its clip's events fire; the old one only fades out).
//
// Culling: an animator whose model nobody sees may leave its bones alone. Its states,
// parameters, clip times and events run on exactly as ever; only the bone writes wait, and the
// first frame it is seen again (or when it is disabled, say for a ragdoll that takes the pose
// over) the current pose is written at once. Seen means a renderer drew something of the model
// in the last frame; headless runs draw nothing. Anything whose bone poses gameplay reads (a
// door with a collider, a light head) keeps AlwaysAnimate.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_data.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace ks {

enum class AnimatorCullingMode {
  AlwaysAnimate,         // bones are posed every frame, seen or not
  CullUpdateTransforms,  // bones are posed only while the model is seen
};

class Animator : public Component {
 public:
  float speed = 1.0f;
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  // Raised with the event's name when the current state's clip passes an event time.
  Event<const std::string&> onEvent;

  // Uses this controller (nullptr: the empty one), finds its bones and enters its default state.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // Parses `json` and uses its controller `name`; on a fault logs one line and uses the empty
  // controller. Returns whether it loaded.
  bool LoadController(std::string_view json, std::string_view name);
  const AnimatorController& controller() const { return *controller_; }
  // Finds the bones again (after the model's children changed).
  void Rebind();

  // Parameters. An unknown name is logged once and ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);

  // Jumps to a state at once (no blend). An unknown name is logged once and ignored.
  void Play(std::string_view state);
  // Blends into a state over `seconds`.
  void CrossFade(std::string_view state, float seconds);
  const std::string& currentState() const;
  bool IsInState(std::string_view state) const { return currentState() == state; }
  float stateTime() const { return current_.time; }  // seconds of clip time in the current state
  bool inTransition() const { return fading_.state != nullptr; }
  // Weight of the current state's pose while a blend runs (1 when none runs).
  float blendWeight() const;

  // Advances by `seconds` of game time (LateUpdate calls it with deltaTime).
  void Advance(float seconds);
  // Whether a renderer drew part of the model in the last frame (never in headless runs).
  bool IsSeen() const;
  // The bones do not show the current pose (its writes were culled).
  bool poseCulled() const { return poseCulled_; }

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Playing {
    const AnimatorController::State* state = nullptr;
    float time = 0.0f;  // unwrapped clip time
    bool fresh = true;  // events at time 0 still to fire
  };
  struct Bone {
    std::string name;
    Ref<GameObject> object;  // a destroyed bone is skipped
    Quat restRotation{1, 0, 0, 0};
    Vec3 restPosition{0.0f};
    // The bone's curves in the last clip each of the two playing states looked up (the clips
    // are fixed once loaded, so the lookup by name is done once per clip, not per frame).
    const AnimationClip* curvesOf[2] = {nullptr, nullptr};
    const AnimationClip::BoneCurves* curves[2] = {nullptr, nullptr};
  };
  struct Param {
    AnimatorController::ParamType type;
    float value = 0.0f;  // bools and triggers as 0/1
  };
  // A transition with its names looked up once per controller: the states it joins and the
  // parameter of each condition (nullptr: unknown, so it never holds).
  struct Link {
    const AnimatorController::Transition* transition;
    bool fromAny;
    const AnimatorController::State* from;
    const AnimatorController::State* to;
    std::vector<Param*> params;
  };

  Param* FindParam(std::string_view name, bool logIfMissing);
  const Param* FindParam(std::string_view name) const;
  void Enter(const AnimatorController::State* state, float blend);
  bool Holds(const Link& link, bool ended) const;
  void FireEvents(const Playing& p, float from, float to);
  // Writes the current pose, or notes that it is owed when the culling mode lets it wait.
  void ApplyPose();
  void WritePose();
  void LogOnce(const std::string& line);

  std::shared_ptr<const AnimatorController> controller_ = AnimatorController::Empty();
  std::map<std::string, Param, std::less<>> params_;
  std::vector<Link> links_;
  std::vector<Bone> bones_;
  Playing current_;
  Playing fading_;
  float blend_ = 0.0f, blendElapsed_ = 0.0f;
  std::vector<std::string> logged_;
  bool configured_ = false;
  bool poseCulled_ = false;
};

}  // namespace ks
