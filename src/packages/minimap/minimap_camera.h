#pragma once
// The minimap's eye: an orthographic camera straight above the followed object, drawing only
// the map layers into a square texture a HUD image shows. The map turns with the followed
// object's heading (its forward is always up) or stays north-up.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"

namespace ks {
class Camera;
class GameObject;
}  // namespace ks

namespace ks::minimap {

class MinimapCamera : public Component {
 public:
  Ref<GameObject> target;        // what the map centres on (the player's vehicle)
  bool rotateWithTarget = true;  // false: north (+Z) stays up
  // Set: the map turns with this object's heading instead (the view's camera, so the map and
  // the view agree on which way is ahead, whichever way the vehicle faces).
  Ref<GameObject> headingFrom;
  float viewSize = 70.0f;  // metres from the centre to the top edge
  float height = 40.0f;    // metres above the target; low, so fog on lines stays faint
  int textureSize = 384;   // pixels, square
  uint32_t mapLayers = 0;  // layer bits the map is drawn from (its shapes and icons)
  Vec4 background{0.13f, 0.16f, 0.2f, 1.0f};

  void Awake() override;
  void LateUpdate() override;

  // Puts the camera over the target now (LateUpdate does it every frame), with the settings
  // above (the texture's size is read once, on waking).
  void Follow();
  // The map's heading: the yaw that points up on the picture (0 = north).
  float heading() const { return heading_; }
  Camera* camera() const { return camera_; }
  const TexturePtr& texture() const { return texture_; }

 private:
  void Apply();
  Camera* camera_ = nullptr;
  TexturePtr texture_;
  float heading_ = 0.0f;
};

}  // namespace ks::minimap
