// The town's merged scenery by how far it is drawn: the small props in batches of their own
// (drawn as props, with the solid look), the windows as marks on the walls, the rest as scenery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city_scene_fixture.h"
#include "content/city_scene/city_batches.h"
#include "engine/render/mesh_renderer.h"

namespace ks {
namespace {

std::vector<MeshRenderer*> SceneryBatches(const CityScene& scene) {
  std::vector<MeshRenderer*> out;
  scene.root->GetComponentsInChildren(out);
  std::erase_if(out, [](MeshRenderer* r) {
    const GameObject* parent =
        r->gameObject().transform().parent() ? &r->gameObject().transform().parent()->gameObject() : nullptr;
    return !parent || parent->name != "Scenery";
  });
  return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST(CityBatchDetail, EachMaterialIsDrawnAsFarAsWhatItHolds) {
  EXPECT_EQ(CityMaterialDetail(CityMaterial::Ground), DrawDetail::Scenery);
  EXPECT_EQ(CityMaterialDetail(CityMaterial::Solid), DrawDetail::Scenery);
  EXPECT_EQ(CityMaterialDetail(CityMaterial::Water), DrawDetail::Scenery);
  EXPECT_EQ(CityMaterialDetail(CityMaterial::Props), DrawDetail::Prop);
  EXPECT_EQ(CityMaterialDetail(CityMaterial::LampHeads), DrawDetail::Prop);
  EXPECT_EQ(CityMaterialDetail(CityMaterial::WindowsDark), DrawDetail::Surface);
  EXPECT_EQ(CityMaterialDetail(CityMaterial::WindowsLit), DrawDetail::Surface);
}

TEST(CityBatchDetail, LampPostsAndBenchesStandInPropBatchesWithTheSolidLook) {
  const CityLayout& city = test::ShippedCity();
  test::BuiltCity built = test::BuildHeadless(city);
  const std::vector<MeshRenderer*> batches = SceneryBatches(built.scene);
  ASSERT_FALSE(batches.empty());
  std::vector<MeshRenderer*> props;
  const Material* solid = nullptr;
  for (MeshRenderer* r : batches) {
    const std::string& name = r->gameObject().name;
    SCOPED_TRACE(name);
    EXPECT_TRUE(r->isStatic);
    if (StartsWith(name, "Props ")) {
      EXPECT_EQ(r->detail, DrawDetail::Prop);
      props.push_back(r);
    } else if (StartsWith(name, "Lamp Heads ")) {
      EXPECT_EQ(r->detail, DrawDetail::Prop);
    } else if (StartsWith(name, "Windows ") || StartsWith(name, "Lit Windows ")) {
      EXPECT_EQ(r->detail, DrawDetail::Surface);
      // Each batch faces one way of the grid, and so does every face in it: a view from behind
      // all of them may skip the batch.
      EXPECT_NEAR(glm::length(r->facing), 1.0f, 1e-6f);
      for (const Vec3& n : r->mesh->normals) EXPECT_GT(glm::dot(n, r->facing), 0.9999f);
    } else {
      EXPECT_EQ(r->detail, DrawDetail::Scenery);
      if (StartsWith(name, "Solid ")) solid = r->material.get();
    }
  }
  ASSERT_FALSE(props.empty());
  ASSERT_NE(solid, nullptr);
  for (MeshRenderer* r : props) EXPECT_EQ(r->material.get(), solid) << r->gameObject().name;
  // Every lamp post and bench of the layout lies in one of them.
  int placed = 0;
  for (const Prop& p : city.props) {
    if (p.kind == PropKind::Fountain) continue;
    bool inside = false;
    for (MeshRenderer* r : props) {
      const Bounds b = r->worldBounds();
      const Vec3 d = glm::abs(p.pose.position + Vec3(0.0f, 0.2f, 0.0f) - b.center);
      inside = inside || (d.x <= b.extents.x && d.y <= b.extents.y && d.z <= b.extents.z);
    }
    EXPECT_TRUE(inside) << "prop at " << p.pose.position.x << ", " << p.pose.position.z;
    ++placed;
  }
  EXPECT_GT(placed, 0);
}

}  // namespace
}  // namespace ks
