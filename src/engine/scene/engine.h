#pragma once
// The engine: the runtime every game object lives in. One Engine is one run of the game; tests
// make as many as they like, one after another.
//
// The order of a frame (Step), written down once, here:
//   1. time advances: frameCount + 1, deltaTime = min(real, 1/3 s) × timeScale
//   2. services BeginFrame (input is polled)
//   3. scene loads advance (replacing or added; held async loads report 0.9)
//   4. pending Start calls (components enabled since the last frame)
//   5. fixed steps, as many 0.02 s steps as the scaled time allows (at most 8 a frame, the rest
//      is dropped): FixedUpdate on every component, then services FixedStep (the physics step,
//      trigger and collision calls), then routines waiting for the next fixed step
//   6. pending Start calls again (components made during the fixed steps)
//   7. services Update (the crowd moves), then Update on every active, enabled, started component
//   8. delayed calls that are due (Invoke), then routines that are due (game/real time, next
//      frame, conditions, async operations)
//   9. LateUpdate
//  10. services Render
//  11. routines waiting for the end of the frame
//  12. deferred destroys that are due
//  13. services EndFrame (preferences commit while dirty, ...)
// With timeScale 0 no fixed step runs and no game-time wait or delayed call comes due.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/invoke_scheduler.h"
#include "engine/scene/routine_scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/service.h"
#include "engine/scene/tag_index.h"
#include "engine/scene/template.h"

namespace ks {

class Engine {
 public:
  struct Options {
    uint64_t seed = 1;
    bool headless = true;
  };
  explicit Engine(Options options);
  Engine() : Engine(Options{}) {}
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Time, randomness, the debug log
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Log& log() { return log_; }
  bool headless() const { return options_.headless; }

  // Objects
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject& Instantiate(const Template& t, Vec3 position = Vec3(0.0f), Quat rotation = Quat(1, 0, 0, 0),
                          GameObject* parent = nullptr);
  // Deferred to the end of the frame, or to `delay` game seconds later.
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component, float delay = 0.0f);
  // Moves the object's root to the persistent scene, so it survives scene changes.
  void DontDestroyOnLoad(GameObject& object);

  // Finding (active objects unless told otherwise). By tag: in scene order, as a walk of every
  // object would find them, from the engine's index of tags.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  TagIndex& tags() const { return tags_; }
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjects(includeInactive, [&](GameObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitObjects(includeInactive, [&](GameObject& o) {
      for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Visits objects in scene order, depth first; the visitor returns false to stop.
  void VisitObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) const;

  // Objects made while a construction scope is open wake together when the outermost one
  // closes, so every Awake of a tree sees the whole tree.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Engine& e) : engine_(e) { ++engine_.constructionDepth_; }
    ~ConstructionScope() { engine_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Engine& engine_;
  };

  // Scenes
  SceneManager& scenes() { return *scenes_; }

  // Services, reached by their type
  template <class S>
  S& Install(std::unique_ptr<S> service) {
    S& ref = *service;
    serviceIndex_[std::type_index(typeid(S))] = service.get();
    services_.push_back(std::move(service));
    return ref;
  }
  // Every installed service, in install order.
  const std::vector<std::unique_ptr<Service>>& services() const { return services_; }
  template <class S>
  S* Get() const {
    auto it = serviceIndex_.find(std::type_index(typeid(S)));
    return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }

  // The frame loop
  void Step(double realSeconds);
  void RunFrames(int count, double frameSeconds = 1.0 / 60.0);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // OnApplicationQuit on everything, then hides and destroys every scene's objects in order,
  // then shuts the services down. Runs once; the destructor calls it too.
  void Shutdown();
  bool isShutDown() const { return shutDown_; }

  // For the scene layer
  RoutineScheduler& routines() { return routines_; }
  InvokeScheduler& invokes() { return invokes_; }
  bool constructing() const { return constructionDepth_ > 0; }
  Scene& creationScene();
  void NoteConstructed(GameObject& object);
  void Register(Component& c);
  void Unregister(Component& c);
  void QueueStart(Component& c);
  void NotifySceneChanged();
  void DestroyNow(GameObject& object);
  int componentCount() const { return liveComponents_; }
  uint64_t NextSiblingOrder() { return ++siblingOrder_; }

 private:
  friend class SceneManager;
  void EndConstruction();
  void RunPendingStarts();
  void RunDestroys();
  void CompactBehaviours();
  template <class F>
  void ForEachBehaviour(int hook, F&& f);
  template <class F>
  void WalkObjects(bool includeInactive, F&& visit) const;

  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due;
  };

  Options options_;
  Time time_;
  Random random_;
  Log log_;
  RoutineScheduler routines_{time_};
  InvokeScheduler invokes_{time_};
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> serviceIndex_;
  mutable TagIndex tags_;  // before the scenes: objects leave it as they go
  uint64_t siblingOrder_ = 0;
  std::unique_ptr<SceneManager> scenes_;

  std::vector<Component*> behaviours_;  // every woken component, in waking order
  // The woken components that have their own FixedUpdate / Update / LateUpdate, in waking order.
  std::vector<Component*> hookLists_[3];
  int liveComponents_ = 0;
  bool behavioursDirty_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<PendingDestroy> destroys_;
  std::vector<Ref<GameObject>> constructed_;
  int constructionDepth_ = 0;
  double fixedAccumulator_ = 0.0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
};

}  // namespace ks
