#pragma once
// Plays an animator controller on a low-poly articulated model: its bones are child objects found
// by name under the animated object ("Hips", "Spine", "Head", "LeftUpperArm", ..., a door's
// "Hinge"), and each state's clip poses them. Parameters drive the transitions; a transition
// blends the old pose into the new one over its blend time.
//
// When: in LateUpdate, with the frame's game time × speed, so parameters set in any Update act in
// the same frame. Time scale 0 freezes the pose. During a blend the new state is already the
// current one (its clip's events fire; the old one only fades out).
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

class Animator : public Component {
 public:
  float speed = 1.0f;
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
  void ResetTrigger(std::string_view name);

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

  void Awake() override;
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

  Param* FindParam(std::string_view name, bool logIfMissing);
  const Param* FindParam(std::string_view name) const;
  void Enter(const AnimatorController::State* state, float blend);
  bool Holds(const AnimatorController::Transition& t, bool ended);
  void FireEvents(const Playing& p, float from, float to);
  void ApplyPose();
  void LogOnce(const std::string& line);

  std::shared_ptr<const AnimatorController> controller_ = AnimatorController::Empty();
  std::map<std::string, Param, std::less<>> params_;
  std::vector<Bone> bones_;
  Playing current_;
  Playing fading_;
  float blend_ = 0.0f, blendElapsed_ = 0.0f;
  std::vector<std::string> logged_;
  bool configured_ = false;
};

}  // namespace ks
