/*
 * Keeps the population around the player steady with a repeating refill. Each refill first prunes
 * the list of walkers, then uses the freed places for new ones at random points of the ring that
 * are on the mesh and unseen. The pruning must come first, because the list's size decides how
 * many are still wanted.
 */
#include "packages/pedestrians/pedestrian_spawner.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/nav/navigation.h"
#include "engine/scene/engine.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"

namespace ks {

void PedestrianSpawner::OnEnable() { InvokeRepeating(&PedestrianSpawner::Refill, 0.0f, checkInterval); }

void PedestrianSpawner::OnDisable() { CancelInvoke(&PedestrianSpawner::Refill); }

// The list is pruned only at a refill, so entries gone since then are skipped here.
int PedestrianSpawner::count() const {
  int n = 0;
  for (const auto& w : walkers_)
    if (w && !w->destroying()) ++n;
  return n;
}

bool PedestrianSpawner::Seen(Vec3 point, const Transform& player) const {
  if (inView) return inView(point);
  Vec3 to = point - player.position();
  to.y = 0.0f;
  Vec3 ahead = player.forward();
  ahead.y = 0.0f;
  // With no usable direction the point counts as seen, so nobody appears there.
  if (glm::length(to) < 1e-3f || glm::length(ahead) < 1e-3f) return true;
  return glm::dot(glm::normalize(to), glm::normalize(ahead)) > 0.5f;
}

void PedestrianSpawner::Refill() {
  if (!isActiveAndEnabled()) return;
  Engine& e = engine();
  Pedestrians* world = e.Get<Pedestrians>();
  Transform* player = world ? world->playerTransform() : nullptr;
  Navigation* nav = e.Get<Navigation>();
  if (!player || !nav || !walker) return;
  const Vec3 centre = player->position();
  // Forget the dead and the gone; send away the far and the culled.
  std::erase_if(walkers_, [&](const Ref<GameObject>& w) {
    if (!w || w->destroying()) return true;
    const auto* mind = w->GetComponent<PedestrianMovement>();
    if (mind && mind->dead()) return true;
    // A walker its culler switched off is destroyed even when near, which frees its place.
    if (!w->activeSelf() || glm::distance(w->transform().position(), centre) > despawnDistance) {
      e.Destroy(*w);
      return true;
    }
    return false;
  });
  Random& r = e.random();
  int spawned = 0;
  // At most 16 attempts for 4 spawns by default, so a place with few valid points cannot hold up
  // the frame.
  for (int attempt = 0; attempt < maxSpawnsPerCheck * 4 && spawned < maxSpawnsPerCheck &&
                        static_cast<int>(walkers_.size()) < targetCount;
       ++attempt) {
    const float angle = r.Range(0.0f, 6.2831853f);
    const float distance = r.Range(innerRadius, outerRadius);
    const Vec3 guess = centre + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * distance;
    NavMeshHit hit;
    if (!nav->SamplePosition(guess, 6.0f, areaMask, hit)) continue;
    // Snapping to the mesh can move a guess by metres, so the ring is tested again, on flat
    // distance: a guess at 36 m may land at 33.
    const float d = glm::distance(Vec3(hit.position.x, 0, hit.position.z), Vec3(centre.x, 0, centre.z));
    if (d < innerRadius || d > outerRadius || Seen(hit.position, *player)) continue;
    GameObject& w = e.Instantiate(walker, hit.position, Euler(0.0f, r.Range(0.0f, 360.0f), 0.0f));
    walkers_.emplace_back(&w);
    ++spawned;
  }
}

}  // namespace ks
