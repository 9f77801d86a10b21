#pragma once
// Templates: named builder functions that make an object tree (a taxi, a passenger, a marker).
// Engine::Instantiate builds one; every Awake of the tree runs after the whole tree is built.
#include <functional>
#include <string>

namespace ks {

class GameObject;

struct Template {
  std::string name;
  // Fills `root` (already named after the template) with components and children.
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace ks
