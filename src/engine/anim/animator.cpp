#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/scene/engine.h"

namespace ks {
namespace {

constexpr int kMaxCyclesPerStep = 4;  // a long hitch fires a looping clip's events at most this often

// Depth first, so if several descendants share a name the first one met is used. The root itself
// is not considered.
Transform* FindBone(Transform& root, std::string_view name) {
  for (int i = 0; i < root.childCount(); ++i) {
    Transform& c = root.GetChild(i);
    if (c.gameObject().name == name) return &c;
    if (Transform* t = FindBone(c, name)) return t;
  }
  return nullptr;
}

// Needs at least one key. Before the first key and after the last the end value is held.
Vec3 Sample(const std::vector<AnimationClip::Key>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Finds the first key later than t. The two early returns guarantee it is neither the first key
  // nor past the end, so the key before it exists. With 25 at time 0 and -25 at 0.5, t = 0.125
  // gives f = 0.25 and a value of 12.5.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.time; });
  const auto prev = next - 1;
  const float f = (t - prev->time) / (next->time - prev->time);
  return glm::mix(prev->value, next->value, f);
}

// A rotation curve at `t`, using the quaternions converted when the clip was read wherever the
// time sits on a key (bit for bit what converting the sampled angles would give).
Quat SampleRotation(const std::vector<AnimationClip::Key>& keys, float t) {
  if (t <= keys.front().time) return keys.front().rotation;
  if (t >= keys.back().time) return keys.back().rotation;
  const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k.time; });
  const auto prev = next - 1;
  const float f = (t - prev->time) / (next->time - prev->time);
  // A time exactly on a key makes that key the previous one, with a fraction of zero.
  if (f == 0.0f) return prev->rotation;
  // The angles are mixed, not the quaternions, so a curve from 0 to 270 degrees about one axis
  // turns through 135 halfway and doesn't take the short way round.
  return Euler(glm::mix(prev->value, next->value, f));
}

// True if the object or anything below it was drawn in the given frame or later, since the visible
// meshes may sit on descendants.
bool SeenSince(const GameObject& o, int64_t frame) {
  if (o.drawnFrame() >= frame) return true;
  for (const auto& child : o.children())
    if (SeenSince(*child, frame)) return true;
  return false;
}

// Playing time is never wrapped where it is stored. In a one-second clip 2.25 reads as 0.25 when
// looping and stays at 1 when not.
float ClipTime(const AnimationClip& clip, float unwrapped) {
  if (!clip.loop) return std::min(unwrapped, clip.length);
  return std::fmod(unwrapped, clip.length);
}

}  // namespace

// A controller set before this runs is kept; otherwise the empty one is installed.
void Animator::Awake() {
  if (!configured_) SetController(nullptr);
}

// The same complaint can come up every frame, so each distinct line is written once per animator.
void Animator::LogOnce(const std::string& line) {
  if (std::find(logged_.begin(), logged_.end(), line) != logged_.end()) return;
  logged_.push_back(line);
  engine().log().Warning(line);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  configured_ = true;
  // A null controller is replaced by the empty one, so the code below can use the pointer without
  // checks. All parameters start again at zero.
  controller_ = controller ? std::move(controller) : AnimatorController::Empty();
  params_.clear();
  for (const auto& [name, type] : controller_->parameters) params_[name] = Param{type, 0.0f};
  links_.clear();
  for (const auto& t : controller_->transitions) {
    // Links hold raw pointers into the controller and the parameter table, which is why parameters
    // are filled first. A parameter that isn't found stays null and its condition never holds.
    Link link{&t, t.from == "*", controller_->FindState(t.from), controller_->FindState(t.to), {}};
    for (const auto& c : t.conditions) link.params.push_back(FindParam(c.parameter, false));
    links_.push_back(std::move(link));
  }
  Rebind();
  // Both playing states still point into the previous controller and must be dropped. With no
  // current state, the default one starts without a blend.
  fading_ = {};
  current_ = {};
  Enter(controller_->FindState(controller_->defaultState), 0.0f);
  ApplyPose();
}

bool Animator::LoadController(std::string_view json, std::string_view name) {
  AnimationLibrary lib;
  std::string error;
  std::shared_ptr<const AnimatorController> c;
  if (!ParseAnimationLibrary(json, lib, &error)) {
    engine().log().Error("Animator: bad animation data on " + gameObject().name + ": " + error);
  } else if (!(c = lib.Controller(name))) {
    engine().log().Error("Animator: no controller " + std::string(name) + " for " + gameObject().name);
  }
  // Runs on failure too: a null controller installs the empty one, so the animator stays usable
  // while the caller gets false.
  SetController(c);
  return c != nullptr;
}

// Finds the bones that the clips of the controller's states move and notes their rest pose. The
// old bones must go back to rest first, or the pose of the moment would be recorded as the new
// rest pose.
void Animator::Rebind() {
  // Put the old bones back to rest before forgetting them.
  for (const Bone& b : bones_) {
    if (!b.object) continue;
    b.object->transform().SetLocalRotation(b.restRotation);
    b.object->transform().SetLocalPosition(b.restPosition);
  }
  bones_.clear();
  // A set, so a bone moved by several clips is bound once.
  std::set<std::string, std::less<>> names;
  for (const auto& s : controller_->states)
    if (s.clip)
      for (const auto& [bone, curves] : s.clip->bones) names.insert(bone);
  for (const std::string& name : names) {
    Transform* t = FindBone(transform(), name);
    if (!t) {
      LogOnce("Animator: " + gameObject().name + " has no bone " + name);
      continue;
    }
    bones_.push_back({name, Ref<GameObject>(&t->gameObject()), t->localRotation(), t->localPosition()});
  }
}

Animator::Param* Animator::FindParam(std::string_view name, bool logIfMissing) {
  auto it = params_.find(name);
  if (it != params_.end()) return &it->second;
  if (logIfMissing) LogOnce("Animator: " + gameObject().name + " has no parameter " + std::string(name));
  return nullptr;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
  auto it = params_.find(name);
  return it == params_.end() ? nullptr : &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, true)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->value != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = FindParam(name, true)) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  return p ? p->value : 0.0f;
}
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::Play(std::string_view state) { CrossFade(state, 0.0f); }

void Animator::CrossFade(std::string_view state, float seconds) {
  const AnimatorController::State* s = controller_->FindState(state);
  if (!s) {
    LogOnce("Animator: " + gameObject().name + " has no state " + std::string(state));
    return;
  }
  // Entering the state already playing starts it again from zero. The pose is applied at once,
  // without waiting for the next late update.
  Enter(s, seconds);
  ApplyPose();
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return current_.state ? current_.state->name : none;
}

// The share of the current state in the pose: 0.1 seconds into a 0.25 second blend gives 0.4, and
// without a blend it is 1.
float Animator::blendWeight() const {
  if (!fading_.state || blend_ <= 0.0f) return 1.0f;
  return std::clamp(blendElapsed_ / blend_, 0.0f, 1.0f);
}

// The outgoing state keeps its time and goes on playing while it fades. Only one can fade, so a
// blend begun during another replaces the older fading state.
void Animator::Enter(const AnimatorController::State* state, float blend) {
  if (blend > 0.0f && current_.state) {
    fading_ = current_;
    blend_ = blend;
    blendElapsed_ = 0.0f;
  } else {
    fading_ = {};
  }
  // The fresh flag lets events at time zero fire on the first step.
  current_ = Playing{state, 0.0f, true};
}

// Every condition must hold. With no conditions a transition holds at once, or at the clip's end
// if it is an exit one.
bool Animator::Holds(const Link& link, bool ended) const {
  const AnimatorController::Transition& t = *link.transition;
  if (t.exit && !ended) return false;
  for (size_t i = 0; i < t.conditions.size(); ++i) {
    const auto& c = t.conditions[i];
    const Param* p = link.params[i];
    if (!p) return false;
    using Mode = AnimatorController::Condition::Mode;
    switch (c.mode) {
      case Mode::IsTrue:
      case Mode::Trigger:
        if (p->value == 0.0f) return false;
        break;
      case Mode::IsFalse:
        if (p->value != 0.0f) return false;
        break;
      case Mode::Greater:
        // Written as a negated comparison, so a NaN value fails the condition.
        if (!(p->value > c.threshold)) return false;
        break;
      case Mode::Less:
        if (!(p->value < c.threshold)) return false;
        break;
    }
  }
  return true;
}

// Fires events later than the start and up to the end of the step, so one that falls exactly
// between two steps fires once.
void Animator::FireEvents(const Playing& p, float from, float to) {
  const AnimationClip* clip = p.state->clip.get();
  if (!clip || clip->events.empty()) return;
  const float len = clip->length;
  int firstCycle = 0, lastCycle = 0;
  if (clip->loop) {
    firstCycle = static_cast<int>(std::floor(from / len));
    // With a one-second clip and a step from 0.9 to 10, cycles 0 to 4 are looked at: an event at
    // 0.5 fires at 1.5, 2.5, 3.5 and 4.5, and later ones are dropped.
    lastCycle = std::min(static_cast<int>(std::floor(to / len)), firstCycle + kMaxCyclesPerStep);
  } else {
    to = std::min(to, len);
  }
  // Copies first: a handler may change the state.
  std::vector<std::string> due;
  for (int k = firstCycle; k <= lastCycle; ++k)
    for (const auto& e : clip->events) {
      const float at = static_cast<float>(k) * len + e.time;
      if ((at > from || (p.fresh && at == from)) && at <= to) due.push_back(e.name);
    }
  for (const std::string& name : due) onEvent.Invoke(name);
}

void Animator::Advance(float seconds) {
  // With no time passing, the pose is still written but no event fires and no transition is taken.
  if (!current_.state || seconds <= 0.0f) {
    ApplyPose();
    return;
  }
  const float dt = seconds * std::max(speed, 0.0f);
  const AnimatorController::State* state = current_.state;
  const float from = current_.time;
  const float to = from + dt * state->speed;
  // Stored before the handlers run, so a state change made by a handler isn't overwritten
  // afterwards.
  current_.time = to;
  const bool fresh = current_.fresh;
  current_.fresh = false;
  if (fading_.state) {
    fading_.time += dt * fading_.state->speed;
    // The blend follows the animator's speed but not the speed of either state.
    blendElapsed_ += dt;
    if (blendElapsed_ >= blend_) fading_ = {};
  }
  {
    Playing p{state, from, fresh};
    FireEvents(p, from, to);
  }
  // A handler may have moved us elsewhere already.
  if (current_.state == state) {
    const AnimationClip* clip = state->clip.get();
    bool ended = !clip;
    // A looping clip counts as ended only in a step that crosses a multiple of its length, such as
    // 0.9 to 1.1. A one-shot stays ended once it reaches its length, and a state without a clip is
    // always ended.
    if (clip) ended = clip->loop ? std::floor(to / clip->length) > std::floor(from / clip->length) : to >= clip->length;
    for (const Link& link : links_) {
      if (!link.fromAny && link.from != state) continue;
      // Without this, a wildcard transition whose condition stays true would restart its own
      // target on every step.
      if (link.to == state) continue;
      if (!Holds(link, ended)) continue;
      const AnimatorController::Transition& t = *link.transition;
      // Only the transition taken uses up its triggers. Those of transitions that didn't hold stay
      // set for a later step.
      for (size_t i = 0; i < t.conditions.size(); ++i)
        if (t.conditions[i].mode == AnimatorController::Condition::Mode::Trigger) link.params[i]->value = 0.0f;
      Enter(link.to, t.blend);
      // One transition per step, the first in the controller's order.
      break;
    }
  }
  ApplyPose();
}

// Being drawn in the previous frame is enough. A headless engine counts as not seeing anything, so
// culled animators there skip their pose writes.
bool Animator::IsSeen() const {
  const Engine& e = engine();
  if (e.headless()) return false;
  return SeenSince(gameObject(), e.time().frameCount - 1);
}

// Culling skips only the bone writes; clocks, events and transitions carry on. The flag records
// that the bones are behind.
void Animator::ApplyPose() {
  if (cullingMode == AnimatorCullingMode::CullUpdateTransforms && !IsSeen()) {
    poseCulled_ = true;
    return;
  }
  WritePose();
}

void Animator::OnDisable() {
  // Whatever takes the bones over from here (a ragdoll) starts from the pose they should show.
  if (poseCulled_ && !gameObject().destroying()) WritePose();
}

void Animator::WritePose() {
  poseCulled_ = false;
  if (!current_.state) return;
  const float w = blendWeight();
  auto pose = [](const Playing& p, Bone& b, int slot, Quat& rot, Vec3& pos) {
    rot = b.restRotation;
    pos = b.restPosition;
    const AnimationClip* clip = p.state ? p.state->clip.get() : nullptr;
    if (!clip) return;
    // Looks the bone up by name only when the slot's clip changes. Slot 0 serves the current state
    // and slot 1 the fading one, so a blend doesn't make them evict each other.
    if (b.curvesOf[slot] != clip) {
      auto it = clip->bones.find(b.name);
      b.curvesOf[slot] = clip;
      b.curves[slot] = it == clip->bones.end() ? nullptr : &it->second;
    }
    const AnimationClip::BoneCurves* curves = b.curves[slot];
    // A bone this clip doesn't move goes to its rest pose, so nothing is left over from the
    // previous state.
    if (!curves) return;
    const float t = ClipTime(*clip, p.time);
    if (!curves->rotation.empty()) rot = SampleRotation(curves->rotation, t);
    if (!curves->position.empty()) pos = b.restPosition + Sample(curves->position, t);
  };
  for (Bone& b : bones_) {
    GameObject* bone = b.object.get();
    if (!bone) continue;
    Quat rot;
    Vec3 pos;
    pose(current_, b, 0, rot, pos);
    // The fading state is sampled only while it still contributes to the result.
    if (fading_.state && w < 1.0f) {
      Quat fromRot;
      Vec3 fromPos;
      pose(fading_, b, 1, fromRot, fromPos);
      rot = glm::slerp(fromRot, rot, w);
      pos = glm::mix(fromPos, pos, w);
    }
    bone->transform().SetLocalPositionAndRotation(pos, rot);
  }
}

void Animator::LateUpdate() { Advance(engine().time().deltaTime); }

}  // namespace ks
