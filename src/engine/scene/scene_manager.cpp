#include "engine/scene/scene_manager.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/scene/lifecycle.h"

namespace ks {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  // The highest possible value, so the opened_ counter can't place an open scene after this one.
  persistent_->walkOrder_ = UINT64_MAX;
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

int SceneManager::Register(std::string name, SceneBuilder build) {
  registered_.push_back({std::move(name), std::move(build)});
  return static_cast<int>(registered_.size()) - 1;
}

// If two scenes share a name, the first registered wins and the other can be loaded only by its
// index.
int SceneManager::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < registered_.size(); ++i)
    if (registered_[i].name == name) return static_cast<int>(i);
  return -1;
}

// The result refers into registered_, so it must not be kept across a later Register, which may
// move the entries. An index out of range gives a static empty string, so the reference is still
// valid.
const std::string& SceneManager::NameOf(int buildIndex) const {
  static const std::string kNone;
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return kNone;
  return registered_[static_cast<size_t>(buildIndex)].name;
}

void SceneManager::Enqueue(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
  pending_.push_back({buildIndex, {}, mode, std::move(op)});
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  const int index = IndexOf(name);
  if (index < 0) {
    engine_.log().Error("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build settings");
    return;
  }
  Enqueue(index, mode, nullptr);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    engine_.log().Error("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it has not been added to the build settings");
    return;
  }
  Enqueue(buildIndex, mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  const int index = IndexOf(name);
  if (index < 0) {
    LoadScene(name, mode);  // logs
    return nullptr;
  }
  return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    LoadScene(buildIndex, mode);  // logs
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  Enqueue(buildIndex, mode, op);
  return op;
}

// The name is looked up when the entry's turn comes, so an unload queued behind a load of the same
// scene finds it. If no open scene has the name, nothing is unloaded but the operation still
// completes.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  pending_.push_back({-1, std::string(name), LoadSceneMode::Additive, op});
  return op;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
  for (const auto& s : open_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene& SceneManager::OpenUntitled() {
  open_.push_back(std::make_unique<Scene>("", -1));
  Scene& s = *open_.back();
  s.walkOrder_ = ++opened_;
  s.loaded_ = true;
  if (!active_) active_ = &s;
  return s;
}

void SceneManager::Advance() {
  while (!pending_.empty()) {
    Pending& front = pending_.front();
    // Tested again on each Advance, so once the flag is set the load goes through on the next
    // call. A load without an operation can't be held itself, but it does wait behind one that is.
    if (front.buildIndex >= 0 && front.op && !front.op->allowSceneActivation) {
      // Loaded as far as it goes; a held activation also holds every load queued after it.
      front.op->progress = 0.9f;
      break;
    }
    // Taken off the queue before it runs, since builders and event handlers may queue more scenes.
    // Those are handled by this same loop, not left for the next frame.
    Pending p = std::move(front);
    pending_.pop_front();
    if (p.buildIndex < 0) {
      if (Scene* s = GetSceneByName(p.unloadName)) Unload(*s);
      engine_.NotifySceneChanged();
    } else {
      Activate(p.buildIndex, p.mode);
    }
    // Completed last, so the callback finds the scene already built and the scene events already
    // raised.
    if (p.op) p.op->Complete();
  }
}

void SceneManager::Activate(int buildIndex, LoadSceneMode mode) {
  if (mode == LoadSceneMode::Single) {
    DisableOpenScenes();
    while (!open_.empty()) Unload(*open_.front());
  }
  const Registered& reg = registered_[static_cast<size_t>(buildIndex)];
  open_.push_back(std::make_unique<Scene>(reg.name, buildIndex));
  // This reference stays good if open_ grows, because the vector holds pointers to the scenes.
  Scene& scene = *open_.back();
  scene.walkOrder_ = ++opened_;
  scene.loaded_ = true;
  if (mode == LoadSceneMode::Single || !active_) active_ = &scene;
  {
    Engine::ConstructionScope scope(engine_);
    building_ = &scene;
    if (reg.build) reg.build(scene);
    building_ = nullptr;
  }
  // Raised after the construction scope has closed and building_ is cleared, so handlers run
  // outside the build.
  sceneLoaded.Invoke(scene, mode);
  engine_.NotifySceneChanged();
}

void SceneManager::Unload(Scene& scene) {
  // Objects go in the order they were made, each with its whole tree.
  while (!scene.roots_.empty()) {
    GameObject& root = *scene.roots_.front();
    // The loop relies on this call taking the root out of roots_; otherwise it would not end.
    engine_.DestroyNow(root);
  }
  scene.loaded_ = false;
  // Handlers still find the scene in open_, and perhaps as the active one, but with isLoaded()
  // already false.
  sceneUnloaded.Invoke(scene);
  // Searched for only after the event, as a handler may have changed open_ and a position found
  // earlier could be stale.
  auto it = std::find_if(open_.begin(), open_.end(), [&](const auto& p) { return p.get() == &scene; });
  if (active_ == &scene) active_ = nullptr;
  // Keeps the Scene alive until this method returns, after open_ and active_ have stopped pointing
  // to it.
  std::unique_ptr<Scene> owned;
  if (it != open_.end()) {
    owned = std::move(*it);
    open_.erase(it);
  }
  // The oldest open scene takes over: with A, B and C open and B active, unloading B makes A
  // active.
  if (!active_ && !open_.empty()) active_ = open_.front().get();
}

void SceneManager::DisableOpenScenes() {
  for (const auto& scene : open_)
    for (const auto& root : scene->roots_) Lifecycle::DisableForTearDown(*root);
}

// Scenes join open_ in rising walk order, so this list agrees with the order WalkOrderBefore
// gives.
std::vector<Scene*> SceneManager::AllScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : open_) out.push_back(s.get());
  out.push_back(persistent_.get());
  return out;
}

void SceneManager::CloseAll() {
  // Queued operations are dropped without being completed.
  pending_.clear();
  DisableOpenScenes();
  // Persistent objects are disabled along with the rest but destroyed last, so they still exist
  // while the open scenes are taken apart.
  for (const auto& root : persistent_->roots_) Lifecycle::DisableForTearDown(*root);
  while (!open_.empty()) Unload(*open_.front());
  while (!persistent_->roots_.empty()) engine_.DestroyNow(*persistent_->roots_.front());
}

}  // namespace ks
