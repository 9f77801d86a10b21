#pragma once
// Something agents steer round (the taxi carries one). It moves with its object. It does not
// carve the mesh: paths go through it and agents avoid it as they walk. Its shape is read when it
// is enabled (a box becomes a row of circles along its longer side).
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace ks {

class Navigation;

class NavMeshObstacle : public Component {
 public:
  enum class Shape { Box, Cylinder };
  Shape shape = Shape::Box;
  Vec3 center{0.0f};            // local
  Vec3 size{1.8f, 1.5f, 4.5f};  // box: local size; cylinder: x is the diameter, y the height

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  Navigation* nav_ = nullptr;
  std::vector<Vec3> circles_;  // local centres of the avoidance circles
  float circleRadius_ = 0.0f;
  std::vector<std::pair<int, int>> slots_;  // (crowd, slot) of each circle in each crowd
};

}  // namespace ks
