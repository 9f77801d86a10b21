/*
 * Keeps a bucket of objects for each tag and puts it into scene walk order only when a lookup
 * needs it. Add appends and Remove leaves a null hole, so the other members keep their slots; Tidy
 * later closes the holes, sorts and renumbers. A bucket counts as sorted only under the
 * orderVersion_ it was sorted for, so a new version makes the next Collect sort again.
 */
#include "engine/scene/tag_index.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/object_tag.h"
#include "engine/scene/scene.h"

namespace ks {

namespace {

int Depth(const GameObject* o) {
  int d = 0;
  for (; o->parent(); o = o->parent()) ++d;
  return d;
}

}  // namespace

// Lifts the deeper object until both are level, then climbs in step to a shared parent. With a at
// depth 3 and b at depth 1, a first rises two levels; if that lands on b, b is its ancestor and
// comes first. Two roots both have a null parent, which ends the climb even across scenes.
bool TagIndex::WalkOrderBefore(const GameObject& a, const GameObject& b) {
  if (&a == &b) return false;
  const GameObject* x = &a;
  const GameObject* y = &b;
  int dx = Depth(x), dy = Depth(y);
  // An object comes before everything below it.
  while (dx > dy) x = x->parent(), --dx;
  while (dy > dx) y = y->parent(), --dy;
  if (x == y) return Depth(&a) < Depth(&b);
  while (x->parent() != y->parent()) x = x->parent(), y = y->parent();
  // x and y are now siblings: under one parent, or roots (perhaps of different scenes).
  if (!x->parent() && &x->scene() != &y->scene()) return x->scene().walkOrder() < y->scene().walkOrder();
  return x->siblingOrder() < y->siblingOrder();
}

void TagIndex::Add(ObjectTag& tag) {
  // Untagged objects are never listed, so looking up that tag finds nothing.
  if (tag.value_ == ObjectTag::kUntagged || tag.slot_ >= 0) return;
  auto it = buckets_.find(std::string_view(tag.value_));
  if (it == buckets_.end()) it = buckets_.emplace(tag.value_, Bucket{}).first;
  Bucket& b = it->second;
  GameObject* o = &tag.owner_;
  // Objects mostly join after every other of their tag (made later, further down the scene).
  if (b.sorted && b.version == orderVersion_ && !b.members.empty()) {
    const GameObject* last = b.members.back();
    // A hole at the end leaves nothing to compare with, so the bucket is treated as unsorted.
    if (!last || !WalkOrderBefore(*last, *o)) b.sorted = false;
  }
  if (b.members.empty() && b.holes == 0) {
    b.sorted = true;
    b.version = orderVersion_;
  }
  tag.slot_ = static_cast<int>(b.members.size());
  b.members.push_back(o);
}

void TagIndex::Remove(ObjectTag& tag) {
  if (tag.slot_ < 0) return;
  auto it = buckets_.find(std::string_view(tag.value_));
  if (it != buckets_.end()) {
    Bucket& b = it->second;
    const auto slot = static_cast<size_t>(tag.slot_);
    if (slot < b.members.size() && b.members[slot] == &tag.owner_) {
      // Removing B from [A, B, C] gives [A, null, C] with one hole, and C's slot 2 still holds.
      b.members[slot] = nullptr;
      ++b.holes;
      // A list that empties starts over (a scene unload empties most of them).
      if (b.holes == b.members.size()) {
        b.members.clear();
        b.holes = 0;
      }
    }
  }
  tag.slot_ = -1;
}

void TagIndex::Tidy(Bucket& b) {
  if (b.holes > 0) {
    // Holes must go before the sort, because the comparison dereferences each pointer.
    std::erase(b.members, nullptr);
    b.holes = 0;
  }
  if (!b.sorted || b.version != orderVersion_) {
    std::stable_sort(b.members.begin(), b.members.end(),
                     [](const GameObject* x, const GameObject* y) { return WalkOrderBefore(*x, *y); });
    b.sorted = true;
    b.version = orderVersion_;
  }
  // Without new numbers, Remove would look in the wrong slot and leave its object listed.
  for (size_t i = 0; i < b.members.size(); ++i) b.members[i]->tag.slot_ = static_cast<int>(i);
}

void TagIndex::Collect(std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
  auto it = buckets_.find(tag);
  if (it == buckets_.end()) return;
  Bucket& b = it->second;
  if (b.holes > 0 || !b.sorted || b.version != orderVersion_) Tidy(b);
  for (GameObject* o : b.members) {
    // Inactive objects stay listed and are passed over here, so hiding an object needs no change
    // to the index.
    if (!o->activeInHierarchy()) continue;
    out.push_back(o);
    if (firstOnly) return;
  }
}

// Counts inactive objects too, so it can exceed what Collect returns.
size_t TagIndex::CountListed(std::string_view tag) const {
  auto it = buckets_.find(tag);
  return it == buckets_.end() ? 0 : it->second.members.size() - it->second.holes;
}

}  // namespace ks
