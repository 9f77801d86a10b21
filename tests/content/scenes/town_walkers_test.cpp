// The town's people as a drive finds them: the spawner's walkers round the player on the real
// town's pavements, the traffic and every light running. Sampled every frame for half a minute.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "content/city/city_geometry.h"
#include "content/city/city_layout.h"
#include "content/city_scene/traffic_from_city.h"
#include "content/scenes/city_scenes.h"
#include "engine/audio/audio.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "game/frontend/load_next_scene.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"
#include "support/game_services.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

bool InQuad(const Quad& q, Vec3 p) {
  const Vec2 f = Flat(p);
  return TriangleContains(Flat(q[0]), Flat(q[1]), Flat(q[2]), f) ||
         TriangleContains(Flat(q[0]), Flat(q[2]), Flat(q[3]), f);
}

struct LiveTown : ::testing::Test {
  test::TempDir dir;
  Engine e;
  Navigation* nav = nullptr;
  TrafficSystem* traffic = nullptr;
  const CityLayout& city = TownLayout();
  LiveTown() {
    test::InstallPrefs(e);
    InstallAudio(e, /*headless=*/true);
    InstallPhysics(e);
    nav = &InstallNavigation(e, dir / "navmesh");
    Pedestrians& people = InstallPedestrians(e);
    {
      Engine::ConstructionScope scope(e);
      BuildCityDayOrNight(e, /*night=*/false);
    }
    e.RunFrames(1);
    // What the drive does when it starts: the environment and the signals on, the player placed.
    e.FindObjectOfType<LoadNextScene>()->HideAssets();
    CityRoots::Find(e)->Signals->SetActive(true);
    GameObject& player = e.CreateObject("Player");
    player.transform().SetPosition(city.taxiStarts.front().position);
    TrafficSystem::player = &player;
    people.player = &player;
    nav->SetFocus(&player);
    traffic = e.FindObjectOfType<TrafficSystem>();
  }
  ~LiveTown() override { TrafficSystem::player = Ref<GameObject>(); }

  // The nodes whose traffic must be held before people step onto crossing `i` (none: a plain zebra).
  std::vector<TrafficNode*> Holds(size_t i) const {
    const Crossing& c = city.crossings[i];
    std::vector<TrafficNode*> holds;
    for (size_t k = 0; c.node < 0 && k < city.signalHeads.size(); ++k)
      if (city.lanes[city.signalHeads[k].incomingLanes.front()].edge == c.edge)
        holds.push_back(traffic->SignalNode(static_cast<int>(k)));
    for (size_t j = 0; c.node >= 0 && j < city.junctions.size(); ++j)
      for (const SignalHead& h : city.junctions[j].heads)
        if (city.junctions[j].node == c.node && city.nodes[c.node].edgeAt[static_cast<int>(h.approach)] == c.edge)
          holds.push_back(traffic->NodeFor(static_cast<int>(j), TrafficGroupOf(city.junctions[j], h.approach)));
    return holds;
  }
};

// Every frame each walker stands on a Walkable or Crossing polygon, never on the road alone; and
// nobody steps onto a signalled zebra unless its traffic has been held within the last second
// (someone a stride from the stripes when the lights change may finish the stride).
TEST_F(LiveTown, WalkersKeepOffTheRoadAndStepOntoSignalledZebrasOnlyOnTheirGreen) {
  ASSERT_NE(traffic, nullptr);
  std::vector<std::vector<TrafficNode*>> holds(city.crossings.size());
  for (size_t i = 0; i < holds.size(); ++i) holds[i] = Holds(i);
  std::vector<int64_t> heldAt(city.crossings.size(), -1000);
  const int walkableMask = NavAreas::MaskOf("Walkable") | NavAreas::MaskOf("Crossing");
  std::map<const PedestrianMovement*, int> onZebra;  // the crossing each walker stood on last frame
  int roadFrames = 0, steppedOnSignalled = 0, steppedOnRed = 0, waitingFrames = 0, sampled = 0;

  e.RunFrames(8 * 60);  // the spawner fills the ring round the player
  for (int frame = 0; frame < 30 * 60; ++frame) {
    e.Step(1.0 / 60.0);
    const int64_t now = e.time().frameCount;
    for (size_t i = 0; i < holds.size(); ++i)
      if (!holds[i].empty() &&
          std::all_of(holds[i].begin(), holds[i].end(), [](TrafficNode* n) { return n->mode == TrafficMode::Stop; }))
        heldAt[i] = now;
    for (const PedestrianMovement* w : InstallPedestrians(e).walking()) {
      const Vec3 p = w->transform().position();
      ++sampled;
      waitingFrames += w->mood() == PedestrianMovement::Mood::Waiting ? 1 : 0;
      NavMeshHit under, walkable;
      if (nav->SamplePosition(p, 0.5f, kNavAllAreas, under) && under.area == NavAreas::kRoad &&
          !nav->SamplePosition(p, 0.05f, walkableMask, walkable))
        ++roadFrames;
      int zebra = -1;
      for (size_t i = 0; i < city.crossings.size() && zebra < 0; ++i)
        if (InQuad(city.crossings[i].area, p)) zebra = static_cast<int>(i);
      const auto last = onZebra.find(w);
      if (last != onZebra.end() && zebra >= 0 && last->second != zebra && !holds[zebra].empty()) {
        ++steppedOnSignalled;
        if (now - heldAt[zebra] > 60) ++steppedOnRed;
      }
      onZebra[w] = zebra;
    }
  }
  EXPECT_GT(sampled, 30 * 60 * 40) << "the town had few people";
  EXPECT_EQ(roadFrames, 0);
  EXPECT_GT(steppedOnSignalled, 0) << "nobody crossed at a light";
  EXPECT_EQ(steppedOnRed, 0);
  EXPECT_GT(waitingFrames, 0) << "nobody waited for their green";
}

}  // namespace
}  // namespace ks
