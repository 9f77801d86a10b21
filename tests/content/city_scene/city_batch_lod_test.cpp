// The plainer far mesh of each square of the town: what is set apart as near-only detail is left
// out of it, far-only stand-ins are in it alone, and it keeps the square's place and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "city_scene_fixture.h"
#include "content/city_scene/city_batches.h"
#include "engine/render/mesh_renderer.h"

namespace ks {
namespace {

std::set<std::tuple<float, float, float>> Colours(const Mesh& m) {
  std::set<std::tuple<float, float, float>> out;
  for (const Vec4& c : m.colors) out.insert({c.r, c.g, c.b});
  return out;
}

TEST(CityBatchLod, NearOnlyAndFarOnlyPartsGoIntoTheirOwnMesh) {
  CityBatches batches(64.0f);
  const Vec3 here(10.0f, 0.0f, 10.0f), there(100.0f, 0.0f, 10.0f);
  const Vec4 wall(0.8f, 0.7f, 0.6f, 1.0f), kerb(0.5f, 0.5f, 0.5f, 1.0f), crown(0.2f, 0.5f, 0.3f, 1.0f);
  batches.At(CityMaterial::Solid, here).AddBox(here, Vec3(4.0f), wall);
  {
    const CityLodScope near(batches, CityLod::NearOnly);
    batches.At(CityMaterial::Solid, here).AddBox(here + Vec3(0, 3, 0), Vec3(1.0f), kerb);
    {
      const CityLodScope far(batches, CityLod::FarOnly);
      batches.At(CityMaterial::Solid, here).AddPlane(here + Vec3(0, 5, 0), Vec2(2.0f), crown);
    }
    EXPECT_EQ(batches.lod(), CityLod::NearOnly);  // scopes put back what was set before them
  }
  EXPECT_EQ(batches.lod(), CityLod::Both);
  batches.At(CityMaterial::Solid, there).AddBox(there, Vec3(2.0f), wall);

  const CityBatches::Meshes a = batches.Build(CityMaterial::Solid, here);
  ASSERT_TRUE(a.near && a.far);
  EXPECT_EQ(a.near->triangleCount(), 24);     // both boxes
  EXPECT_EQ(a.far->triangleCount(), 12 + 2);  // the shared box and the stand-in
  EXPECT_EQ(Colours(*a.near), (std::set<std::tuple<float, float, float>>{{0.8f, 0.7f, 0.6f}, {0.5f, 0.5f, 0.5f}}));
  EXPECT_EQ(Colours(*a.far), (std::set<std::tuple<float, float, float>>{{0.8f, 0.7f, 0.6f}, {0.2f, 0.5f, 0.3f}}));
  // A square with nothing set apart needs no far mesh: it is drawn the same at any distance.
  const CityBatches::Meshes b = batches.Build(CityMaterial::Solid, there);
  ASSERT_TRUE(b.near);
  EXPECT_EQ(b.far, nullptr);
  // Nothing there at all.
  EXPECT_EQ(batches.Build(CityMaterial::Ground, here).near, nullptr);
}

TEST(CityBatchLod, OnlyDetailLeftOutOfASquareMakesItsFarMeshEmpty) {
  CityBatches batches(64.0f);
  {
    const CityLodScope near(batches, CityLod::NearOnly);
    batches.At(CityMaterial::Solid, Vec3(5.0f)).AddBox(Vec3(5.0f), Vec3(1.0f), Vec4(1.0f));
  }
  Engine engine;
  GameObject& parent = engine.CreateObject("Scenery");
  ASSERT_EQ(batches.Emit(engine, parent,
                         std::vector<MaterialPtr>(static_cast<size_t>(CityMaterial::Count), Material::Create())),
            1);
  std::vector<MeshRenderer*> made;
  parent.GetComponentsInChildren(made);
  ASSERT_EQ(made.size(), 1u);
  ASSERT_TRUE(made[0]->lodMesh);
  EXPECT_TRUE(made[0]->lodMesh->indices.empty());  // drawn only near by
  EXPECT_EQ(made[0]->mesh->triangleCount(), 12);
}

class ShippedTownLod : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { built_ = new test::BuiltCity(test::BuildHeadless(test::ShippedCity())); }
  static void TearDownTestSuite() {
    delete built_;
    built_ = nullptr;
  }
  static std::vector<MeshRenderer*> Batches(const char* prefix) {
    std::vector<MeshRenderer*> all, out;
    built_->scene.root->GetComponentsInChildren(all);
    for (MeshRenderer* r : all)
      if (r->gameObject().name.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
  }
  static test::BuiltCity* built_;
};
test::BuiltCity* ShippedTownLod::built_ = nullptr;

TEST_F(ShippedTownLod, FarMeshesAreLighterInTheSameColoursAndPlace) {
  // The ground keeps its surfaces and loses kerbs and marks; houses and trees lose more.
  const struct {
    const char* prefix;
    long farShareInTenths;
  } kinds[] = {{"Solid ", 6}, {"Ground ", 8}};
  for (const auto& [prefix, farShareInTenths] : kinds) {
    SCOPED_TRACE(prefix);
    const std::vector<MeshRenderer*> batches = Batches(prefix);
    ASSERT_FALSE(batches.empty());
    long nearTriangles = 0, farTriangles = 0;
    for (MeshRenderer* r : batches) {
      SCOPED_TRACE(r->gameObject().name);
      nearTriangles += r->mesh->triangleCount();
      if (!r->lodMesh) {
        farTriangles += r->mesh->triangleCount();
        continue;
      }
      farTriangles += r->lodMesh->triangleCount();
      if (r->lodMesh->indices.empty()) continue;
      // Inside the near mesh's box, give or take a cell of the near ground's grid (its cells go to
      // the square their middle lies in, the far mesh's are cut at the squares' edges, and by the
      // river both have corners pushed out onto the bank).
      const Bounds n = r->mesh->bounds(), f = r->lodMesh->bounds();
      const Vec3 slack(8.01f, 0.01f, 8.01f);
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(f.min(), n.min() - slack)));
      EXPECT_TRUE(glm::all(glm::lessThanEqual(f.max(), n.max() + slack)));
      // Every colour of the far mesh is one of the near mesh's, or close to one (the shade of a
      // bigger patch of grass, a tree's crown in its middle tier's green).
      const auto nc = Colours(*r->mesh);
      for (const auto& [fr, fg, fb] : Colours(*r->lodMesh)) {
        float nearest = 1.0f;
        for (const auto& [nr, ng, nb] : nc)
          nearest = std::min(nearest, std::max({std::fabs(fr - nr), std::fabs(fg - ng), std::fabs(fb - nb)}));
        EXPECT_LT(nearest, 0.085f) << fr << " " << fg << " " << fb;
      }
    }
    // Far off, the town costs a good deal fewer triangles.
    EXPECT_LT(farTriangles * 10, nearTriangles * farShareInTenths) << farTriangles << " of " << nearTriangles;
  }
}

TEST_F(ShippedTownLod, EveryBuildingStandsWholeInItsSquaresFarMesh) {
  const CityLayout& city = test::ShippedCity();
  const std::vector<MeshRenderer*> solid = Batches("Solid ");
  ASSERT_FALSE(city.buildings.empty());
  for (const Building& h : city.buildings) {
    // Its walls reach from the ground to its height over the footprint's centre.
    const Vec3 c = h.footprint.center;
    bool whole = false;
    for (MeshRenderer* r : solid) {
      const Mesh& far = r->lodMesh ? *r->lodMesh : *r->mesh;
      if (far.indices.empty()) continue;
      const Bounds b = far.bounds();
      whole = whole || (c.x >= b.min().x && c.x <= b.max().x && c.z >= b.min().z && c.z <= b.max().z &&
                        b.min().y <= 0.01f && b.max().y >= h.height - 0.01f);
    }
    EXPECT_TRUE(whole) << "building at " << c.x << ", " << c.z;
  }
}

}  // namespace
}  // namespace ks
