// A cache file whose checksum is right but whose tiles lie about their own layout: Detour would
// trust the header's counts, so the loader checks them and sets the file aside.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>

#include "crafted_cache.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "support/temp_dir.h"
#include "test_city.h"

namespace ks::test {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

const dtMeshHeader& FirstHeader(const std::vector<unsigned char>& payload) {
  return *reinterpret_cast<const dtMeshHeader*>(payload.data() + kFirstTileInPayload);
}

size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Where the first tile's polygons start.
size_t PolysAt(const std::vector<unsigned char>& payload) {
  return Align4(sizeof(dtMeshHeader)) + Align4(sizeof(float) * 3 * FirstHeader(payload).vertCount);
}

TEST(NavTileCheck, CraftedTilesSetTheCacheAsideAndTheMeshIsBuilt) {
  TempDir dir;
  TestCity city;
  NavMeshBuildInput in = city.Input();
  in.settings.tileSize = 96;
  const uint64_t hash = in.ContentHash();
  Log log;
  auto built = NavMesh::BuildOrLoad(in, dir.path(), log);
  ASSERT_NE(built, nullptr);
  const auto file = NavMesh::CacheFile(dir.path(), hash);
  const std::string good = ReadAll(file);

  using Payload = std::vector<unsigned char>;
  struct Case {
    const char* what;
    std::function<void(Payload&)> edit;
    const char* reason;
  };
  const char* const kNotAddingUp = "a tile's counts do not add up to its size";
  const Case cases[] = {
      {"maxLinkCount 60", [](Payload& p) { PutInFirstTile(p, offsetof(dtMeshHeader, maxLinkCount), 60); },
       kNotAddingUp},
      {"maxLinkCount 200", [](Payload& p) { PutInFirstTile(p, offsetof(dtMeshHeader, maxLinkCount), 200); },
       kNotAddingUp},
      {"maxLinkCount 1000000", [](Payload& p) { PutInFirstTile(p, offsetof(dtMeshHeader, maxLinkCount), 1000000); },
       kNotAddingUp},
      {"vertCount -1", [](Payload& p) { PutInFirstTile(p, offsetof(dtMeshHeader, vertCount), -1); },
       "a tile's header holds a negative count"},
      {"bvNodeCount huge", [](Payload& p) { PutInFirstTile(p, offsetof(dtMeshHeader, bvNodeCount), INT_MAX / 8); },
       kNotAddingUp},
      {"one polygon more",
       [](Payload& p) {
         const dtMeshHeader& h = FirstHeader(p);
         PutInFirstTile(p, offsetof(dtMeshHeader, polyCount), h.polyCount + 1);
       },
       "a tile's polygon counts disagree"},
      // Under the sanitizers this row also catches the sum of the two counts overflowing an int.
      {"off-mesh counts summing past INT_MAX",
       [](Payload& p) {
         PutInFirstTile(p, offsetof(dtMeshHeader, offMeshBase), INT_MAX / 2 + 7);
         PutInFirstTile(p, offsetof(dtMeshHeader, offMeshConCount), INT_MAX / 2 + 9);
       },
       "a tile's polygon counts disagree"},
      {"polygon corner past the vertices",
       [](Payload& p) {
         const size_t corner = PolysAt(p) + offsetof(dtPoly, verts);
         const unsigned short far = 0xfff0;
         std::memcpy(p.data() + kFirstTileInPayload + corner, &far, sizeof far);
       },
       "a polygon corner points past the vertices"},
      {"tile size one word short",
       [](Payload& p) {
         uint32_t size = 0;
         std::memcpy(&size, p.data() + kFirstTileInPayload - 4, 4);
         size -= 4;
         std::memcpy(p.data() + kFirstTileInPayload - 4, &size, 4);
       },
       kNotAddingUp},
  };
  for (const Case& c : cases) {
    const std::string crafted = Recrafted(good, hash, c.edit);
    WriteAll(file, crafted);
    std::string why;
    EXPECT_EQ(NavMesh::LoadCache(file, hash, &why), nullptr) << c.what;
    EXPECT_EQ(why, c.reason) << c.what;

    log.Clear();
    auto mesh = NavMesh::BuildOrLoad(in, dir.path(), log);
    ASSERT_NE(mesh, nullptr) << c.what;
    EXPECT_FALSE(mesh->loadedFromCache()) << c.what;
    EXPECT_EQ(mesh->polygonCount(), built->polygonCount()) << c.what;
    const std::string name = file.filename().string();
    EXPECT_EQ(log.entries().size(), 1u) << c.what;
    EXPECT_EQ(log.Count("NavMesh: cache file " + name + " is unusable (" + c.reason + "); set it aside as " + name +
                        ".bad, rebuilding"),
              1)
        << c.what;
    EXPECT_EQ(ReadAll(file.string() + ".bad"), crafted) << c.what;
    EXPECT_EQ(ReadAll(file), good) << c.what << ": the rebuilt mesh is cached again";
  }
}

}  // namespace
}  // namespace ks::test
