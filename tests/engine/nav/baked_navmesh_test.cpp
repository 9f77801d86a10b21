// Where a mesh comes from: the data directory's cache first, then the meshes baked with the game
// (only ever read), then a fresh build that fills the cache.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "crafted_cache.h"
#include "engine/core/log.h"
#include "engine/files/shipped_data.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/scene/engine.h"
#include "support/temp_dir.h"

namespace ks::test {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

int FileCount(const std::filesystem::path& dir) {
  if (!std::filesystem::exists(dir)) return 0;
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// A square with a road through it, baked into its own folder the way the build does it.
class BakedNavMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.AddRect(0, 0, 30, 30, 0.15f, NavAreas::kWalkable);
    input.AddRect(30, 0, 40, 30, 0.0f, NavAreas::kRoad);
    other = input;
    other.settings.agentRadius = 0.5f;
    ASSERT_NE(other.ContentHash(), input.ContentHash());
    bakedDir = baked / "navmesh";
    cacheDir = data / "navmesh";
    auto made = NavMesh::BuildOrLoad(input, bakedDir, log);
    ASSERT_NE(made, nullptr);
    polygons = made->polygonCount();
    bakedFile = NavMesh::CacheFile(bakedDir, input.ContentHash());
    bakedBytes = ReadAll(bakedFile);
    ASSERT_FALSE(bakedBytes.empty());
    cacheFile = NavMesh::CacheFile(cacheDir, input.ContentHash());
  }
  // The baked folder holds exactly what the bake put there.
  void ExpectBakedUntouched(const std::string& what) {
    EXPECT_EQ(FileCount(bakedDir), 1) << what;
    EXPECT_EQ(ReadAll(bakedFile), bakedBytes) << what;
  }

  TempDir baked, data;
  Log log;
  NavMeshBuildInput input, other;
  std::filesystem::path bakedDir, cacheDir, bakedFile, cacheFile;
  std::string bakedBytes;
  int polygons = 0;
};

TEST_F(BakedNavMeshTest, BakedMeshIsUsedWhenTheCacheHasNoneAndNeverWritten) {
  log.Clear();
  auto mesh = NavMesh::BuildOrLoad(input, cacheDir, log, bakedDir);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->loadedFromCache());
  EXPECT_TRUE(mesh->loadedFromBaked());
  EXPECT_EQ(mesh->contentHash(), input.ContentHash());
  EXPECT_EQ(mesh->polygonCount(), polygons);
  EXPECT_TRUE(log.entries().empty());
  // Nothing to cache: the baked file serves every run.
  EXPECT_EQ(FileCount(cacheDir), 0);
  ExpectBakedUntouched("baked hit");

  // A mesh the bake does not have is built into the cache, not into the baked folder.
  auto built = NavMesh::BuildOrLoad(other, cacheDir, log, bakedDir);
  ASSERT_NE(built, nullptr);
  EXPECT_FALSE(built->loadedFromCache());
  EXPECT_FALSE(built->loadedFromBaked());
  EXPECT_TRUE(std::filesystem::exists(NavMesh::CacheFile(cacheDir, other.ContentHash())));
  ExpectBakedUntouched("baked miss");
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(BakedNavMeshTest, CacheHitWinsOverTheBakedMesh) {
  ASSERT_NE(NavMesh::BuildOrLoad(input, cacheDir, log), nullptr);
  ASSERT_TRUE(std::filesystem::exists(cacheFile));
  // Were the baked file read, this would log.
  WriteAll(bakedFile, bakedBytes.substr(0, bakedBytes.size() / 2));
  log.Clear();
  auto mesh = NavMesh::BuildOrLoad(input, cacheDir, log, bakedDir);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->loadedFromCache());
  EXPECT_FALSE(mesh->loadedFromBaked());
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(BakedNavMeshTest, DamagedBakedMeshIsLoggedOnceAndBuiltInstead) {
  struct Damage {
    const char* what;
    std::function<std::string()> bytes;
    const char* reason;
  };
  const Damage damages[] = {
      {"flipped byte",
       [&] {
         std::string b = bakedBytes;
         b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x5a);
         return b;
       },
       "checksum mismatch"},
      {"cut short", [&] { return bakedBytes.substr(0, bakedBytes.size() / 3); }, "cut short or overlong"},
      {"empty", [] { return std::string(); }, "too short"},
      {"a tile's links past its end",
       [&] {
         return Recrafted(bakedBytes, input.ContentHash(), [](std::vector<unsigned char>& payload) {
           PutInFirstTile(payload, offsetof(dtMeshHeader, maxLinkCount), 1000000);
         });
       },
       "a tile's counts do not add up to its size"},
      {"another mesh's file",
       [&] {
         TempDir elsewhere;
         NavMesh::BuildOrLoad(other, elsewhere.path(), log);
         return ReadAll(NavMesh::CacheFile(elsewhere.path(), other.ContentHash()));
       },
       "made for other geometry"},
  };
  for (const Damage& d : damages) {
    const std::string warning =
        "NavMesh: shipped mesh " + bakedFile.filename().string() + " is unusable (" + d.reason + "), building";
    std::filesystem::remove_all(cacheDir);
    const std::string damaged = d.bytes();
    WriteAll(bakedFile, damaged);
    log.Clear();
    auto mesh = NavMesh::BuildOrLoad(input, cacheDir, log, bakedDir);
    ASSERT_NE(mesh, nullptr) << d.what;
    EXPECT_FALSE(mesh->loadedFromCache()) << d.what;
    EXPECT_EQ(mesh->polygonCount(), polygons) << d.what;
    EXPECT_EQ(log.Count(warning), 1) << d.what;
    EXPECT_EQ(ReadAll(bakedFile), damaged) << d.what << ": the baked file is never repaired";
    // The build went to the cache, so the next run neither builds nor warns again.
    log.Clear();
    auto again = NavMesh::BuildOrLoad(input, cacheDir, log, bakedDir);
    ASSERT_NE(again, nullptr) << d.what;
    EXPECT_TRUE(again->loadedFromCache()) << d.what;
    EXPECT_FALSE(again->loadedFromBaked()) << d.what;
    EXPECT_TRUE(log.entries().empty()) << d.what;
  }
}

TEST_F(BakedNavMeshTest, ServiceLooksNextToTheProgramUnlessTold) {
  Engine engine;
  Navigation& nav = InstallNavigation(engine, cacheDir);
  EXPECT_EQ(nav.bakedDir(), ShippedNavMeshDir());
  ASSERT_FALSE(ShippedNavMeshDir().empty());
  EXPECT_EQ(ShippedNavMeshDir().filename(), "navmesh");
  EXPECT_EQ(ShippedNavMeshDir().parent_path(), ShippedDataDirFor(std::filesystem::read_symlink("/proc/self/exe")));

  nav.SetBakedDir(bakedDir);
  ASSERT_TRUE(nav.BuildOrLoad(input));
  EXPECT_TRUE(nav.mesh()->loadedFromBaked());
  ExpectBakedUntouched("service");

  // No baked folder: the service builds and caches as before.
  nav.SetBakedDir({});
  ASSERT_TRUE(nav.BuildOrLoad(input));
  EXPECT_FALSE(nav.mesh()->loadedFromCache());
  EXPECT_TRUE(std::filesystem::exists(cacheFile));
}

}  // namespace
}  // namespace ks::test
