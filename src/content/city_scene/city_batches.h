#pragma once
// Scenery merged while the city is assembled: one MeshBuilder per material and per square of the
// town, emitted as static renderers; and the triangles of the one ground collider.
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/draw_reach.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace ks {

class Engine;
class GameObject;

// The materials the city is drawn with; vertex colours carry the palette.
// Props are drawn like Solid but merged apart from it, so a view can stop drawing them nearer.
enum class CityMaterial { Ground, Solid, Water, WindowsDark, WindowsLit, LampHeads, Props, Count };
// How far each material's batches are drawn: props and lamp heads as props, windows as marks on
// the walls, the rest as scenery.
DrawDetail CityMaterialDetail(CityMaterial material);

class CityBatches {
 public:
  explicit CityBatches(float square) : square_(square) {}
  // The builder for scenery of this material standing at `where`.
  MeshBuilder& At(CityMaterial material, Vec3 where);
  // A flat or upright quad (corners in order, either winding) facing `normal`.
  void Quad(CityMaterial material, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec4 colour);
  // Another mesh carried by `transform`, placed by the transform's origin.
  void Mesh(CityMaterial material, const ks::Mesh& mesh, const Mat4& transform, Vec4 tint = Vec4(1.0f));
  // One static renderer per non-empty builder, under `parent`. Returns how many were made.
  int Emit(Engine& engine, GameObject& parent, const std::vector<MaterialPtr>& materials) const;

 private:
  float square_;
  std::map<std::tuple<int, int, int>, MeshBuilder> builders_;
};

// Triangles for a MeshCollider, in world space.
struct ColliderSoup {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
  void Triangle(Vec3 a, Vec3 b, Vec3 c);
  void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

// Normal of a planar polygon's first three corners, turned to point along `towards`.
Vec3 FacingNormal(Vec3 a, Vec3 b, Vec3 c, Vec3 towards);

}  // namespace ks
