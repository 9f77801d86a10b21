/*
 * Swaps the rim held as an anchor's first child: the old one is removed, then a new instance is
 * placed, turned by the anchor's index and moved to the front, where the next removal will look
 * for it.
 */
#include "packages/records/rim_fitting.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks {

void RemoveFirstChild(GameObject& anchor) {
  if (anchor.transform().childCount() == 0) return;
  GameObject& old = anchor.transform().GetChild(0).gameObject();
  old.SetActive(false);
  // Destruction is deferred, so without detaching, the old rim would still count as a child.
  old.transform().SetParent(nullptr, false);
  anchor.engine().Destroy(old);
}

GameObject& FitRim(GameObject& anchor, int index, const Template& rim) {
  RemoveFirstChild(anchor);
  GameObject& fitted = anchor.engine().Instantiate(rim, Vec3(0.0f), Quat(1, 0, 0, 0), &anchor);
  fitted.transform().SetLocalPosition(Vec3(0.0f));
  fitted.transform().SetLocalRotation(index % 2 == 0 ? Euler(0.0f, 180.0f, 0.0f) : Quat(1, 0, 0, 0));
  // Otherwise a sibling already on the anchor could be first, and the next swap would remove it
  // instead.
  fitted.transform().SetAsFirstSibling();
  return fitted;
}

void FitRims(const std::vector<Ref<GameObject>>& anchors, const Template& rim) {
  for (size_t i = 0; i < anchors.size(); ++i)
    if (GameObject* anchor = anchors[i].get()) FitRim(*anchor, static_cast<int>(i), rim);
}

void RemoveRims(const std::vector<Ref<GameObject>>& anchors) {
  for (const Ref<GameObject>& anchor : anchors)
    if (anchor) RemoveFirstChild(*anchor);
}

}  // namespace ks
