/*
 * Steps a scene frame by frame and checks the route points that drawers write into a LineRenderer,
 * using one small mesh with an L of road and a detached walkable square. The typed fixture runs
 * the same cases on DrawMapPath and DrawMapPathDemo; both recompute on the third frame, so the
 * cases step in threes and look in between to catch an early update. DrawMapPathOnStart is tested
 * apart, as it draws within the call that sets its destination and routes over walkable ground
 * instead of road.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/run_static.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/engine.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/draw_map_path_demo.h"
#include "game/drive/draw_map_path_on_start.h"
#include "game/drive/game_play_script.h"

namespace ks {
namespace {

// An L of road (east along z 0..8, then north along x 52..60) and, well away from it, a
// walkable square that no road reaches.
std::shared_ptr<NavMesh> LMesh() {
  // Both statics are built on the first call, the log ahead of the mesh whose build uses it. The
  // tests share the one mesh, so a test must not alter it.
  static Log log;
  static const std::shared_ptr<NavMesh> mesh = [] {
    NavMeshBuildInput in;
    in.AddRect(0.0f, 0.0f, 60.0f, 8.0f, 0.0f, NavAreas::kRoad);
    in.AddRect(52.0f, 8.0f, 60.0f, 60.0f, 0.0f, NavAreas::kRoad);
    in.AddRect(0.0f, 30.0f, 20.0f, 50.0f, 0.0f, NavAreas::kWalkable);
    return NavMesh::Build(in, log);
  }();
  return mesh;
}

const Vec3 kStart{4.0f, 0.0f, 4.0f};
const Vec3 kEnd{56.0f, 0.0f, 56.0f};      // the far end of the L
const Vec3 kMiddle{56.0f, 0.0f, 30.0f};   // half-way up its second leg
const Vec3 kOffRoad{10.0f, 0.0f, 40.0f};  // on the walkable square

// Compares x and z only. The drawn line is lifted by kRouteLineLift, so a full 3D distance would
// count that height as an error.
float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

// Wires one taxi, one destination and one line for the drawer type under test. The taxi starts on
// the road at one end of the L and the destination lies at the other, so a route has to go round
// the bend.
template <class Drawer>
class RouteDrawerTest : public ::testing::Test {
 protected:
  RouteDrawerTest() {
    Navigation& nav = InstallNavigation(engine);
    nav.SetMesh(LMesh());
    line = &engine.CreateObject("Route Line").AddComponent<LineRenderer>();
    // DrawMapPath takes its line from this static instance, so it has to be set before the first
    // frame is stepped.
    GamePlayScript::_instance = &drive;
    drive.line = line;
    target = &engine.CreateObject("Destination");
    target->transform().SetPosition(kEnd);
    taxi = &engine.CreateObject("Taxi");
    taxi->transform().SetPosition(kStart);
    drawer = &taxi->AddComponent<Drawer>();
    drawer->line = line;
    drawer->Target = target;
  }
  // A destructor body runs before the members are destroyed, so engine and drive still exist while
  // the statics are reset.
  ~RouteDrawerTest() override { ResetRunStatics(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60.0);
  }

  Engine engine;
  GamePlayScript drive;  // only its line is read
  LineRenderer* line = nullptr;
  GameObject* target = nullptr;
  GameObject* taxi = nullptr;
  Drawer* drawer = nullptr;
};

using Drawers = ::testing::Types<DrawMapPath, DrawMapPathDemo>;
TYPED_TEST_SUITE(RouteDrawerTest, Drawers);

// Frames 1 and 2 leave the line empty and frame 3 fills it. The target then moves: frames 4 and 5
// must keep the old points and frame 6 must end at the new place.
TYPED_TEST(RouteDrawerTest, RoutesAlongTheRoadOnEveryThirdFrame) {
  this->Frames(2);
  EXPECT_TRUE(this->line->points.empty());
  this->Frames(1);
  const std::vector<Vec3> first = this->line->points;
  ASSERT_GE(first.size(), 3u);  // start, round the bend, end
  EXPECT_LT(Flat(first.front(), kStart), 0.5f);
  EXPECT_LT(Flat(first.back(), kEnd), 0.5f);
  for (const Vec3& p : first) EXPECT_NEAR(p.y, kRouteLineLift, 0.1f);  // above the road, not in it
  // The drawer keeps its own copies of the result in aa, totalPositions and path, and they have to
  // agree with the line.
  EXPECT_EQ(this->drawer->aa, first);
  EXPECT_EQ(this->drawer->totalPositions, static_cast<int>(first.size()));
  EXPECT_EQ(this->drawer->path.size(), first.size());
  // RoadArea is a bit mask, so the area index becomes a shifted bit and is not compared directly.
  EXPECT_EQ(this->drawer->RoadArea, 1 << NavAreas::kRoad);

  this->target->transform().SetPosition(kMiddle);
  this->Frames(2);
  EXPECT_EQ(this->line->points, first);  // not yet
  this->Frames(1);
  ASSERT_FALSE(this->line->points.empty());
  EXPECT_LT(Flat(this->line->points.back(), kMiddle), 0.5f);
}

// The square has no link to the road, so no road route starts there. Six frames give the drawer
// two turns to recompute, and both must leave the points and their count as they were, although
// the target has moved too.
TYPED_TEST(RouteDrawerTest, OffTheRoadTheLastRouteStaysUnchanged) {
  this->Frames(3);
  const std::vector<Vec3> onRoad = this->line->points;
  ASSERT_FALSE(onRoad.empty());
  this->taxi->transform().SetPosition(kOffRoad);
  this->target->transform().SetPosition(kMiddle);
  this->Frames(6);
  EXPECT_EQ(this->line->points, onRoad);
  EXPECT_EQ(this->drawer->totalPositions, static_cast<int>(onRoad.size()));

  this->taxi->transform().SetPosition(kStart);  // back on the road: routes again
  this->Frames(3);
  ASSERT_FALSE(this->line->points.empty());
  EXPECT_LT(Flat(this->line->points.back(), kMiddle), 0.5f);
}

// The two made-up points act as a marker: nine frames hold three recomputing turns, and clearing
// or redrawing on any of them would change the points.
TYPED_TEST(RouteDrawerTest, NoTargetLeavesTheLineAlone) {
  this->drawer->Target = nullptr;
  this->line->points = {Vec3(1, 2, 3), Vec3(4, 5, 6)};
  this->Frames(9);
  EXPECT_EQ(this->line->points, (std::vector<Vec3>{Vec3(1, 2, 3), Vec3(4, 5, 6)}));
}

// ResetTarget makes the taxi its own destination, so start and end coincide. The next route may
// hold two points at most, all within half a unit of the taxi.
TYPED_TEST(RouteDrawerTest, ResetTargetShrinksTheRouteToTheTaxi) {
  this->Frames(3);
  ASSERT_GE(this->line->points.size(), 3u);
  EXPECT_FALSE(this->drawer->isTaxi);
  this->drawer->ResetTarget();
  EXPECT_TRUE(this->drawer->isTaxi);
  EXPECT_EQ(this->drawer->Target.get(), this->taxi);
  this->Frames(3);
  EXPECT_LE(this->line->points.size(), 2u);
  for (const Vec3& p : this->line->points) EXPECT_LT(Flat(p, kStart), 0.5f);
}

TYPED_TEST(RouteDrawerTest, BecomesTheInstanceUntilDestroyed) {
  EXPECT_EQ(TypeParam::_instance.get(), this->drawer);
  this->engine.Destroy(*this->taxi);
  this->Frames(1);
  EXPECT_EQ(TypeParam::_instance.get(), nullptr);
}

using DrawMapPathTest = RouteDrawerTest<DrawMapPath>;

// The second taxi is given its own line, yet after starting it must hold the one from the drive
// controller. The fixture's taxi draws into that same line, so the check that own stays empty is
// what tells the two apart.
TEST_F(DrawMapPathTest, TakesTheDriveControllersLineAtStart) {
  LineRenderer& own = engine.CreateObject("Other Line").AddComponent<LineRenderer>();
  GameObject& second = engine.CreateObject("Second Taxi");
  second.transform().SetPosition(kStart);
  auto& route = second.AddComponent<DrawMapPath>();
  route.line = &own;
  route.Target = target;
  Frames(3);
  EXPECT_EQ(route.line.get(), line);
  EXPECT_FALSE(line->points.empty());
  EXPECT_TRUE(own.points.empty());
}

// Navigation stays installed and only its mesh is taken away, after the fixture has already wired
// the drawer.
TEST_F(DrawMapPathTest, WithoutANavigationMeshNothingIsDrawnAndNothingBreaks) {
  engine.Get<Navigation>()->SetMesh(nullptr);
  Frames(6);
  EXPECT_TRUE(line->points.empty());
  EXPECT_EQ(drawer->totalPositions, 0);
}

class DrawMapPathOnStartTest : public RouteDrawerTest<DrawMapPath> {};

TEST_F(DrawMapPathOnStartTest, DrawsAWalkingRouteOnRequestAndFollowsWhenAsked) {
  // Silences the fixture's road drawer, leaving the walker's route as the only one being made.
  drawer->Target = nullptr;
  GameObject& walker = engine.CreateObject("Walker");
  walker.transform().SetPosition({2.0f, 0.0f, 32.0f});
  auto& once = walker.AddComponent<DrawMapPathOnStart>();
  LineRenderer& walkLine = engine.CreateObject("Walk Line").AddComponent<LineRenderer>();
  once.line = &walkLine;
  GameObject& bench = engine.CreateObject("Bench");
  bench.transform().SetPosition({18.0f, 0.0f, 48.0f});

  // The points are checked without stepping a frame, so the route must be complete when this call
  // returns.
  once.SetDestinationAtFirst(bench);
  ASSERT_GE(walkLine.points.size(), 2u);
  EXPECT_LT(Flat(walkLine.points.back(), bench.transform().position()), 0.5f);
  EXPECT_EQ(once.RoadArea, 1 << NavAreas::kWalkable);
  EXPECT_TRUE(engine.log().Contains("Target Name : Bench Corners" + std::to_string(once.path.corners.size())));

  // The bench moves 16 units along z, from 48 to 32. With DrawPath off the line still ends at the
  // old place, well over 1 unit away; switched on, a single frame is enough to catch up.
  bench.transform().SetPosition({18.0f, 0.0f, 32.0f});
  Frames(2);
  EXPECT_GT(Flat(walkLine.points.back(), bench.transform().position()), 1.0f);  // DrawPath is off
  once.DrawPath = true;
  Frames(1);
  EXPECT_LT(Flat(walkLine.points.back(), bench.transform().position()), 0.5f);
}

// The walker stands on road, which the walkable mask leaves out, so no path is found. The target
// is still stored in trans and the log line reports 0 corners.
TEST_F(DrawMapPathOnStartTest, AwayFromAnyPavementOnlyTheTargetIsRemembered) {
  GameObject& walker = engine.CreateObject("Walker");
  walker.transform().SetPosition(kStart);  // on the road, not walkable
  auto& once = walker.AddComponent<DrawMapPathOnStart>();
  LineRenderer& walkLine = engine.CreateObject("Walk Line").AddComponent<LineRenderer>();
  once.line = &walkLine;
  once.SetDestinationAtFirst(*target);
  EXPECT_TRUE(walkLine.points.empty());
  EXPECT_EQ(once.trans.get(), target);
  EXPECT_TRUE(engine.log().Contains("Target Name : Destination Corners0"));
}

}  // namespace
}  // namespace ks
