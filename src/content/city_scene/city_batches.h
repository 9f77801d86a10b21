#pragma once
// Scenery merged while the city is assembled: one MeshBuilder per material and per square of the
// town, emitted as static renderers; and the triangles of the one ground collider.
// Each square also gets a plainer mesh for far views (MeshRenderer::lodMesh): what is added while
// the batches are set to NearOnly (kerbs, lane marks, plinths, awnings, trees in full) is left
// out of it, what is added as FarOnly (a roof's plain top, a tree's simple crown) stands in for
// that in it alone. Colours and footprints are those of the near mesh, so the switch is hardly
// seen under the fog.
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

// Which of a square's two meshes scenery goes into.
enum class CityLod { Both, NearOnly, FarOnly };

class CityBatches {
 public:
  explicit CityBatches(float square) : square_(square) {}
  // Where what is added from now on goes (Both until set).
  void SetLod(CityLod lod) { lod_ = lod; }
  CityLod lod() const { return lod_; }
  // Side of the squares, in metres.
  float square() const { return square_; }
  // The builder for scenery of this material standing at `where` (in the current CityLod's part).
  MeshBuilder& At(CityMaterial material, Vec3 where);
  // A flat or upright quad (corners in order, either winding) facing `normal`. Marks on walls
  // (windows) are kept apart by the way they face, so a view from behind them all skips them.
  void Quad(CityMaterial material, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Vec4 colour);
  // Another mesh carried by `transform`, placed by the transform's origin.
  void Mesh(CityMaterial material, const ks::Mesh& mesh, const Mat4& transform, Vec4 tint = Vec4(1.0f));
  // One static renderer per material and square with a near mesh, under `parent`; squares with
  // NearOnly or FarOnly scenery get the far mesh as their lodMesh (empty when nothing of the
  // square stands far off). Returns how many were made.
  int Emit(Engine& engine, GameObject& parent, const std::vector<MaterialPtr>& materials) const;

  // A square's two meshes; `far` is null when the square has nothing set apart for either.
  struct Meshes {
    MeshPtr near, far;
  };
  Meshes Build(CityMaterial material, Vec3 where) const;

 private:
  using Key = std::tuple<int, int, int, int>;  // material, square z, square x, facing (kFacings)
  Key KeyOf(CityMaterial material, Vec3 where, int facing = 0) const;
  MeshBuilder& At(const Key& key);
  Meshes Build(const Key& key) const;
  float square_;
  CityLod lod_ = CityLod::Both;
  std::map<Key, MeshBuilder> builders_[3];  // by CityLod
};

// Sets the batches' CityLod for a scope, then puts the previous one back.
class CityLodScope {
 public:
  CityLodScope(CityBatches& batches, CityLod lod) : batches_(batches), previous_(batches.lod()) { batches.SetLod(lod); }
  ~CityLodScope() { batches_.SetLod(previous_); }
  CityLodScope(const CityLodScope&) = delete;
  CityLodScope& operator=(const CityLodScope&) = delete;

 private:
  CityBatches& batches_;
  CityLod previous_;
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
