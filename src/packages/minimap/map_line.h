#pragma once
// A world line (the route) repeated on the map as a flat band on a map layer. World lines draw
// in every camera at their own width, too thin to read from a map's height; the band is a mesh,
// so only the map cameras, which see its layer, draw it. Rebuilt only when the line changes.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {
class LineRenderer;
class MeshRenderer;
}  // namespace ks

namespace ks::minimap {

class MapLine : public Component {
 public:
  Ref<LineRenderer> source;
  float width = 4.0f;  // metres
  Vec4 colour{0.25f, 0.85f, 1.0f, 1.0f};
  float height = -0.3f;  // over the map's shapes, under the world line and the icons

  void Awake() override;
  void LateUpdate() override;
  // Whether the band shows anything now.
  bool drawn() const { return drawn_; }

 private:
  MeshRenderer* renderer_ = nullptr;
  std::vector<Vec3> last_;
  bool drawn_ = false;
};

}  // namespace ks::minimap
