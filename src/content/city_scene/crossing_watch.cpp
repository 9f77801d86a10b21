#include "content/city_scene/crossing_watch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "content/city/city_layout.h"
#include "engine/scene/engine.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"

namespace ks {

namespace {

constexpr float kStride = 0.9f;  // m beyond the stripes that already counts as stepping on

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float t = glm::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Inside the crossing's quad (wound anticlockwise seen from above), or within a stride of it.
bool OnOrAt(const Quad& quad, Vec2 p) {
  bool inside = true;
  float nearest = 1e9f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a(quad[i].x, quad[i].z), b(quad[(i + 1) % 4].x, quad[(i + 1) % 4].z);
    // Seen from above with +Z north and +X east, the left-handed winding turns the sign.
    if (Cross(b - a, p - a) > 0.0f) inside = false;
    nearest = std::min(nearest, DistanceToSegment(p, a, b));
  }
  return inside || nearest < kStride;
}

// Crossings filed by the squares of a coarse grid their reach touches, so each walker is tested
// only against the few crossings near it.
class CrossingGrid {
 public:
  static constexpr float kCell = 32.0f;  // m

  void Add(int crossing, Vec2 centre, float radius) {
    const int x0 = Cell(centre.x - radius), x1 = Cell(centre.x + radius);
    const int z0 = Cell(centre.y - radius), z1 = Cell(centre.y + radius);
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) cells_[Key(x, z)].push_back(crossing);
  }
  const std::vector<int>* Near(Vec2 p) const {
    auto it = cells_.find(Key(Cell(p.x), Cell(p.y)));
    return it == cells_.end() ? nullptr : &it->second;
  }

 private:
  static int Cell(float v) { return static_cast<int>(std::floor(v / kCell)); }
  static int64_t Key(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }
  std::unordered_map<int64_t, std::vector<int>> cells_;
};

struct Watch {
  Engine& engine;
  const CityLayout& city;
  int64_t frame = -1;
  std::vector<bool> occupied;
  std::vector<Vec3> bounds;  // per crossing: centre x, z and the radius a walker must be within
  CrossingGrid grid;

  Watch(Engine& e, const CityLayout& c) : engine(e), city(c) {
    for (const Crossing& crossing : city.crossings) {
      Vec2 centre(0.0f);
      for (const Vec3& corner : crossing.area) centre += Vec2(corner.x, corner.z) * 0.25f;
      float radius = 0.0f;
      for (const Vec3& corner : crossing.area)
        radius = std::max(radius, glm::length(Vec2(corner.x, corner.z) - centre));
      grid.Add(static_cast<int>(bounds.size()), centre, radius + kStride);
      bounds.emplace_back(centre.x, centre.y, radius + kStride);
    }
  }

  bool Occupied(int crossing) {
    if (crossing < 0 || crossing >= static_cast<int>(city.crossings.size())) return false;
    if (frame != engine.time().frameCount) Refresh();
    return occupied[static_cast<size_t>(crossing)];
  }

  void Refresh() {
    frame = engine.time().frameCount;
    occupied.assign(city.crossings.size(), false);
    const Pedestrians* people = engine.Get<Pedestrians>();
    if (!people) return;
    for (const PedestrianMovement* walker : people->walking()) {
      // Someone waiting at the kerb for their green lets the traffic go by first.
      if (walker->mood() == PedestrianMovement::Mood::Waiting) continue;
      const Vec3 at = walker->transform().position();
      const Vec2 p(at.x, at.z);
      const std::vector<int>* near = grid.Near(p);
      if (!near) continue;
      for (int c : *near) {
        const Vec3& b = bounds[static_cast<size_t>(c)];
        const Vec2 d = p - Vec2(b.x, b.y);
        if (occupied[static_cast<size_t>(c)] || glm::dot(d, d) > b.z * b.z) continue;
        if (OnOrAt(city.crossings[static_cast<size_t>(c)].area, p)) occupied[static_cast<size_t>(c)] = true;
      }
    }
  }
};

}  // namespace

std::function<bool(int crossing)> WatchCrossings(Engine& engine, const CityLayout& city) {
  auto watch = std::make_shared<Watch>(engine, city);
  return [watch](int crossing) { return watch->Occupied(crossing); };
}

}  // namespace ks
