/*
 * Turns JSON text into shared animation clips and controllers, accepting all of it or nothing.
 * Helper checks throw on the first fault, and the parse function catches that and turns it into a
 * false return with a reason. Clips are read before controllers because a state holds a pointer to
 * its clip, and within a controller parameters and states come before the transitions that name
 * them. The result is built in a local library and handed over only once everything has passed.
 */
#include "engine/anim/animation_data.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ks {
namespace {

using nlohmann::json;

constexpr size_t kMaxBytes = 1u << 20;
constexpr size_t kMaxItems = 512;  // clips, bones, keys, states, transitions each

// A type of its own, so the parser can tell a breach of our format from an error raised by the
// JSON library and word the two differently.
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void Require(bool ok, const std::string& why) {
  if (!ok) throw Fault(why);
}

float Number(const json& j, const std::string& what) {
  Require(j.is_number() && std::isfinite(j.get<double>()), what + " must be a number");
  return j.get<float>();
}

// Refuses fields it doesn't know, so a misspelt optional one such as "blnd" is reported instead of
// quietly leaving the default in place.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& what) {
  Require(j.is_object(), what + " must be an object");
  Require(j.size() <= kMaxItems, what + " is too large");
  for (auto it = j.begin(); it != j.end(); ++it)
    Require(std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }),
            what + " has an unknown field \"" + it.key() + "\"");
}

// For objects whose keys are free names, such as bones or parameters, where there is no fixed list
// to check against.
void BoundedObject(const json& j, const std::string& what) {
  Require(j.is_object() && j.size() <= kMaxItems, what + " must be an object of at most 512 entries");
}

// Reads one curve. At least one key is required, because sampling looks at the first and last key
// without checking for an empty list.
std::vector<AnimationClip::Key> Keys(const json& j, const std::string& what, bool rotation) {
  Require(j.is_array() && !j.empty() && j.size() <= kMaxItems, what + " must be a list of keys");
  std::vector<AnimationClip::Key> keys;
  for (const json& k : j) {
    Require(k.is_array() && k.size() == 2 && k[1].is_array() && k[1].size() == 3,
            what + ": a key is [time, [x, y, z]]");
    const Vec3 value(Number(k[1][0], what), Number(k[1][1], what), Number(k[1][2], what));
    // Rotation keys keep both forms: the angles for interpolating between keys, the quaternion for
    // times that land on one. Position keys carry an unused identity rotation.
    keys.push_back({Number(k[0], what), value, rotation ? Euler(value) : Quat(1.0f, 0.0f, 0.0f, 0.0f)});
  }
  // Strictly rising times let the sampler use a binary search and divide by the gap between
  // neighbours. Times 0, 0.5, 0.5 are refused, since the last gap would be zero.
  for (size_t i = 1; i < keys.size(); ++i) Require(keys[i].time > keys[i - 1].time, what + ": key times must rise");
  return keys;
}

// Reads everything about a clip except its curves. It only checks that "bones" is there and is an
// object; the caller fills the bones in afterwards.
std::shared_ptr<AnimationClip> Clip(const std::string& name, const json& j) {
  const std::string what = "clip " + name;
  OnlyKeys(j, {"length", "loop", "events", "bones"}, what);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  Require(j.contains("length"), what + " needs a length");
  clip->length = Number(j["length"], what);
  // Playback divides by the length and takes remainders with it, so zero can't be let through.
  Require(clip->length > 0.0f, what + ": length must be positive");
  if (j.contains("loop")) {
    Require(j["loop"].is_boolean(), what + ": loop must be true or false");
    clip->loop = j["loop"].get<bool>();
  }
  if (j.contains("events")) {
    Require(j["events"].is_array() && j["events"].size() <= kMaxItems, what + ": events must be a list");
    for (const json& e : j["events"]) {
      Require(e.is_array() && e.size() == 2 && e[1].is_string(), what + ": an event is [time, name]");
      // An event outside the clip is moved to its nearest end: with length 1, a time of 1.2
      // becomes 1 and -0.5 becomes 0. Otherwise a one-shot clip would never reach the late one.
      clip->events.push_back({std::clamp(Number(e[0], what), 0.0f, clip->length), e[1].get<std::string>()});
    }
    // The stable sort keeps events that share a time in the order the file lists them, which is
    // also the order they fire in.
    std::stable_sort(clip->events.begin(), clip->events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  }
  Require(j.contains("bones"), what + " needs bones");
  BoundedObject(j["bones"], what + " bones");
  return clip;
}

}  // namespace

// The pointer leads into the states vector, so it holds only while the controller lives and its
// states are not added to or removed.
const AnimatorController::State* AnimatorController::FindState(std::string_view stateName) const {
  for (const State& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

// Built on the first call and shared by every caller afterwards. Its one state has no clip, so an
// animator using it leaves bones at rest.
std::shared_ptr<const AnimatorController> AnimatorController::Empty() {
  static const auto empty = [] {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Empty";
    c->states.push_back({"Idle", nullptr, 1.0f});
    c->defaultState = "Idle";
    return c;
  }();
  return empty;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view name) const {
  auto it = controllers.find(std::string(name));
  return it == controllers.end() ? nullptr : it->second;
}

// The output is cleared before anything else, so a failed parse can't leave an earlier library in
// it. The error pointer may be null.
bool ParseAnimationLibrary(std::string_view text, AnimationLibrary& out, std::string* error) {
  out = AnimationLibrary{};
  try {
    // Checked before parsing, so oversized text costs no parsing time or memory.
    Require(text.size() <= kMaxBytes, "animation data is larger than 1 MiB");
    const json root = json::parse(text.begin(), text.end());  // nlohmann limits nothing; our shape is 5 deep
    OnlyKeys(root, {"clips", "controllers"}, "animation data");
    AnimationLibrary lib;
    // The parsed root is const, and indexing a const object with an absent key is not allowed in
    // this JSON library. That is why each optional field is tested with contains first.
    if (root.contains("clips")) {
      Require(root["clips"].is_object() && root["clips"].size() <= kMaxItems, "clips must be an object");
      for (auto it = root["clips"].begin(); it != root["clips"].end(); ++it) {
        auto clip = Clip(it.key(), it.value());
        for (auto b = it.value()["bones"].begin(); b != it.value()["bones"].end(); ++b) {
          const std::string what = "clip " + it.key() + " bone " + b.key();
          OnlyKeys(b.value(), {"rot", "pos"}, what);
          // A missing "rot" or "pos" leaves that curve empty, and the animator then keeps the
          // bone's rest value for that part.
          AnimationClip::BoneCurves curves;
          if (b.value().contains("rot")) curves.rotation = Keys(b.value()["rot"], what, true);
          if (b.value().contains("pos")) curves.position = Keys(b.value()["pos"], what, false);
          clip->bones[b.key()] = std::move(curves);
        }
        // From here the clip is held as pointer to const, so its curves must be complete before it
        // is stored.
        lib.clips[it.key()] = std::move(clip);
      }
    }
    if (root.contains("controllers")) {
      Require(root["controllers"].is_object() && root["controllers"].size() <= kMaxItems,
              "controllers must be an object");
      for (auto it = root["controllers"].begin(); it != root["controllers"].end(); ++it) {
        const std::string what = "controller " + it.key();
        const json& j = it.value();
        OnlyKeys(j, {"parameters", "default", "states", "transitions"}, what);
        auto c = std::make_shared<AnimatorController>();
        c->name = it.key();
        if (j.contains("parameters")) {
          BoundedObject(j["parameters"], what + " parameters");
          for (auto p = j["parameters"].begin(); p != j["parameters"].end(); ++p) {
            // A value that isn't a string becomes empty text and so fails the same check as an
            // unknown type name.
            const std::string type = p.value().is_string() ? p.value().get<std::string>() : "";
            Require(type == "bool" || type == "float" || type == "trigger",
                    what + ": parameter " + p.key() + " must be bool, float or trigger");
            c->parameters[p.key()] = type == "bool"    ? AnimatorController::ParamType::Bool
                                     : type == "float" ? AnimatorController::ParamType::Float
                                                       : AnimatorController::ParamType::Trigger;
          }
        }
        Require(
            j.contains("states") && j["states"].is_object() && !j["states"].empty() && j["states"].size() <= kMaxItems,
            what + " needs states");
        for (auto s = j["states"].begin(); s != j["states"].end(); ++s) {
          OnlyKeys(s.value(), {"clip", "speed"}, what + " state " + s.key());
          // A state without a clip is legal: the pointer stays null and the state holds the rest
          // pose.
          AnimatorController::State state{s.key(), nullptr, 1.0f};
          if (s.value().contains("clip")) {
            Require(s.value()["clip"].is_string(), what + " state " + s.key() + ": clip must be a name");
            // The state shares the clip instead of copying it, so the clip outlives the library
            // for as long as a controller uses it.
            auto clip = lib.clips.find(s.value()["clip"].get<std::string>());
            Require(clip != lib.clips.end(), what + " state " + s.key() + " names an unknown clip");
            state.clip = clip->second;
          }
          if (s.value().contains("speed")) state.speed = Number(s.value()["speed"], what);
          c->states.push_back(std::move(state));
        }
        Require(j.contains("default") && j["default"].is_string(), what + " needs a default state");
        c->defaultState = j["default"].get<std::string>();
        // Can only be checked once the states are read. Animators enter this state first and rely
        // on finding it.
        Require(c->FindState(c->defaultState) != nullptr, what + ": the default state is unknown");
        if (j.contains("transitions")) {
          Require(j["transitions"].is_array() && j["transitions"].size() <= kMaxItems,
                  what + ": transitions must be a list");
          // List order is kept and matters: the animator takes the first transition that holds, so
          // earlier entries have priority.
          for (const json& t : j["transitions"]) {
            OnlyKeys(t, {"from", "to", "when", "blend", "exit"}, what + " transition");
            AnimatorController::Transition tr;
            Require(t.contains("from") && t["from"].is_string() && t.contains("to") && t["to"].is_string(),
                    what + ": a transition needs from and to");
            tr.from = t["from"].get<std::string>();
            tr.to = t["to"].get<std::string>();
            // The wildcard is accepted as a source only; the target has to be a real state.
            Require((tr.from == "*" || c->FindState(tr.from)) && c->FindState(tr.to),
                    what + ": a transition names an unknown state");
            // A negative blend becomes 0, which means an immediate cut.
            if (t.contains("blend")) tr.blend = std::max(0.0f, Number(t["blend"], what));
            if (t.contains("exit")) {
              Require(t["exit"].is_boolean(), what + ": exit must be true or false");
              tr.exit = t["exit"].get<bool>();
            }
            if (t.contains("when")) {
              Require(t["when"].is_array() && t["when"].size() <= 16, what + ": when must be a list");
              // All conditions of a transition must hold together. The declared type of the
              // parameter decides the shape: ["walk", true] for a bool, ["hop"] for a trigger,
              // ["speed", ">", 0.1] for a float.
              for (const json& w : t["when"]) {
                Require(w.is_array() && !w.empty() && w[0].is_string(), what + ": a condition starts with a parameter");
                AnimatorController::Condition cond;
                cond.parameter = w[0].get<std::string>();
                auto p = c->parameters.find(cond.parameter);
                Require(p != c->parameters.end(), what + ": a condition names an unknown parameter");
                using Mode = AnimatorController::Condition::Mode;
                if (p->second == AnimatorController::ParamType::Bool) {
                  Require(w.size() == 2 && w[1].is_boolean(), what + ": a bool condition is [name, true|false]");
                  cond.mode = w[1].get<bool>() ? Mode::IsTrue : Mode::IsFalse;
                } else if (p->second == AnimatorController::ParamType::Trigger) {
                  Require(w.size() == 1, what + ": a trigger condition is [name]");
                  cond.mode = Mode::Trigger;
                } else {
                  Require(w.size() == 3 && w[1].is_string() && (w[1] == ">" || w[1] == "<"),
                          what + ": a float condition is [name, \">\"|\"<\", number]");
                  cond.mode = w[1] == ">" ? Mode::Greater : Mode::Less;
                  cond.threshold = Number(w[2], what);
                }
                tr.conditions.push_back(std::move(cond));
              }
            }
            c->transitions.push_back(std::move(tr));
          }
        }
        lib.controllers[it.key()] = std::move(c);
      }
    }
    // The only place the output receives data, reached when every check has passed.
    out = std::move(lib);
    return true;
  } catch (const Fault& f) {
    if (error) *error = f.what();
  } catch (const json::exception& e) {
    if (error) *error = std::string("not JSON: ") + e.what();
  }
  return false;
}

}  // namespace ks
