#include "engine/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/log.h"
#include "engine/nav/navigation.h"
#include "engine/scene/engine.h"
#include "support/temp_dir.h"
#include "test_city.h"

namespace ks::test {
namespace {

// Mask bits, not area ids. A crossing carries both of these bits, so either mask lets a path over
// it.
constexpr int kWalk = 1, kRoadMask = 2;

// One city, built once for the suite (tiled, so the queries also cross tile seams).
class NavCityTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The city starts at x = 0 and the plaza ends at x = -40, and MaskCases depends on that 40 m
    // gap.
    NavMeshBuildInput in = City().Input();
    // A plaza far off that nothing connects to.
    in.AddRect(-60, 0, -40, 20, 0.15f, NavAreas::kWalkable);
    in.settings.tileSize = 128;
    Log log;
    mesh_ = NavMesh::Build(in, log);
    ASSERT_NE(mesh_, nullptr);
  }
  static void TearDownTestSuite() { mesh_.reset(); }
  static const TestCity& City() {
    static TestCity c;
    return c;
  }
  void SetUp() override { InstallNavigation(engine).SetMesh(mesh_); }
  Navigation& nav() { return *engine.Get<Navigation>(); }

  // The areas under a path, sampled every 0.2 m along its corner segments.
  std::vector<int> AreasAlong(const NavPath& path) {
    std::vector<int> areas;
    for (size_t i = 1; i < path.corners.size(); ++i) {
      const Vec3 a = path.corners[i - 1], b = path.corners[i];
      // At least one step, so that a very short segment does not divide by zero. Rounding down can
      // stretch the spacing a little: 3.1 m gives n = 15, so 16 samples about 0.207 m apart.
      const int n = std::max(1, static_cast<int>(glm::length(b - a) / 0.2f));
      // Both ends are sampled, so inner corners count twice; the callers ask only whether a count
      // is zero.
      for (int k = 0; k <= n; ++k) {
        NavMeshHit hit;
        // All areas are allowed so that the sample reports what lies under the path; the path's
        // own mask could snap to an allowed area nearby and hide a forbidden one.
        EXPECT_TRUE(nav().SamplePosition(a + (b - a) * (static_cast<float>(k) / n), 0.5f, kNavAllAreas, hit));
        areas.push_back(hit.area);
      }
    }
    return areas;
  }
  // A point on the pavement at the near corner of block (i, j).
  Vec3 Pavement(int i, int j) const {
    // In x this is the middle of the 3 m pavement, in z 5 m past the corner square, beside the
    // building: Pavement(0, 0) is (9.5, 0.15, 16).
    return Vec3(City().BlockStart(i) + 1.5f, City().kerb, City().BlockStart(j) + City().pavement + 5.0f);
  }

  static inline std::shared_ptr<NavMesh> mesh_;
  Engine engine;
};

TEST_F(NavCityTest, WalkersCrossRoadsOnlyAtCrossings) {
  NavPath path;
  ASSERT_TRUE(nav().CalculatePath(Pavement(0, 0), Pavement(2, 2), kWalk, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  // Buildings stand on the straight line, so the path has to bend at least once.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_NEAR(glm::length(path.corners.back() - Pavement(2, 2)), 0.0f, 0.3f);
  const auto areas = AreasAlong(path);
  EXPECT_EQ(std::count(areas.begin(), areas.end(), NavAreas::kRoad), 0);
  EXPECT_GT(std::count(areas.begin(), areas.end(), NavAreas::kCrossing), 0);
  // Every area of the city allowed: the same trip may cut across the roads.
  ASSERT_TRUE(nav().CalculatePath(Pavement(0, 0), Pavement(2, 2), kNavAllAreas, path));
  const auto free = AreasAlong(path);
  EXPECT_GT(std::count(free.begin(), free.end(), NavAreas::kRoad), 0);
}

TEST_F(NavCityTest, CarsStayOnTheRoad) {
  const TestCity& c = City();
  const Vec3 from(c.RoadMiddle(-1), 0, c.BlockStart(0) + 10), to(c.RoadMiddle(2), 0, c.BlockStart(2) + 15);
  NavPath path;
  ASSERT_TRUE(nav().CalculatePath(from, to, kRoadMask, path));
  EXPECT_EQ(path.status, NavPathStatus::Complete);
  const auto areas = AreasAlong(path);
  EXPECT_EQ(std::count(areas.begin(), areas.end(), NavAreas::kWalkable), 0);
}

TEST_F(NavCityTest, MaskCases) {
  const TestCity& c = City();
  const Vec3 crossing(c.RoadMiddle(0), 0, c.BlockStart(0) + 1.5f);
  const Vec3 farCrossing(c.RoadMiddle(1), 0, c.BlockStart(2) + 1.5f);
  struct Case {
    const char* what;
    Vec3 from, to;
    int mask;
    NavPathStatus status;
  };
  // The Invalid cases find no polygon of their mask near the start: the plaza is not road, 30 m up
  // is too far from the ground, and no area has bit 9. The Partial cases start well but cannot get
  // through: the plaza is cut off, and crossings are parted by areas that the crossing bit alone
  // does not allow.
  const Case cases[] = {
      {"pavement to pavement", Pavement(0, 0), Pavement(1, 2), kWalk, NavPathStatus::Complete},
      {"to the plaza nothing reaches", Pavement(0, 0), Vec3(-50, 0.15f, 10), kWalk, NavPathStatus::Partial},
      {"crossing to crossing over crossings only", crossing, farCrossing, NavAreas::MaskOf("Crossing"),
       NavPathStatus::Partial},
      {"a car from the plaza", Vec3(-50, 0.15f, 10), crossing, kRoadMask, NavPathStatus::Invalid},
      {"from the air", Vec3(10, 30, 10), Pavement(1, 1), kNavAllAreas, NavPathStatus::Invalid},
      {"an unknown area", Pavement(0, 0), Pavement(1, 1), 1 << 9, NavPathStatus::Invalid},
  };
  for (const Case& k : cases) {
    NavPath path;
    const bool found = nav().CalculatePath(k.from, k.to, k.mask, path);
    EXPECT_EQ(path.status, k.status) << k.what;
    // A Partial path counts as found, so a caller must read the status to know whether the goal
    // was reached.
    EXPECT_EQ(found, k.status != NavPathStatus::Invalid) << k.what;
    EXPECT_EQ(path.corners.empty(), k.status == NavPathStatus::Invalid) << k.what;
    if (k.status == NavPathStatus::Partial) {
      EXPECT_GT(glm::length(path.corners.back() - k.to), 1.0f) << k.what;
    }
  }
}

TEST_F(NavCityTest, SamplePositionFindsTheNearestPointOfTheMaskedArea) {
  const TestCity& c = City();
  // Mid-road between block 0 and block 1, away from any crossing.
  const Vec3 midRoad(c.RoadMiddle(0), 0.0f, c.BlockStart(1) + 15.0f);
  NavMeshHit hit;
  ASSERT_TRUE(nav().SamplePosition(midRoad, 2.0f, kRoadMask, hit));
  EXPECT_EQ(hit.area, NavAreas::kRoad);
  EXPECT_LT(hit.distance, 0.3f);

  // midRoad is (38, 0, 57) with kerbs at x = 34 and x = 42, so pavement is 4 m away on either
  // side: a radius of 8 reaches it, the radius of 2 below does not. Either side is a right answer,
  // hence the absolute difference in x.
  ASSERT_TRUE(nav().SamplePosition(midRoad, 8.0f, kWalk, hit));
  EXPECT_EQ(hit.area, NavAreas::kWalkable);
  EXPECT_NEAR(hit.position.y, c.kerb, 0.25f);
  // Half the road away, to the pavement's kerb line (give or take a cell).
  EXPECT_NEAR(std::fabs(hit.position.x - midRoad.x), 0.5f * c.road, 0.5f);
  EXPECT_NEAR(hit.position.z, midRoad.z, 0.5f);

  EXPECT_FALSE(nav().SamplePosition(midRoad, 2.0f, kWalk, hit));
  // hit still held the last success, so a failed query has to clear the flag.
  EXPECT_FALSE(hit.hit);
  // The middle of a building is out of reach of everything.
  EXPECT_FALSE(nav().SamplePosition(Vec3(c.BlockStart(1) + c.pavement + 10, 0, c.BlockStart(1) + c.pavement + 10), 2.0f,
                                    kNavAllAreas, hit));
}

TEST_F(NavCityTest, RaycastStopsAtAGapAndPassesAlongAPavement) {
  const TestCity& c = City();
  const float x = c.BlockStart(1) + 1.5f;  // on block (1, 1)'s near pavement, running along z
  NavMeshHit hit;
  // Raycast returns true when something stops the ray; on a clear run it returns false and the hit
  // position is the end point, here z = 62.
  EXPECT_FALSE(nav().Raycast(Vec3(x, c.kerb, c.BlockStart(1) + 5), Vec3(x, c.kerb, c.BlockStart(1) + 20), kWalk, hit));
  EXPECT_NEAR(hit.position.z, c.BlockStart(1) + 20, 0.01f);
  // Across the block: the building is a hole in the mesh.
  const float z = c.BlockStart(1) + 12;
  // The ray starts at x = 43.5 and would end at 73.5, but the building begins at x = 45.
  EXPECT_TRUE(nav().Raycast(Vec3(x, c.kerb, z), Vec3(x + 30, c.kerb, z), kWalk, hit));
  EXPECT_TRUE(hit.hit);
  EXPECT_NEAR(hit.position.x, c.BlockStart(1) + c.pavement, 0.6f);
  EXPECT_NEAR(std::fabs(hit.normal.x), 1.0f, 0.01f);
  // Walkers stop at the kerb; cars would not get on the pavement at all.
  EXPECT_TRUE(nav().Raycast(Vec3(x, c.kerb, z), Vec3(x - 6, c.kerb, z), kWalk, hit));
  // At z = 54 plain road, not a crossing, lies beyond the kerb at x = 42, so the walking mask ends
  // there.
  EXPECT_NEAR(hit.position.x, c.BlockStart(1), 0.6f);
}

// ---- Build input and cache ----

std::string Corners(Navigation& nav, Vec3 a, Vec3 b, int mask) {
  NavPath path;
  // The result is dropped because the status goes into the text. Corners are written with six
  // decimals, so equal texts mean equal paths to that precision.
  nav.CalculatePath(a, b, mask, path);
  std::string out = std::to_string(static_cast<int>(path.status));
  for (Vec3 v : path.corners) out += " " + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
  return out;
}

TEST(NavMeshCache, SecondBuildLoadsTheSameMeshAndDamageRebuilds) {
  TempDir dir;
  TestCity city;
  NavMeshBuildInput in = city.Input();
  in.settings.tileSize = 96;
  Log log;
  Engine engine;
  Navigation& nav = InstallNavigation(engine);
  const Vec3 a(city.BlockStart(0) + 1.5f, 0.15f, 20), b(city.BlockStart(2) + 20, 0.15f, city.BlockStart(2) + 1.5f);

  auto built = NavMesh::BuildOrLoad(in, dir.path(), log);
  ASSERT_NE(built, nullptr);
  EXPECT_FALSE(built->loadedFromCache());
  const auto file = NavMesh::CacheFile(dir.path(), in.ContentHash());
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
  nav.SetMesh(built);
  const std::string walk = Corners(nav, a, b, 1), drive = Corners(nav, Vec3(4, 0, 4), Vec3(100, 0, 60), 2);
  ASSERT_NE(walk, "2");

  // The service's own BuildOrLoad uses the folder it was installed with.
  ASSERT_TRUE(InstallNavigation(engine, dir.path()).BuildOrLoad(in));
  const std::shared_ptr<NavMesh> loaded = nav.mesh();
  EXPECT_TRUE(loaded->loadedFromCache());
  EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
  EXPECT_EQ(loaded->tileCount(), built->tileCount());
  EXPECT_GT(loaded->tileCount(), 1);
  EXPECT_EQ(Corners(nav, a, b, 1), walk);
  EXPECT_EQ(Corners(nav, Vec3(4, 0, 4), Vec3(100, 0, 60), 2), drive);
  EXPECT_TRUE(log.entries().empty());

  // Damage: a flipped byte deep in the tiles, then a cut-short file, then one of another hash.
  const auto size = std::filesystem::file_size(file);
  struct Damage {
    const char* what;
    std::function<void()> apply;
    const char* reason;
  };
  const Damage damages[] = {
      {"flipped byte",
       [&] {
         std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(static_cast<std::streamoff>(size / 2));
         char ch;
         f.read(&ch, 1);
         f.seekp(static_cast<std::streamoff>(size / 2));
         ch = static_cast<char>(ch ^ 0x5a);
         f.write(&ch, 1);
       },
       "checksum mismatch"},
      {"cut short", [&] { std::filesystem::resize_file(file, size / 3); }, "cut short or overlong"},
      {"another mesh's file",
       [&] {
         NavMeshBuildInput other = in;
         other.settings.agentRadius = 0.5f;
         ASSERT_NE(other.ContentHash(), in.ContentHash());
         NavMesh::BuildOrLoad(other, dir.path(), log);
         std::filesystem::copy_file(NavMesh::CacheFile(dir.path(), other.ContentHash()), file,
                                    std::filesystem::copy_options::overwrite_existing);
       },
       "made for other geometry"},
  };
  for (const Damage& d : damages) {
    d.apply();
    log.Clear();
    auto rebuilt = NavMesh::BuildOrLoad(in, dir.path(), log);
    ASSERT_NE(rebuilt, nullptr) << d.what;
    EXPECT_FALSE(rebuilt->loadedFromCache()) << d.what;
    const std::string name = file.filename().string();
    EXPECT_EQ(log.Count("NavMesh: cache file " + name + " is unusable (" + d.reason + "); set it aside as " + name +
                        ".bad, rebuilding"),
              1)
        << d.what;
    nav.SetMesh(rebuilt);
    EXPECT_EQ(Corners(nav, a, b, 1), walk) << d.what;
    // The rewritten file is good again.
    EXPECT_TRUE(NavMesh::BuildOrLoad(in, dir.path(), log)->loadedFromCache()) << d.what;
  }
}

TEST(NavMeshBuild, BadInputIsRefusedWithOneLine) {
  struct Case {
    const char* what;
    std::function<void(NavMeshBuildInput&)> spoil;
    const char* line;
  };
  const Case cases[] = {
      {"index past the end", [](NavMeshBuildInput& in) { in.indices[4] = 999; },
       "NavMesh: cannot build: an index points past the vertices"},
      {"area list short", [](NavMeshBuildInput& in) { in.areas.pop_back(); },
       "NavMesh: cannot build: one area per triangle is needed"},
      {"unknown area", [](NavMeshBuildInput& in) { in.areas[0] = 15; },
       "NavMesh: cannot build: a triangle names an unknown area"},
      {"a wall only",
       [](NavMeshBuildInput& in) {
         in = NavMeshBuildInput{};
         // Both triangles stand upright, in the planes z = 0 and x = 0. Their indices and areas
         // are in order, so the refusal comes from finding no walkable surface.
         in.AddTriangle(Vec3(0, 0, 0), Vec3(0, 5, 0), Vec3(5, 0, 0.0f), NavAreas::kWalkable);
         in.AddTriangle(Vec3(0, 0, 0), Vec3(0, 5, 0), Vec3(0, 0, 5), NavAreas::kWalkable);
       },
       "NavMesh: nothing walkable in the input"},
  };
  for (const Case& c : cases) {
    NavMeshBuildInput in;
    in.AddRect(0, 0, 10, 10, 0, NavAreas::kWalkable);
    c.spoil(in);
    Log log;
    EXPECT_EQ(NavMesh::Build(in, log), nullptr) << c.what;
    ASSERT_EQ(log.entries().size(), 1u) << c.what;
    EXPECT_EQ(log.entries()[0].text, c.line) << c.what;
  }
}

TEST(NavMeshBuild, ContentHashFollowsGeometryAreasAndSettings) {
  NavMeshBuildInput base;
  base.AddRect(0, 0, 10, 10, 0, NavAreas::kWalkable);
  NavMeshBuildInput moved = base, area = base, cell = base;
  // Each copy differs from base in one thing. A hash that missed any of them would let the cache
  // return a mesh built from other input.
  moved.vertices[2].x += 0.01f;
  area.areas[1] = NavAreas::kRoad;
  cell.settings.cellSize = 0.25f;
  EXPECT_EQ(base.ContentHash(), NavMeshBuildInput(base).ContentHash());
  for (const auto* other : {&moved, &area, &cell}) EXPECT_NE(other->ContentHash(), base.ContentHash());
}

TEST(NavAreasTest, NamesBitsAndWhatACrossingAnswersTo) {
  EXPECT_EQ(NavAreas::MaskOf("Walkable"), 1);
  EXPECT_EQ(NavAreas::MaskOf("Road"), 2);
  EXPECT_EQ(NavAreas::MaskOf("Nowhere"), 0);
  // Bit 1 admits walkers, 2 admits cars, and 4 lets a query ask for crossings alone.
  EXPECT_EQ(NavAreas::FlagsOf(NavAreas::kCrossing), 1 | 2 | 4);
  const int grass = NavAreas::Register("TestGrass", 1);
  EXPECT_GT(grass, NavAreas::kCrossing);
  // Registering a name again returns its index, and the flags checked below show that leaving out
  // the second argument keeps the bit given first.
  EXPECT_EQ(NavAreas::Register("TestGrass"), grass);
  EXPECT_EQ(NavAreas::NameOf(grass), "TestGrass");
  EXPECT_EQ(NavAreas::FlagsOf(grass), (1 << grass) | 1);
}

}  // namespace
}  // namespace ks::test
