/*
 * Matches a list of icons to the set of objects that the source callback reports. Update calls
 * Refresh at intervals; Refresh asks for the set, drops entries that no longer fit, then makes an
 * icon for each newcomer.
 */
#include "packages/minimap/minimap_tracker.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/minimap/minimap_icon.h"

namespace ks::minimap {

void SetLayerRecursively(GameObject& object, int layer) {
  object.layer = layer;
  Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(t.GetChild(i).gameObject(), layer);
}

void MinimapTracker::Update() {
  // Unscaled time keeps the refreshes coming when game time is slowed or stopped.
  sinceRefresh_ += engine().time().unscaledDeltaTime;
  if (sinceRefresh_ < refreshEvery) return;
  Refresh();
}

void MinimapTracker::Refresh() {
  sinceRefresh_ = 0.0f;
  wanted_.clear();
  if (source) source(wanted_);
  std::erase(wanted_, nullptr);
  const auto wanted = [this](const GameObject* o) {
    return std::find(wanted_.begin(), wanted_.end(), o) != wanted_.end();
  };
  // Icons whose object is gone or no longer counts go first.
  std::erase_if(entries_, [&](Entry& e) {
    // An entry whose icon was destroyed elsewhere is dropped too, and the loop below makes a new
    // one.
    if (e.followed && e.icon && wanted(e.followed.get())) return false;
    if (e.icon) engine().Destroy(*e.icon);
    return true;
  });
  for (GameObject* o : wanted_) {
    // Entries added in this pass count as well, so an object listed twice gets one icon.
    const bool known =
        std::any_of(entries_.begin(), entries_.end(), [o](const Entry& e) { return e.followed.get() == o; });
    if (known || !icon) continue;
    GameObject& made = engine().Instantiate(icon, o->transform().position());
    SetLayerRecursively(made, layer);
    auto& mark = made.AddComponent<MinimapIcon>();
    mark.follow = o;
    mark.lift = lift;
    // Needs follow and lift set first; placing now puts the icon at its proper height before
    // onIconMade sees it.
    mark.Place();
    if (onIconMade) onIconMade(made, *o);
    entries_.push_back({o, &made});
  }
}

}  // namespace ks::minimap
