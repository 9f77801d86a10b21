#pragma once
// A scene object: name, tag, layer, active flag, a transform, components and children.
// Objects are owned by their scene (roots) or their parent (children); code keeps Ref<GameObject>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/object_tag.h"
#include "engine/scene/transform.h"

namespace ks {

class Engine;
class Scene;

class GameObject : public Trackable {
 public:
  GameObject(Engine& engine, Scene& scene, std::string name);
  ~GameObject() override;

  std::string name;
  ObjectTag tag{*this};  // assigned like a string; "Untagged" unless set
  int layer = 0;

  Engine& engine() const { return engine_; }
  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Shown / hidden. Hiding calls OnDisable on every enabled component below and stops their
  // routines; showing wakes components that never woke and calls OnEnable.
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  bool CompareTag(std::string_view t) const { return tag == t; }
  // Destroy has been requested (it happens at the end of the frame).
  bool destroying() const { return destroying_; }
  // The last frame a renderer drew something of this object (-1: never). Animators that may
  // leave unseen models alone read it.
  int64_t drawnFrame() const { return drawnFrame_; }
  void MarkDrawn(int64_t frame) { drawnFrame_ = frame; }
  // Rises along each list of siblings (roots of a scene, children of an object): its place in
  // the list without a search.
  uint64_t siblingOrder() const { return siblingOrder_; }

  // Components
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    static constexpr unsigned char hooks = Component::HooksOf<T>();
    static_cast<Component&>(ref).hooks_ = hooks;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Hierarchy (Transform offers the usual view of it)
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Lifecycle;

  void Attach(std::unique_ptr<Component> component);
  void Reparent(GameObject* newParent);
  int SiblingIndex() const;
  void MoveToSiblingIndex(int index);
  std::vector<std::unique_ptr<GameObject>>& siblings() const;

  Engine& engine_;
  Scene* scene_;
  Transform transform_{*this};
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  int64_t drawnFrame_ = -1;
  uint64_t siblingOrder_ = 0;
};

}  // namespace ks
