#pragma once
// Fitting rims on a vehicle's wheel anchors, the same way in the garage and in the drive. Each
// anchor's first child is its fitted rim; a rim is built facing the vehicle's right, so the rims
// of anchors 0, 2, … (the left side: front left, rear left) are turned by 180° to face out.
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/template.h"

namespace ks {

class GameObject;

// Removes the anchor's first child now: it is hidden and taken off the anchor at once, and
// destroyed at the end of the frame (so a hook that is walking the tree never meets freed
// objects). Nothing happens to an anchor without children.
void RemoveFirstChild(GameObject& anchor);

// Replaces the first child of anchor `index` with a new instance of `rim`, at the anchor's
// origin, unturned or turned by 180° about its vertical axis (even indices), and returns it.
GameObject& FitRim(GameObject& anchor, int index, const Template& rim);

// The two operations on every anchor of the list, by its index there; empty slots are skipped.
void FitRims(const std::vector<Ref<GameObject>>& anchors, const Template& rim);
void RemoveRims(const std::vector<Ref<GameObject>>& anchors);

}  // namespace ks
