#pragma once
// The navigation service: the current navigation mesh, path and surface queries on it, and the
// crowd that moves every NavMeshAgent (DetourCrowd underneath).
//
// When the crowd moves: in the service Update, once a frame, with this frame's game time,
// before any component's Update. So Update sees where agents are now, and a destination set in
// Update is planned on the next frame's tick (pathPending until then). Time scale 0 moves nobody.
//
// Cheapness: agents within `nearRadius` of the focus (the player) tick every frame with full
// avoidance; agents further away sit in a second crowd that ticks every `farUpdateInterval`
// frames with the time gathered since, steering without avoidance. An agent changes crowd when
// it passes the radius (with 10 % of slack so it does not flap).
//
// Obstacles (NavMeshObstacle) do not carve the mesh: paths ignore them and agents steer round
// them, as circles that sit in both crowds.
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/nav/nav_areas.h"
#include "engine/scene/service.h"

namespace ks {

class Engine;
class GameObject;
class NavMesh;
class NavMeshAgent;
class NavMeshObstacle;
struct NavMeshBuildInput;

enum class NavPathStatus { Complete, Partial, Invalid };

// A path as its corners: the start, every turn, and the end (or the nearest reachable point).
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;
  void Clear() {
    status = NavPathStatus::Invalid;
    corners.clear();
  }
};

// Where a query met the mesh.
struct NavMeshHit {
  bool hit = false;
  Vec3 position{0.0f};  // the point on the mesh (Raycast: where the ray stopped)
  Vec3 normal{0.0f};    // Raycast: the wall's normal; SamplePosition: up
  float distance = 0.0f;
  int area = -1;  // NavAreas index of the polygon there
  int mask = 0;   // the mask bits that polygon answers to
};

class Navigation : public Service {
 public:
  explicit Navigation(Engine& engine);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // The mesh. Setting a new one moves every agent onto it (they rejoin where they stand).
  void SetMesh(std::shared_ptr<NavMesh> mesh);
  const std::shared_ptr<NavMesh>& mesh() const { return mesh_; }
  // NavMesh::BuildOrLoad with the service's cache and baked folders, then SetMesh. False
  // (logged) when nothing was built (the old mesh stays).
  bool BuildOrLoad(const NavMeshBuildInput& input);
  // Where built meshes are cached (empty: never cached).
  const std::filesystem::path& cacheDir() const { return cacheDir_; }
  void SetCacheDir(std::filesystem::path dir) { cacheDir_ = std::move(dir); }
  // Where the meshes baked with the game are read from (never written); ShippedNavMeshDir()
  // unless set, empty: none.
  const std::filesystem::path& bakedDir() const { return bakedDir_; }
  void SetBakedDir(std::filesystem::path dir) { bakedDir_ = std::move(dir); }

  // Queries. Points further than `queryExtents` from the mesh find no polygon.
  // The path from the mesh point nearest `from` to the one nearest `to`, through the areas of
  // `areaMask`. Partial when `to` cannot be reached (it ends at the nearest reachable point).
  // Returns false (Invalid, no corners) when either end is off the mesh.
  bool CalculatePath(Vec3 from, Vec3 to, int areaMask, NavPath& out);
  // The nearest mesh point of the masked areas within `maxDistance` of `point`.
  bool SamplePosition(Vec3 point, float maxDistance, int areaMask, NavMeshHit& hit);
  // Walks the surface from `from` towards `to` (heights ignored); true when an edge of the masked
  // areas stops it, with the stop point in `hit`. False when the way is clear (hit = `to` on the mesh).
  bool Raycast(Vec3 from, Vec3 to, int areaMask, NavMeshHit& hit);
  Vec3 queryExtents{2.0f, 4.0f, 2.0f};

  // Crowd settings
  void SetFocus(GameObject* focus);  // agents near it tick every frame
  void SetFocusPoint(Vec3 point);    // used while no focus object is set (or it is gone)
  float nearRadius = 80.0f;          // m
  int farUpdateInterval = 4;         // frames
  int agentCount() const;            // agents in a crowd
  int nearAgentCount() const;

  // Service
  void Update(float dt) override;
  void Shutdown() override;
  // One crowd tick of `dt` game seconds (Update calls it; tools and benches may too).
  void Tick(float dt);

  // For the components
  void Add(NavMeshAgent& agent);
  void Remove(NavMeshAgent& agent);
  void Add(NavMeshObstacle& obstacle);
  void Remove(NavMeshObstacle& obstacle);
  Engine& engine() const { return engine_; }

  struct Detail;  // Detour's query and crowds live behind this
  Detail& detail() const { return *detail_; }

 private:
  Engine& engine_;
  std::shared_ptr<NavMesh> mesh_;
  std::unique_ptr<Detail> detail_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  Ref<GameObject> focus_;
  std::filesystem::path cacheDir_;
  std::filesystem::path bakedDir_;
  Vec3 focusPoint_{0.0f};
  int64_t ticks_ = 0;
};

// The folder the build bakes the shipped town's meshes into: "navmesh" in the shipped data
// (ShippedDataDir). Empty when the program's own path cannot be read.
std::filesystem::path ShippedNavMeshDir();

// Installs the navigation service on an engine (once; returns the installed one if already
// there). `cacheDir` is where built meshes are kept: the data directory's "navmesh" folder.
Navigation& InstallNavigation(Engine& engine, std::filesystem::path cacheDir = {});

}  // namespace ks
