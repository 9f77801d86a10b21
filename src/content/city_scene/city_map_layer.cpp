/*
 * Flattens the layout into one unlit mesh of coloured shapes and puts it on the map's own layer.
 * Blocks go in first, then water, then streets, with Over called between the groups, so the order
 * of the loops must hold for streets to show across the river. The MapArea beside the mesh takes
 * the town's own bounds.
 */
#include "content/city_scene/city_map_layer.h"

#include <vector>

#include "content/city/city_layout.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/minimap/map_area.h"
#include "packages/minimap/map_shapes.h"

namespace ks {

namespace {

constexpr Vec4 kBlock = Rgb(72, 80, 96);
constexpr Vec4 kGreen = Rgb(52, 96, 66);
constexpr Vec4 kWater = Rgb(44, 98, 160);
constexpr Vec4 kRoad = Rgb(150, 160, 176);

// Seen from above: height is dropped and the world's z becomes the plan's y.
std::vector<Vec2> Plan(const Quad& q) {
  std::vector<Vec2> out;
  for (const Vec3& p : q) out.push_back({p.x, p.z});
  return out;
}

}  // namespace

GameObject& BuildCityMapLayer(const CityLayout& city, GameObject& parent) {
  minimap::MapShapes shapes;
  // Parks and plazas fill their whole block, so their greens need no shapes of their own.
  for (const Block& b : city.blocks) shapes.Rect(b.min, b.max, b.use == BlockUse::Buildings ? kBlock : kGreen);
  shapes.Over();
  for (const River& r : city.rivers)
    for (const Quad& w : r.water) shapes.Fill(Plan(w), kWater);
  shapes.Over();
  for (const RoadEdge& e : city.edges) shapes.Stroke({{e.start.x, e.start.z}, {e.end.x, e.end.z}}, e.width, kRoad);
  // A node whose box has no extent in either one of the two directions, such as min equal to max,
  // adds no shape.
  for (const RoadNode& n : city.nodes)
    if (n.boxMax.x > n.boxMin.x && n.boxMax.y > n.boxMin.y) shapes.Rect(n.boxMin, n.boxMax, kRoad);

  GameObject& map = parent.engine().CreateObject("CityMap", &parent);
  map.layer = kMapLayer;
  auto& area = map.AddComponent<minimap::MapArea>();
  area.min = city.min;
  area.max = city.max;
  auto material = Material::Create(Vec4(1.0f), Material::Shading::Unlit);
  material->castShadows = false;
  auto& renderer = map.AddComponent<MeshRenderer>(shapes.Build(), material);
  renderer.castShadows = false;
  renderer.isStatic = true;
  return map;
}

}  // namespace ks
