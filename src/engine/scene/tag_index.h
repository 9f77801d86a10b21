#pragma once
// The engine's index of tagged objects: one list per tag, kept in the order a walk of the scenes
// visits objects (open scenes in load order, then the persistent one; each depth first), so
// lookups by tag answer exactly what walking every object would, without the walk. Untagged
// objects are not listed (there are thousands; asking for them walks).
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ks {

class GameObject;
class ObjectTag;

class TagIndex {
 public:
  // ObjectTag keeps these calls in step with its value.
  void Add(ObjectTag& tag);
  void Remove(ObjectTag& tag);
  // Something moved in the tree (a new parent, a new sibling place, another scene): the lists
  // sort again when next asked.
  void OrderChanged() { ++orderVersion_; }

  // The active objects with this tag, in walk order (`firstOnly`: just the first of them).
  void Collect(std::string_view tag, std::vector<GameObject*>& out, bool firstOnly = false);
  // How many objects (active or not) carry this tag.
  size_t CountListed(std::string_view tag) const;

  // Whether a walk of the scenes visits `a` before `b`.
  static bool WalkOrderBefore(const GameObject& a, const GameObject& b);

 private:
  struct Bucket {
    std::vector<GameObject*> members;  // nullptr where one left, until the next ask
    size_t holes = 0;
    bool sorted = true;
    uint64_t version = 0;  // orderVersion_ when last sorted
  };
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  void Tidy(Bucket& bucket);

  std::unordered_map<std::string, Bucket, Hash, std::equal_to<>> buckets_;
  uint64_t orderVersion_ = 0;
};

}  // namespace ks
