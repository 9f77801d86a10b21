#pragma once
// The map's picture: flat, upward-facing shapes (filled outlines and bands along lines) in one
// vertex-coloured mesh, so a whole town's map is one draw for a map camera. Shapes of one kind
// (blocks, roads) lie at one height; Over() raises the next kind, so it shows on top from above.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace ks::minimap {

class MapShapes {
 public:
  // `floor`: the height of the first shapes; `step`: how much Over() raises the next ones.
  explicit MapShapes(float floor = -0.6f, float step = 0.05f) : y_(floor), step_(step) {}

  // What is added from now on lies over what was added before.
  MapShapes& Over() {
    y_ += step_;
    return *this;
  }
  float height() const { return y_; }

  // A filled outline (x, z), either winding, convex or not, without holes.
  MapShapes& Fill(const std::vector<Vec2>& outline, Vec4 colour);
  MapShapes& Rect(Vec2 min, Vec2 max, Vec4 colour);
  // A band `width` wide along the line, with square ends and filled joints.
  MapShapes& Stroke(const std::vector<Vec2>& line, float width, Vec4 colour);

  MeshPtr Build() const;
  int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

 private:
  void Triangle(Vec2 a, Vec2 b, Vec2 c, Vec4 colour);
  float y_;
  float step_;
  std::vector<Vec3> positions_;
  std::vector<Vec4> colours_;
  std::vector<uint32_t> indices_;
};

}  // namespace ks::minimap
