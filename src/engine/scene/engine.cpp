/*
 * Runs one game from construction to shutdown: it makes, finds and destroys objects, lists the
 * woken components and drives the frame. Lifecycle::Wake registers each component in waking order
 * and in one list per frame hook; Step walks those lists, and CompactBehaviours closes their gaps
 * at the end of the frame. Objects built inside a construction scope wait in constructed_ until it
 * closes, and Destroy only queues until RunDestroys. Hooks called from the loops may add or remove
 * things, so the loops go by index and look at each entry afresh.
 */
#include "engine/scene/engine.h"

#include <algorithm>

#include "engine/core/run_static.h"
#include "engine/scene/lifecycle.h"

namespace ks {

Engine::Engine(Options options) : options_(options), random_(options.seed) {
  // A new engine is a new run: every class-wide "for the run" field starts over.
  ResetRunStatics();
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  Shutdown();
  // Scenes go while the tag index and the services still stand: the GameObject destructor takes
  // its tag out of that index.
  scenes_.reset();
  routines_.StopAll();
  // Services go newest first: later ones may lean on earlier ones.
  while (!services_.empty()) services_.pop_back();
}

// Objects

Scene& Engine::creationScene() {
  if (Scene* s = scenes_->building_ ? scenes_->building_ : scenes_->active_) return *s;
  return scenes_->OpenUntitled();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  Scene& scene = parent ? parent->scene() : creationScene();
  auto owned = std::make_unique<GameObject>(*this, scene, std::move(name));
  GameObject& object = *owned;
  object.parent_ = parent;
  object.activeInHierarchy_ = parent ? parent->activeInHierarchy() : scene.isLoaded();
  object.siblingOrder_ = NextSiblingOrder();
  (parent ? parent->children_ : scene.roots_).push_back(std::move(owned));
  if (constructing()) NoteConstructed(object);
  return object;
}

GameObject& Engine::Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
  // Awake calls wait for this scope to close, which is after the position is set and the
  // template's build has run. Inside an outer scope they wait for that one instead.
  ConstructionScope scope(*this);
  GameObject& root = CreateObject(t.name, parent);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  if (t.build) t.build(root);
  return root;
}

void Engine::NoteConstructed(GameObject& object) {
  if (constructed_.empty() || constructed_.back().get() != &object) constructed_.emplace_back(&object);
}

void Engine::EndConstruction() {
  if (--constructionDepth_ > 0) return;
  // The list is moved out first because an Awake may instantiate more: the depth is 0 again, so
  // that inner scope fills and wakes a list of its own.
  auto made = std::move(constructed_);
  constructed_.clear();
  for (auto& ref : made) {
    GameObject* o = ref.get();
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) Lifecycle::Wake(*o->components_[i]);
  }
}

void Engine::Destroy(GameObject& object, float delay) {
  // A negative delay counts as zero. Asked for at game time 2.0 with delay 0.5, the object goes at
  // the end of the first frame whose time reaches 2.5.
  destroys_.push_back({Ref<GameObject>(&object), nullptr, time_.time + std::max(0.0f, delay)});
}

void Engine::Destroy(Component& component, float delay) {
  destroys_.push_back({nullptr, Ref<Component>(&component), time_.time + std::max(0.0f, delay)});
}

void Engine::DestroyNow(GameObject& object) {
  Lifecycle::TearDown(object);
  auto& list = object.siblings();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
  if (it == list.end()) return;
  // Taken out of the list before it is freed, so code run by the destructors does not meet it
  // among its siblings.
  auto owned = std::move(*it);
  list.erase(it);
  owned.reset();
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  Scene& persistent = scenes_->persistentScene();
  if (root->scene_ == &persistent) return;
  auto& list = root->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == root; });
  if (it == list.end()) return;
  auto owned = std::move(*it);
  list.erase(it);
  std::function<void(GameObject&)> move = [&](GameObject& o) {
    o.scene_ = &persistent;
    for (auto& c : o.children_) move(*c);
  };
  move(*owned);
  // The object lands last in its new list, so it needs a new highest number to keep siblingOrder
  // rising.
  owned->siblingOrder_ = NextSiblingOrder();
  persistent.roots_.push_back(std::move(owned));
  tags_.OrderChanged();
}

// Finding

namespace {

// Depth first in scene order; `visit` returns false to stop the walk.
template <class F>
bool Walk(GameObject& o, bool includeInactive, F& visit) {
  // Everything below a hidden object is hidden too, so the whole branch is skipped; true lets the
  // walk go on with the next sibling.
  if (!includeInactive && !o.activeInHierarchy()) return true;
  if (!visit(o)) return false;
  const auto& children = o.children();
  for (size_t i = 0; i < children.size(); ++i)
    if (!Walk(*children[i], includeInactive, visit)) return false;
  return true;
}

}  // namespace

template <class F>
void Engine::WalkObjects(bool includeInactive, F&& visit) const {
  for (Scene* s : scenes_->AllScenes())
    for (size_t i = 0; i < s->roots_.size(); ++i)
      if (!Walk(*s->roots_[i], includeInactive, visit)) return;
}

void Engine::VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) const {
  WalkObjects(includeInactive, visit);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  if (tag != ObjectTag::kUntagged) {
    std::vector<GameObject*> first;
    tags_.Collect(tag, first, true);
    return first.empty() ? nullptr : first.front();
  }
  GameObject* found = nullptr;
  WalkObjects(false, [&](GameObject& o) {
    if (o.tag == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (tag != ObjectTag::kUntagged) {
    tags_.Collect(tag, out);
    return out;
  }
  WalkObjects(false, [&](GameObject& o) {
    if (o.tag == tag) out.push_back(&o);
    return true;
  });
  return out;
}

GameObject* Engine::Find(std::string_view name) const {
  GameObject* found = nullptr;
  WalkObjects(false, [&](GameObject& o) {
    if (o.name == name) found = &o;
    return found == nullptr;
  });
  return found;
}

// Component bookkeeping

void Engine::Register(Component& c) {
  c.slot_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(&c);
  for (int h = 0; h < 3; ++h) {
    // Bits 0, 1 and 2 stand for FixedUpdate, Update and LateUpdate, the same numbers Step passes
    // to ForEachBehaviour. With hooks_ 5 (binary 101) the component joins lists 0 and 2.
    if (!(c.hooks_ & (1u << h))) continue;
    c.hookSlots_[h] = static_cast<int>(hookLists_[h].size());
    hookLists_[h].push_back(&c);
  }
  ++liveComponents_;
}

void Engine::Unregister(Component& c) {
  if (c.slot_ < 0) return;
  // Slots are nulled, not erased, so the indexes kept by other components stay right until
  // CompactBehaviours renumbers them.
  behaviours_[static_cast<size_t>(c.slot_)] = nullptr;
  c.slot_ = -1;
  for (int h = 0; h < 3; ++h) {
    if (c.hookSlots_[h] < 0) continue;
    hookLists_[h][static_cast<size_t>(c.hookSlots_[h])] = nullptr;
    c.hookSlots_[h] = -1;
  }
  --liveComponents_;
  behavioursDirty_ = true;
}

void Engine::QueueStart(Component& c) { pendingStarts_.emplace_back(&c); }

void Engine::RunPendingStarts() {
  // The size is read again each round, so a component queued by a Start gets its own in this same
  // pass. One that is hidden now is dropped; Enable queues it again later because started_ is
  // still false.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].get();
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStarts_.clear();
}

template <class F>
void Engine::ForEachBehaviour(int hook, F&& f) {
  // Components woken during the pass wait for the next frame.
  std::vector<Component*>& list = hookLists_[hook];
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    // Checked at the moment of the call, because an earlier component in the pass may have hidden,
    // disabled or destroyed this one.
    if (c && c->started_ && c->enabled_ && !c->destroyed_ && c->owner_->activeInHierarchy_) f(*c);
  }
}

void Engine::CompactBehaviours() {
  if (!behavioursDirty_) return;
  std::erase(behaviours_, nullptr);
  // Order is kept and only the numbers change: with A, null, C the slot of C goes from 2 to 1.
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = static_cast<int>(i);
  for (int h = 0; h < 3; ++h) {
    std::erase(hookLists_[h], nullptr);
    for (size_t i = 0; i < hookLists_[h].size(); ++i) hookLists_[h][i]->hookSlots_[h] = static_cast<int>(i);
  }
  behavioursDirty_ = false;
}

void Engine::NotifySceneChanged() {
  for (auto& s : services_) s->SceneChanged();
}

// The frame

void Engine::Step(double realSeconds) {
  if (shutDown_) return;
  ++time_.frameCount;
  log_.SetFrame(time_.frameCount);
  time_.unscaledDeltaTime = static_cast<float>(realSeconds);
  time_.unscaledTime += realSeconds;
  // The cap applies before the scale, so with timeScale 2 a long frame can still bring twice
  // kMaximumDeltaTime. A negative scale counts as 0.
  const float frameGameSeconds =
      std::min(static_cast<float>(realSeconds), Time::kMaximumDeltaTime) * std::max(0.0f, time_.timeScale);

  for (auto& s : services_) s->BeginFrame();
  scenes_->Advance();
  RunPendingStarts();

  fixedAccumulator_ += frameGameSeconds;
  int steps = 0;
  // With a step of 0.02 and nothing saved up, a frame of 0.05 runs two steps and carries about
  // 0.01 into the next frame.
  while (fixedAccumulator_ >= time_.fixedDeltaTime && steps < Time::kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    ++steps;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    ForEachBehaviour(0, [](Component& c) { c.FixedUpdate(); });
    for (auto& s : services_) s->FixedStep(time_.fixedDeltaTime);
    routines_.AfterFixedStep();
    time_.inFixedStep = false;
  }
  // After a full set of steps at most one step's worth is carried over; otherwise one slow frame
  // would make the following ones run extra steps to catch up.
  if (steps == Time::kMaxFixedStepsPerFrame)
    fixedAccumulator_ = std::min<double>(fixedAccumulator_, time_.fixedDeltaTime);

  time_.deltaTime = frameGameSeconds;
  time_.time += frameGameSeconds;
  RunPendingStarts();
  for (auto& s : services_) s->Update(frameGameSeconds);
  ForEachBehaviour(1, [](Component& c) { c.Update(); });
  invokes_.RunDue();
  routines_.AfterUpdate();
  ForEachBehaviour(2, [](Component& c) { c.LateUpdate(); });
  for (auto& s : services_) s->Render();
  routines_.AfterRender();
  RunDestroys();
  CompactBehaviours();
  for (auto& s : services_) s->EndFrame();
}

void Engine::RunFrames(int count, double frameSeconds) {
  for (int i = 0; i < count && !quitRequested_; ++i) Step(frameSeconds);
}

void Engine::RunDestroys() {
  // Destroys requested by OnDestroy hooks in this pass are handled in the same pass.
  for (size_t i = 0; i < destroys_.size(); ++i) {
    if (destroys_[i].due > time_.time) continue;
    // Hooks run below may call Destroy and make destroys_ grow, so the entry is moved out and its
    // slot only marked; erasing waits until the loop is over.
    PendingDestroy d = std::move(destroys_[i]);
    destroys_[i].due = -1.0;  // marks the slot done
    destroys_[i].object.Reset();
    destroys_[i].component.Reset();
    if (GameObject* o = d.object.get()) {
      DestroyNow(*o);
    } else if (Component* c = d.component.get()) {
      Lifecycle::TearDown(*c);
      auto& list = c->gameObject().components_;
      auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
      if (it != list.end()) list.erase(it);
    }
  }
  std::erase_if(destroys_, [](const PendingDestroy& d) { return d.due < 0.0 || (!d.object && !d.component); });
}

void Engine::Shutdown() {
  if (shutDown_) return;
  // Set before the hooks run, so one that calls Shutdown or Step gets an immediate return.
  shutDown_ = true;
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Component* c = behaviours_[i]; c && !c->destroyed()) c->OnApplicationQuit();
  scenes_->CloseAll();
  CompactBehaviours();
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->Shutdown();
}

}  // namespace ks
