// The city's navigation mesh from the layout's soups: walkers reach pick points across the
// streets by the zebra crossings only, taxis reach each other's starts by road, and the mesh is
// loaded from the cache the second time.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "city_scene_fixture.h"
#include "content/city/city_geometry.h"
#include "content/city_scene/city_nav.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/navigation.h"
#include "support/temp_dir.h"

namespace ks {
namespace {

// The tests share one engine and one mesh, built before the first of them. The result of that
// first build stays in first_, and the cache test later compares its own result with it.
class CityNav : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The cache folder has to start without this mesh, because the last test expects
    // first_.fromCache to be false.
    dir_ = new test::TempDir();
    engine_ = new Engine();
    nav_ = &InstallNavigation(*engine_, dir_->path() / "navmesh");
    first_ = BuildCityNavMesh(*nav_, test::ShippedCity());
  }
  static void TearDownTestSuite() {
    // The engine goes before the directory, since its navigation was given a cache path inside
    // that directory. nav_ is not deleted by itself.
    delete engine_;
    delete dir_;
  }
  static const CityLayout& city() { return test::ShippedCity(); }
  // Snaps `p` to mesh of any area within 0.6 m and returns the area found there, or -1 when the
  // sample hits nothing.
  static int AreaAt(Vec3 p) {
    NavMeshHit hit;
    return nav_->SamplePosition(p, 0.6f, kNavAllAreas, hit) ? hit.area : -1;
  }
  static test::TempDir* dir_;
  static Engine* engine_;
  static Navigation* nav_;
  static CityNavResult first_;
};
test::TempDir* CityNav::dir_ = nullptr;
Engine* CityNav::engine_ = nullptr;
Navigation* CityNav::nav_ = nullptr;
CityNavResult CityNav::first_;

TEST_F(CityNav, InputKeepsEverySoupTriangleWithItsArea) {
  const NavMeshBuildInput input = CityNavInput(city());
  std::string error;
  ASSERT_TRUE(input.Validate(&error)) << error;
  const TriangleSoup& road = city().nav.road;
  const TriangleSoup& walk = city().nav.walkable;
  // The areas list the road triangles first and the walkable ones after them. With 100 road
  // triangles, walkable triangle 5 is entry 105, which is why the second loop adds the road count.
  ASSERT_EQ(input.areas.size(), road.triangleCount() + walk.triangleCount());
  for (size_t t = 0; t < road.triangleCount(); ++t) ASSERT_EQ(input.areas[t], NavAreas::kRoad) << t;
  bool sawCrossing = false;
  for (size_t t = 0; t < walk.triangleCount(); ++t) {
    const bool crossing = walk.crossing[t] != 0;
    sawCrossing = sawCrossing || crossing;
    ASSERT_EQ(input.areas[road.triangleCount() + t], crossing ? NavAreas::kCrossing : NavAreas::kWalkable) << t;
  }
  EXPECT_TRUE(sawCrossing);
}

TEST_F(CityNav, WalkersCrossTheStreetsAtTheCrossings) {
  ASSERT_TRUE(first_.ok);
  ASSERT_GE(city().pickPoints.size(), 2u);
  // The two pick points farthest apart: the walk crosses streets on the way.
  size_t a = 0, b = 1;
  for (size_t i = 0; i < city().pickPoints.size(); ++i)
    for (size_t j = i + 1; j < city().pickPoints.size(); ++j)
      if (glm::length(city().pickPoints[i].position - city().pickPoints[j].position) >
          glm::length(city().pickPoints[a].position - city().pickPoints[b].position))
        a = i, b = j;
  const Vec3 from = city().pickPoints[a].position, to = city().pickPoints[b].position;
  NavPath path;
  // The Walkable mask has to admit crossing polygons while it keeps out road ones: the counts
  // below need some samples on a crossing and none on the road.
  ASSERT_TRUE(nav_->CalculatePath(from, to, NavAreas::MaskOf("Walkable"), path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_LT(glm::length(path.corners.back() - to), 0.6f);
  int onCrossing = 0, onRoad = 0;
  // Each leg is sampled in steps of a tenth of its length, so a 40 m leg is looked at every 4 m.
  // The end of a leg is covered as the start of the next one.
  for (size_t i = 0; i + 1 < path.corners.size(); ++i)
    for (float s = 0.0f; s < 1.0f; s += 0.1f) {
      const int area = AreaAt(glm::mix(path.corners[i], path.corners[i + 1], s));
      onCrossing += area == NavAreas::kCrossing;
      onRoad += area == NavAreas::kRoad;
    }
  EXPECT_GT(onCrossing, 0);
  EXPECT_EQ(onRoad, 0);
}

TEST_F(CityNav, TaxisReachEveryOtherStartByRoadButNoPark) {
  ASSERT_TRUE(first_.ok);
  const int road = NavAreas::MaskOf("Road");
  for (const Placement& from : city().taxiStarts)
    for (const Placement& to : city().taxiStarts) {
      // Both loops walk the same vector, so comparing addresses skips a start only against itself,
      // not against another one at the same position.
      if (&from == &to) continue;
      NavPath path;
      ASSERT_TRUE(nav_->CalculatePath(from.position, to.position, road, path));
      EXPECT_EQ(path.status, NavPathStatus::Complete);
      EXPECT_LT(glm::length(path.corners.back() - to.position), 0.6f);
    }
  // Inside a park, away from every street: walkers get there, taxis find no road near it.
  const Vec3* park = nullptr;
  Vec3 centre;
  for (const Quad& g : city().greens) {
    // Corners 0 and 2 lie opposite each other, so their midpoint is the middle of the green.
    // `centre` is declared outside the loop because `park` keeps pointing at it afterwards.
    centre = (g[0] + g[2]) * 0.5f;
    if (DistanceToSoup(city().nav.road, Flat(centre)) > 8.0f &&
        DistanceToSoup(city().nav.walkable, Flat(centre)) == 0.0f) {
      park = &centre;
      break;
    }
  }
  ASSERT_NE(park, nullptr);
  NavPath walk, drive;
  EXPECT_TRUE(nav_->CalculatePath(city().pickPoints.front().position, *park, NavAreas::MaskOf("Walkable"), walk));
  EXPECT_EQ(walk.status, NavPathStatus::Complete);
  // The road query must fail outright here; a partial path towards the park would not pass.
  EXPECT_FALSE(nav_->CalculatePath(city().taxiStarts.front().position, *park, road, drive));
}

TEST_F(CityNav, TheSceneLoadsTheSameMeshFromTheCache) {
  ASSERT_TRUE(first_.ok);
  EXPECT_FALSE(first_.fromCache);
  // With the mesh taken away first, the one found below can only have been put back by building
  // the scene.
  nav_->SetMesh(nullptr);
  const CityScene scene = BuildCityScene(*engine_, city());
  const CityNavResult& again = scene.nav;
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(again.fromCache);
  EXPECT_EQ(again.polygons, first_.polygons);
  ASSERT_NE(nav_->mesh(), nullptr);
  EXPECT_EQ(nav_->mesh()->polygonCount(), first_.polygons);
  // Another seed moves only scenery: the same mesh serves it.
  const CityMap map = ShippedCityMap();
  const CityNavResult other = BuildCityNavMesh(*nav_, GenerateCity(map, map.seed + 1));
  EXPECT_TRUE(other.fromCache);
}

}  // namespace
}  // namespace ks
