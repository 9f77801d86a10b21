#pragma once
// The rules for calling component hooks as objects are made, shown, hidden and destroyed.
// Everything that changes an object's state goes through here, so the order is the same
// wherever the change comes from.
#include <vector>

namespace ks {

class Component;
class GameObject;

class Lifecycle {
 public:
  // Awake (once), then OnEnable if the component is enabled and its object active.
  static void Wake(Component& c);
  static void Enable(Component& c);
  static void Disable(Component& c);
  // After activeInHierarchy changed for `objects` (in tree order).
  static void Activated(const std::vector<GameObject*>& objects);
  static void Deactivated(const std::vector<GameObject*>& objects);
  // Recomputes activeInHierarchy under `root`, collecting the objects whose value changed.
  static void RefreshActive(GameObject& root, std::vector<GameObject*>& changed);
  // OnDisable, then OnDestroy, for the whole tree; the caller frees it.
  static void TearDown(GameObject& root);
  static void TearDown(Component& c);
  // The first half of TearDown: the tree is marked as going and every component gets OnDisable,
  // while all of it still exists. Scenes closing together do this for all their objects before
  // destroying any, so an OnDisable that saves state still finds what lives in the other scene.
  static void DisableForTearDown(GameObject& root);
};

}  // namespace ks
