/*
 * Keeps area names and flag bits in one process-wide list, where an entry's position is its index
 * and so its mask bit. Entries are only appended, so an index stays valid once given out. The
 * functions lock the registry's mutex themselves, and it is not recursive: code holding it must
 * not call them.
 */
#include "engine/nav/nav_areas.h"

#include <mutex>
#include <vector>

namespace ks {
namespace {

struct Entry {
  std::string name;
  uint16_t flags;
};

struct Registry {
  std::mutex mutex;
  // The order must match kWalkable, kRoad and kCrossing. Crossing's flags come to 4 | 1 | 2 = 7.
  std::vector<Entry> areas{
      {"Walkable", 1u << NavAreas::kWalkable},
      {"Road", 1u << NavAreas::kRoad},
      {"Crossing", (1u << NavAreas::kCrossing) | (1u << NavAreas::kWalkable) | (1u << NavAreas::kRoad)},
  };
};

Registry& Areas() {
  static Registry r;
  return r;
}

}  // namespace

int NavAreas::IndexOf(std::string_view name) {
  Registry& r = Areas();
  std::lock_guard lock(r.mutex);
  for (size_t i = 0; i < r.areas.size(); ++i)
    if (r.areas[i].name == name) return static_cast<int>(i);
  return -1;
}

int NavAreas::MaskOf(std::string_view name) {
  const int i = IndexOf(name);
  return i < 0 ? 0 : 1 << i;
}

std::string NavAreas::NameOf(int index) {
  Registry& r = Areas();
  std::lock_guard lock(r.mutex);
  if (index < 0 || index >= static_cast<int>(r.areas.size())) return {};
  return r.areas[static_cast<size_t>(index)].name;
}

int NavAreas::Register(std::string_view name, int alsoMatches) {
  if (const int i = IndexOf(name); i >= 0) return i;
  Registry& r = Areas();
  std::lock_guard lock(r.mutex);
  if (r.areas.size() >= kMaxAreas) return -1;
  const int index = static_cast<int>(r.areas.size());
  // The first area added gets index 3; with alsoMatches 1 its flags are 8 | 1 = 9.
  r.areas.push_back(
      {std::string(name), static_cast<uint16_t>((1u << index) | (static_cast<unsigned>(alsoMatches) & 0xffffu))});
  return index;
}

uint16_t NavAreas::FlagsOf(int index) {
  Registry& r = Areas();
  std::lock_guard lock(r.mutex);
  if (index < 0 || index >= static_cast<int>(r.areas.size())) return 0;
  return r.areas[static_cast<size_t>(index)].flags;
}

}  // namespace ks
