#include "content/city_scene/city_batches.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {
// Indexed by CityMaterial's value in Emit, so the order must follow the enum.
const char* const kNames[] = {"Ground", "Solid", "Water", "Windows", "Lit Windows", "Lamp Heads", "Props"};
// The ways a wall faces in the town's grid; 0: any (a batch facing many ways).
const Vec3 kFacings[] = {Vec3(0.0f), kRight, -kRight, kForward, -kForward};
const char* const kFacingNames[] = {"", " east", " west", " north", " south"};

// Needs a unit normal: a dot product above 0.9999 means within about 0.8 degrees of a facing. A
// wall turned further gets 0 and joins the batch that may face any way.
int FacingOf(Vec3 normal) {
  for (int i = 1; i < 5; ++i)
    if (glm::dot(normal, kFacings[i]) > 0.9999f) return i;
  return 0;
}
}  // namespace

DrawDetail CityMaterialDetail(CityMaterial material) {
  switch (material) {
    case CityMaterial::Props:
    case CityMaterial::LampHeads:
      return DrawDetail::Prop;
    case CityMaterial::WindowsDark:
    case CityMaterial::WindowsLit:
      return DrawDetail::Surface;
    default:
      return DrawDetail::Scenery;
  }
}

// Floor rather than a plain cast keeps the squares around zero apart: with a side of 50, x = -10
// lands in square -1, where a cast would give 0 and mix it with x = 10.
CityBatches::Key CityBatches::KeyOf(CityMaterial material, Vec3 where, int facing) const {
  const int cx = static_cast<int>(std::floor(where.x / square_));
  const int cz = static_cast<int>(std::floor(where.z / square_));
  return {static_cast<int>(material), cz, cx, facing};
}

MeshBuilder& CityBatches::At(const Key& key) { return builders_[static_cast<int>(lod_)][key]; }

MeshBuilder& CityBatches::At(CityMaterial material, Vec3 where) { return At(KeyOf(material, where)); }

CityBatches::Meshes CityBatches::Build(CityMaterial material, Vec3 where) const {
  return Build(KeyOf(material, where));
}

CityBatches::Meshes CityBatches::Build(const Key& key) const {
  auto find = [&](CityLod lod) -> const MeshBuilder* {
    const auto& builders = builders_[static_cast<int>(lod)];
    const auto it = builders.find(key);
    return it == builders.end() || it->second.vertexCount() == 0 ? nullptr : &it->second;
  };
  const MeshBuilder *both = find(CityLod::Both), *nearOnly = find(CityLod::NearOnly), *farOnly = find(CityLod::FarOnly);
  // Shared scenery first in both meshes: the batches' order (topmost surfaces first) holds.
  auto merged = [&](const MeshBuilder* extra) {
    if (!both) return extra ? extra->Build() : MeshBuilder().Build();
    if (!extra) return both->Build();
    MeshBuilder out = *both;
    out.AddMesh(*extra->Build(), Mat4(1.0f));
    return out.Build();
  };
  Meshes out;
  // FarOnly scenery only stands in for something: without shared or near scenery both meshes stay
  // null and Emit passes the key over.
  if (!both && !nearOnly) return out;
  out.near = merged(nearOnly);
  // With NearOnly scenery alone, merged(nullptr) gives an empty far mesh rather than null, which
  // tells a square with nothing to show far off from one without a far mesh.
  if (nearOnly || farOnly) out.far = merged(farOnly);
  return out;
}

void CityBatches::Quad(CityMaterial material, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec4 colour) {
  const int facing = CityMaterialDetail(material) == DrawDetail::Surface ? FacingOf(normal) : 0;
  At(KeyOf(material, (a + c) * 0.5f, facing)).AddPolygon({a, b, c, d}, normal, colour);
}

void CityBatches::Mesh(CityMaterial material, const ks::Mesh& mesh, const Mat4& transform, Vec4 tint) {
  At(material, Vec3(transform[3])).AddMesh(mesh, transform, tint);
}

int CityBatches::Emit(Engine& engine, GameObject& parent, const std::vector<MaterialPtr>& materials) const {
  std::set<Key> keys;
  for (const auto& builders : builders_)
    for (const auto& [key, builder] : builders) keys.insert(key);
  int made = 0;
  for (const Key& key : keys) {
    Meshes meshes = Build(key);
    if (!meshes.near || meshes.near->indices.empty()) continue;
    const int m = std::get<0>(key);
    GameObject& o = engine.CreateObject(std::string(kNames[m]) + " " + std::to_string(std::get<2>(key)) + "," +
                                            std::to_string(std::get<1>(key)) + kFacingNames[std::get<3>(key)],
                                        &parent);
    auto& r = o.AddComponent<MeshRenderer>(std::move(meshes.near), materials[m]);
    r.lodMesh = std::move(meshes.far);
    r.isStatic = true;
    r.castShadows = materials[m]->castShadows;
    r.detail = CityMaterialDetail(static_cast<CityMaterial>(m));
    r.facing = kFacings[std::get<3>(key)];
    ++made;
  }
  return made;
}

void ColliderSoup::Triangle(Vec3 a, Vec3 b, Vec3 c) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

// The winding of the corners does not matter, as a normal pointing against `towards` is flipped.
// Corners on one line or one spot have no normal, so `towards` is used instead, or up when that is
// zero.
Vec3 FacingNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 towards) {
  Vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-8f) return glm::length(towards) > 0.0f ? glm::normalize(towards) : kUp;
  n /= len;
  return glm::dot(n, towards) < 0.0f ? -n : n;
}

}  // namespace ks
