#pragma once
// The arrow over the taxi: points from the taxi to where the route leads, and hides while there
// is no target. Its first child is the arrow's mesh.
#include "engine/scene/component.h"

namespace ks {

class TargetArrow : public Component {
 public:
  void LateUpdate() override;
};

}  // namespace ks
