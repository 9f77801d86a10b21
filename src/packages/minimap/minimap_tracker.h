#pragma once
// Keeps one map icon over each object of a changing set (waiting passengers, destination
// markers): the game says which objects count and what an icon looks like; the tracker makes
// icons for newcomers and drops the icons of objects that left the set.
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace ks {
class GameObject;
}

namespace ks::minimap {

class MinimapIcon;

class MinimapTracker : public Component {
 public:
  // Fills the list with the objects that should carry an icon now.
  std::function<void(std::vector<GameObject*>&)> source;
  Template icon;               // the icon's look; the tracker adds the MinimapIcon
  int layer = 0;               // the map layer the icon's objects go on (every child too)
  float lift = 6.0f;           // MinimapIcon::lift of the icons made
  float refreshEvery = 0.25f;  // seconds between looks at the set
  // Called once for each icon made, with the object it follows (say, to make it tappable).
  std::function<void(GameObject& icon, GameObject& followed)> onIconMade;

  void Update() override;
  // Brings the icons in line with the set now.
  void Refresh();
  // The icons standing now, with the objects they follow.
  struct Entry {
    Ref<GameObject> followed;
    Ref<GameObject> icon;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::vector<GameObject*> wanted_;
  float sinceRefresh_ = 1e9f;
};

// Puts an object and everything below it on a layer.
void SetLayerRecursively(GameObject& object, int layer);

}  // namespace ks::minimap
