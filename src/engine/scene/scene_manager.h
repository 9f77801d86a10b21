#pragma once
// Scenes registered by name and build index. Loads replace the open scenes or add to them, and
// happen at the start of a frame; an asynchronous load reports progress and can hold its
// activation back (progress stays at 0.9 until allowSceneActivation is set).
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace ks {

class Engine;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Registration (the build index is the order of registration, from 0)
  int Register(std::string name, SceneBuilder build);
  int sceneCountInBuildSettings() const { return static_cast<int>(registered_.size()); }
  bool IsRegistered(std::string_view name) const { return IndexOf(name) >= 0; }
  int IndexOf(std::string_view name) const;
  const std::string& NameOf(int buildIndex) const;

  // Loads. An unknown scene is logged and ignored (the async form then returns nullptr).
  void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads an open scene at the start of the next frame.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  // Open scenes (the persistent scene is not among them)
  Scene* GetActiveScene() const { return active_; }
  int sceneCount() const { return static_cast<int>(open_.size()); }
  Scene& GetSceneAt(int i) const { return *open_.at(static_cast<size_t>(i)); }
  Scene* GetSceneByName(std::string_view name) const;
  Scene& persistentScene() { return *persistent_; }
  bool loadPending() const { return !pending_.empty(); }

  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<Scene&> sceneUnloaded;

 private:
  friend class Engine;
  struct Registered {
    std::string name;
    SceneBuilder build;
  };
  struct Pending {
    int buildIndex;  // -1 for an unload
    std::string unloadName;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
  };

  // Called by the engine at the start of each frame.
  void Advance();
  void Activate(int buildIndex, LoadSceneMode mode);
  void Unload(Scene& scene);
  // Every object of the open scenes gets OnDisable before any of them is destroyed.
  void DisableOpenScenes();
  // Every open scene and the persistent one, in the order objects are visited.
  std::vector<Scene*> AllScenes() const;
  void CloseAll();
  void Enqueue(int buildIndex, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
  // Objects made before any scene is loaded land in an unnamed scene.
  Scene& OpenUntitled();

  Engine& engine_;
  std::vector<Registered> registered_;
  std::vector<std::unique_ptr<Scene>> open_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;  // the scene whose builder is running
  std::deque<Pending> pending_;
  uint64_t opened_ = 0;  // scenes opened so far: each one's walk order
};

}  // namespace ks
