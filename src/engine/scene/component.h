#pragma once
// A behaviour on a scene object. The engine calls its hooks in this order and with these meanings:
//   Awake        created, the first time its object is active
//   OnEnable     shown or enabled            OnDisable   hidden, disabled or about to be destroyed
//   Start        before its first Update (only while enabled)
//   FixedUpdate  each physics step; OnTriggerEnter/Stay/Exit and OnCollisionEnter come from it
//   Update       each frame                  LateUpdate  after every Update of the frame
//   OnDestroy    when destroyed (only if it had woken)
//   OnApplicationQuit  once, when the game quits, before the scenes are torn down
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/ref.h"
#include "engine/scene/routine.h"

namespace ks {

class Engine;
class GameObject;
class Transform;
class Collider;
struct Collision;

// Identifies a member function for Invoke / CancelInvoke / IsInvoking.
using InvokeKey = std::array<unsigned char, 2 * sizeof(void*)>;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  // Hooks
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  // Awake has run (it runs once its object is first active outside a construction scope).
  bool awoken() const { return awoken_; }

  // Routines
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);

  // Delayed calls by member function, in game seconds. They keep going while the component is
  // disabled or its object hidden, and end when it is destroyed.
  template <class T>
  void Invoke(void (T::*method)(), float delay) {
    ScheduleInvoke(KeyOf(method), Bind(method), delay, -1.0f);
  }
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delay, float every) {
    ScheduleInvoke(KeyOf(method), Bind(method), delay, every);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokeKey(KeyOf(method));
  }
  void CancelInvoke();
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingKey(KeyOf(method));
  }
  bool IsInvoking() const;

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Engine;

  template <class M>
  static InvokeKey KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(InvokeKey));
    InvokeKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
  }
  template <class T>
  std::function<void()> Bind(void (T::*method)()) {
    T* self = static_cast<T*>(this);
    return [self, method] { (self->*method)(); };
  }
  void ScheduleInvoke(const InvokeKey& key, std::function<void()> call, float delay, float every);
  void CancelInvokeKey(const InvokeKey& key);
  bool IsInvokingKey(const InvokeKey& key) const;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnableCalled_ = false;  // between OnEnable and OnDisable
  bool started_ = false;
  bool destroyed_ = false;
  // Which of FixedUpdate, Update and LateUpdate this component's class has its own of (set by
  // AddComponent from the type); the engine calls only those, so the town's thousands of
  // colliders and meshes cost nothing per frame.
  unsigned char hooks_ = kAllHooks;
  int slot_ = -1;                    // place in the engine's list of woken components
  int hookSlots_[3] = {-1, -1, -1};  // places in the engine's per-hook lists

 public:
  static constexpr unsigned char kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4,
                                 kAllHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
  // The per-frame hooks T overrides. A hook it cannot be told about (private, overloaded)
  // counts as overridden.
  template <class T>
  static constexpr unsigned char HooksOf() {
    unsigned char hooks = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
      if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= kFixedUpdateHook;
    } else {
      hooks |= kFixedUpdateHook;
    }
    if constexpr (requires { &T::Update; }) {
      if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdateHook;
    } else {
      hooks |= kUpdateHook;
    }
    if constexpr (requires { &T::LateUpdate; }) {
      if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= kLateUpdateHook;
    } else {
      hooks |= kLateUpdateHook;
    }
    return hooks;
  }
};

}  // namespace ks
