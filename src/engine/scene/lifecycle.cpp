/*
 * Decides when components get Awake, OnEnable, OnDisable and OnDestroy, and keeps the flags that
 * pair OnEnable with OnDisable. Wake registers a component and then enables it if it is on and
 * visible; Enable queues Start, which the engine calls later. Activated and Deactivated take the
 * objects that RefreshActive collected, and TearDown ends a component for good but leaves freeing
 * it to the caller.
 */
#include "engine/scene/lifecycle.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

void Lifecycle::Wake(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  // Set before Awake runs, so a hook that leads back here does not wake the component twice.
  c.awoken_ = true;
  Engine& engine = c.gameObject().engine();
  engine.Register(c);
  c.Awake();
  if (c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) Enable(c);
}

void Lifecycle::Enable(Component& c) {
  if (c.onEnableCalled_ || !c.awoken_ || c.destroyed_) return;
  c.onEnableCalled_ = true;
  c.OnEnable();
  // A component switched off and on again before its Start is queued twice; started_ makes the
  // second entry do nothing.
  if (!c.started_) c.gameObject().engine().QueueStart(c);
}

void Lifecycle::Disable(Component& c) {
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  c.OnDisable();
}

void Lifecycle::Activated(const std::vector<GameObject*>& objects) {
  for (GameObject* o : objects) {
    if (!o->activeInHierarchy()) continue;  // hidden again by an earlier hook
    // Hooks may add components; walk by index.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.awoken_) {
        // Shown while something is being built: it wakes with what is built, when that ends.
        if (o->engine().constructing()) {
          o->engine().NoteConstructed(*o);
        } else {
          Wake(c);
        }
      } else if (c.enabled_) {
        Enable(c);
      }
    }
  }
}

void Lifecycle::Deactivated(const std::vector<GameObject*>& objects) {
  for (GameObject* o : objects) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      Disable(c);
      // Delayed calls are left alone here; TearDown is where they are cancelled.
      o->engine().routines().StopOwner(&c);
    }
  }
}

void Lifecycle::RefreshActive(GameObject& root, std::vector<GameObject*>& changed) {
  const bool parentActive = root.parent_ ? root.parent_->activeInHierarchy_ : root.scene_->isLoaded();
  const bool now = root.activeSelf_ && parentActive;
  if (now != root.activeInHierarchy_) {
    // Set before the children are visited, as each of them reads it from its parent.
    root.activeInHierarchy_ = now;
    changed.push_back(&root);
  }
  for (auto& child : root.children_) RefreshActive(*child, changed);
}

namespace {
void CollectTree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (const auto& child : root.children()) CollectTree(*child, out);
}
}  // namespace

void Lifecycle::DisableForTearDown(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  // All flags go up before the first OnDisable, so each hook sees the whole tree as going.
  for (GameObject* o : tree) o->destroying_ = true;
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) Disable(*o->components_[i]);
}

void Lifecycle::TearDown(GameObject& root) {
  DisableForTearDown(root);
  // Collected again, because the OnDisable hooks just run may have changed the tree.
  std::vector<GameObject*> tree;
  CollectTree(root, tree);
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) TearDown(*o->components_[i]);
}

void Lifecycle::TearDown(Component& c) {
  if (c.destroyed_) return;
  Disable(c);
  Engine& engine = c.gameObject().engine();
  engine.routines().StopOwner(&c);
  engine.invokes().CancelOwner(&c);
  if (c.awoken_) c.OnDestroy();
  c.destroyed_ = true;
  // OnDestroy may have started routines or calls; they end with it.
  engine.routines().StopOwner(&c);
  engine.invokes().CancelOwner(&c);
  engine.Unregister(c);
}

}  // namespace ks
