/*
 * Start looks up the system and sets Refill repeating. Refill drops the cars too far away, notes
 * where the others stand, then tries random spots until that list reaches density or the tries run
 * out.
 */
#include "packages/traffic/traffic_spawner.h"

#include <glm/geometric.hpp>
#include <vector>

#include "engine/scene/engine.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_system.h"

namespace ks {

void TrafficSpawner::Start() {
  system_ = gameObject().GetComponent<TrafficSystem>();
  if (!system_) {
    engine().log().Warning("TrafficSpawner on " + gameObject().name + " needs a TrafficSystem on its object");
    return;
  }
  InvokeRepeating(&TrafficSpawner::Refill, 0.0f, checkEvery);
}

void TrafficSpawner::Refill() {
  if (!system_ || system_->network().lanes.empty()) return;
  const Transform* player = TrafficSystem::PlayerTransform();
  const Vec3 centre = player ? player->position() : Vec3(0.0f);

  std::vector<Vec3> standing;
  // A copy, so the loop stays valid even if destroying a car takes it out of the system's own
  // list.
  const std::vector<TrafficCar*> cars = system_->cars();
  for (TrafficCar* car : cars) {
    if (car->gameObject().destroying()) continue;
    const Vec3 at = car->transform().position();
    if (player && glm::length(at - centre) > removeBeyond) {
      engine().Destroy(car->gameObject());
      continue;
    }
    standing.push_back(at);
  }

  const TrafficNetwork& net = system_->network();
  Random& random = engine().random();
  for (int tries = 0; tries < triesPerCheck && static_cast<int>(standing.size()) < density; ++tries) {
    // Lanes are equally likely whatever their length, so a short lane gets as many tries as a long
    // one.
    const int lane = random.Range(0, static_cast<int>(net.lanes.size()));
    const TrafficPath& path = net.lanes[lane].path;
    const float along = random.Range(0.0f, path.length());
    const Vec3 at = path.PointAt(along);
    if (player) {
      const float d = glm::length(at - centre);
      // spawnMax should stay below removeBeyond, or a new car could be removed at the next check.
      if (d < spawnMin || d > spawnMax) continue;
    }
    bool clear = true;
    for (const Vec3& other : standing) clear &= glm::length(other - at) >= clearance;
    if (!clear) continue;
    system_->SpawnCar(lane, along);
    // Cars placed in this check count too, so the next try keeps its distance from them.
    standing.push_back(at);
  }
}

}  // namespace ks
