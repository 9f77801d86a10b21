#pragma once
// A scene: a named set of root objects built by a registered builder. The engine also keeps a
// persistent scene for objects that survive scene changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace ks {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  // Rises with each scene opened; the persistent scene, visited last, is highest.
  uint64_t walkOrder() const { return walkOrder_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class SceneManager;

  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  uint64_t walkOrder_ = 0;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace ks
