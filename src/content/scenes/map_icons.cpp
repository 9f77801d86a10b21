/*
 * Makes templates for map icons by stacking flat outlines: a dark shadow, a white rim, then the
 * colour. The outline helpers return points in metres, MapShapes turns them into one mesh, and
 * Shapes hangs that mesh on a child object. The templates hold only a name and a function, so
 * geometry is built when a template is run.
 */
#include "content/scenes/map_icons.h"

#include <cmath>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/minimap/map_shapes.h"

namespace ks {

namespace {

constexpr Vec4 kRim{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kShadow{0.05f, 0.06f, 0.08f, 1.0f};

std::vector<Vec2> Circle(float radius, int sides = 20) {
  std::vector<Vec2> out;
  for (int i = 0; i < sides; ++i) {
    // With 20 sides the points are 18 degrees apart and the last sits at 342. The first point is
    // not repeated at the end.
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

std::vector<Vec2> Arrow(float length, float grow) {
  // Arrow(10, 0) gives h = 5 and w = 3.6: tip at (0, 5), tail corners at (±3.6, -5) and the notch
  // between them at (0, -2.25).
  const float h = length * 0.5f + grow, w = length * 0.36f + grow;
  return {{0.0f, h}, {w, -h}, {0.0f, -h * 0.45f}, {-w, -h}};
}

// The icon's look on a child, so the icon can hide it without hiding itself.
void Shapes(GameObject& root, const minimap::MapShapes& shapes) {
  GameObject& look = root.engine().CreateObject("Look", &root);
  // Created on first use and then shared by all icons; the colours come from the shapes, so the
  // material stays white.
  static const MaterialPtr kFlat = [] {
    auto m = Material::Create(Vec4(1.0f), Material::Shading::Unlit);
    m->castShadows = false;
    return m;
  }();
  look.AddComponent<MeshRenderer>(shapes.Build(), kFlat).castShadows = false;
}

}  // namespace

Template MapDotIcon(const char* name, Vec4 colour, float radius) {
  return {name, [colour, radius](GameObject& root) {
            minimap::MapShapes shapes(0.0f, 0.02f);
            // For a radius of 10 the discs are 11.2, 10 and 7.2, leaving 1.2 of shadow and 2.8 of
            // white around the colour.
            shapes.Fill(Circle(radius * 1.12f), kShadow).Over();
            shapes.Fill(Circle(radius), kRim).Over();
            shapes.Fill(Circle(radius * 0.72f), colour);
            Shapes(root, shapes);
          }};
}

Template MapArrowIcon(const char* name, Vec4 colour, float length) {
  return {name, [colour, length](GameObject& root) {
            minimap::MapShapes shapes(0.0f, 0.02f);
            shapes.Fill(Arrow(length, length * 0.16f), kShadow).Over();
            shapes.Fill(Arrow(length, length * 0.08f), kRim).Over();
            shapes.Fill(Arrow(length, 0.0f), colour);
            Shapes(root, shapes);
          }};
}

}  // namespace ks
