// The same layout builds the same scene, object for object and vertex for vertex; another seed
// builds another.
#include <gtest/gtest.h>

#include <cstring>

#include "city_scene_fixture.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh_renderer.h"

namespace ks {
namespace {

struct Fingerprint {
  int objects = 0;
  uint64_t hash = 1469598103934665603ull;
  // Folds the bytes in one at a time by xor and multiply, so their order counts. Unsigned overflow
  // simply wraps.
  void Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  }
};

// Builds the city in an engine of its own. The hash follows the visiting order and compares raw
// float bytes, so no rounding difference is forgiven.
Fingerprint Take(const CityLayout& city) {
  const test::BuiltCity built = test::BuildHeadless(city);
  Fingerprint f;
  built.engine->VisitObjects(true, [&](GameObject& o) {
    ++f.objects;
    f.Add(o.name.data(), o.name.size());
    if (const auto* r = o.GetComponent<MeshRenderer>()) {
      f.Add(r->mesh->positions.data(), r->mesh->positions.size() * sizeof(Vec3));
      f.Add(r->mesh->colors.data(), r->mesh->colors.size() * sizeof(Vec4));
      f.Add(r->mesh->indices.data(), r->mesh->indices.size() * sizeof(uint32_t));
    }
    if (const auto* c = o.GetComponent<MeshCollider>()) f.Add(c->vertices.data(), c->vertices.size() * sizeof(Vec3));
    return true;
  });
  return f;
}

TEST(CitySceneRepeat, SameSeedSameSceneOtherSeedOtherScene) {
  const CityMap map = ShippedCityMap();
  // The first layout is the shared one and the second is generated anew, so this covers repeatable
  // generation as well as repeatable building. The count of 1000 keeps two nearly empty scenes
  // from passing as equal.
  const Fingerprint a = Take(test::ShippedCity()), b = Take(GenerateCity(map, map.seed));
  EXPECT_GT(a.objects, 1000);
  EXPECT_EQ(a.objects, b.objects);
  EXPECT_EQ(a.hash, b.hash);
  const Fingerprint c = Take(GenerateCity(map, map.seed + 1));
  EXPECT_NE(a.hash, c.hash);
}

}  // namespace
}  // namespace ks
