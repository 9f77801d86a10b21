/*
 * Keeps the tree of objects consistent while they gain components, are shown or hidden, or move.
 * An object in the tree sits in one owning list, its parent's children or its scene's roots, and
 * siblings() picks that list from parent_. Showing, hiding and reparenting go in two steps:
 * Lifecycle::RefreshActive first corrects the active flags of the whole subtree and collects what
 * changed, then the hooks run on those objects.
 */
#include "engine/scene/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/engine.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene.h"

namespace ks {

GameObject::GameObject(Engine& engine, Scene& scene, std::string n)
    : name(std::move(n)), engine_(engine), scene_(&scene) {}

GameObject::~GameObject() {
  // Children go first, so every component sees its parent still in place.
  children_.clear();
  // Left to the language, components_ would be destroyed before children_, being declared after
  // it.
  components_.clear();
  engine_.tags().Remove(tag);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_ && !engine_.constructing()) Lifecycle::Wake(c);
  if (engine_.constructing()) engine_.NoteConstructed(*this);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  std::vector<GameObject*> changed;
  // Under a hidden parent no flag changes, so the list stays empty and no hook runs.
  Lifecycle::RefreshActive(*this, changed);
  if (active) {
    Lifecycle::Activated(changed);
  } else {
    Lifecycle::Deactivated(changed);
  }
}

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() const {
  return parent_ ? parent_->children_ : scene_->roots_;
}

int GameObject::SiblingIndex() const {
  const auto& list = siblings();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::MoveToSiblingIndex(int index) {
  auto& list = siblings();
  const int from = SiblingIndex();
  if (from < 0) return;
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  // Counted after the removal: in A B C D, moving A to 2 gives B C A D. A negative or too large
  // index means the end.
  const int to = index < 0 || index > static_cast<int>(list.size()) ? static_cast<int>(list.size()) : index;
  list.insert(list.begin() + to, std::move(self));
  for (auto& o : list) o->siblingOrder_ = engine_.NextSiblingOrder();
  engine_.tags().OrderChanged();
}

namespace {
void SetSceneOfTree(GameObject& root, Scene& scene, void (*assign)(GameObject&, Scene&)) {
  assign(root, scene);
  for (const auto& child : root.children()) SetSceneOfTree(*child, scene, assign);
}
}  // namespace

void GameObject::Reparent(GameObject* newParent) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) throw std::logic_error("an object cannot become its own descendant");
  // Fetched while parent_ is still the old one; after the change siblings() names the new list.
  auto& from = siblings();
  const int index = SiblingIndex();
  auto self = std::move(from[static_cast<size_t>(index)]);
  from.erase(from.begin() + index);
  parent_ = newParent;
  Scene& target = newParent ? *newParent->scene_ : *scene_;
  if (&target != scene_) SetSceneOfTree(*this, target, [](GameObject& o, Scene& s) { o.scene_ = &s; });
  siblingOrder_ = engine_.NextSiblingOrder();
  siblings().push_back(std::move(self));
  engine_.tags().OrderChanged();
  transform_.Changed();  // the same local values now sit under another parent
  std::vector<GameObject*> changed;
  Lifecycle::RefreshActive(*this, changed);
  // Flags below can only change the way the moved root's did, so one call covers all of them.
  if (activeInHierarchy_) {
    Lifecycle::Activated(changed);
  } else {
    Lifecycle::Deactivated(changed);
  }
}

}  // namespace ks
