// The build's baked folder holds the shipped town's mesh under the hash the game computes, so
// the bake and the game never drift apart.
#include <gtest/gtest.h>

#include "content/city_scene/city_nav.h"
#include "content/scenes/city_scenes.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/scene/engine.h"
#include "support/temp_dir.h"

namespace ks::test {
namespace {

TEST(ShippedNavMesh, BuildBakedTheTownTheGamePlays) {
  const std::filesystem::path bakedDir = KERBSIDE_BAKED_NAVMESH_DIR;
  const uint64_t hash = CityNavInput(TownLayout()).ContentHash();
  const std::filesystem::path file = NavMesh::CacheFile(bakedDir, hash);
  ASSERT_TRUE(std::filesystem::exists(file)) << "no baked mesh " << file.filename() << " for the town's hash";
  const auto baked = NavMesh::LoadCache(file, hash);
  ASSERT_NE(baked, nullptr) << "the baked mesh does not load";
  EXPECT_GT(baked->tileCount(), 1);

  // The game's own way in, with a fresh data directory: the baked mesh, no build, no log line.
  TempDir data;
  Engine engine;
  Navigation& nav = InstallNavigation(engine, data / "navmesh");
  nav.SetBakedDir(bakedDir);
  const CityNavResult result = BuildCityNavMesh(nav, TownLayout());
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.fromCache);
  EXPECT_TRUE(nav.mesh()->loadedFromBaked());
  EXPECT_EQ(result.polygons, baked->polygonCount());
  EXPECT_TRUE(engine.log().entries().empty());
}

}  // namespace
}  // namespace ks::test
