#pragma once
// Animation as data: clips (keyframed Euler rotations and position offsets per named bone, with
// events at times) and animator controllers (parameters, states, transitions with conditions
// and blend times), read strictly from JSON. The game's own set lives in content/anim.
//
// {"clips": {"walk": {"length": 1, "loop": true, "events": [[0.5, "step"]],
//                     "bones": {"LeftUpperLeg": {"rot": [[0, [25, 0, 0]], [0.5, [-25, 0, 0]]],
//                                                "pos": [[0, [0, 0, 0]]]}}}},
//  "controllers": {"Person": {"parameters": {"walk": "bool", "speed": "float", "hop": "trigger"},
//                             "default": "idle1",
//                             "states": {"idle1": {"clip": "idle1", "speed": 1}},
//                             "transitions": [{"from": "idle1", "to": "walk", "blend": 0.25,
//                                              "when": [["walk", true], ["speed", ">", 0.1], ["hop"]]},
//                                             {"from": "ExitCar", "to": "idle1", "exit": true}]}}}
// "from": "*" is any state. An "exit" transition waits for a one-shot clip to end.
// Rotations are degrees (Z, then X, then Y), applied as the bone's local rotation; positions are
// offsets from the bone's rest position, in metres.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace ks {

struct AnimationClip {
  struct Key {
    float time;
    Vec3 value;
    // A rotation key's value as a quaternion, converted once when the clip is read: most poses
    // sit on a key or past the ends, and the conversion is the dearest part of posing a bone.
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct BoneCurves {
    std::vector<Key> rotation;  // Euler degrees
    std::vector<Key> position;  // offset from rest
  };
  struct ClipEvent {
    float time;
    std::string name;
  };
  std::string name;
  float length = 1.0f;
  bool loop = true;
  std::map<std::string, BoneCurves> bones;
  std::vector<ClipEvent> events;  // sorted by time
};

struct AnimatorController {
  enum class ParamType { Bool, Float, Trigger };
  struct Condition {
    std::string parameter;
    enum class Mode { IsTrue, IsFalse, Greater, Less, Trigger } mode = Mode::IsTrue;
    float threshold = 0.0f;
  };
  struct Transition {
    std::string from;  // "*" = any state
    std::string to;
    std::vector<Condition> conditions;
    float blend = 0.25f;
    bool exit = false;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be empty: holds the rest pose
    float speed = 1.0f;
  };
  std::string name;
  std::map<std::string, ParamType> parameters;
  std::vector<State> states;
  std::vector<Transition> transitions;
  std::string defaultState;

  const State* FindState(std::string_view stateName) const;
  // The safe fallback for data that did not load: one empty "Idle" state.
  static std::shared_ptr<const AnimatorController> Empty();
};

struct AnimationLibrary {
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers;
  std::shared_ptr<const AnimatorController> Controller(std::string_view name) const;
};

// Parses a library; on any fault returns false with a one-line reason and leaves `out` empty.
bool ParseAnimationLibrary(std::string_view json, AnimationLibrary& out, std::string* error);

}  // namespace ks
