#pragma once
// A flat picture in the world: a marker over a waiting passenger, an icon over a garage, a
// label made as a texture. It is `size` metres, centred on its object, alpha blended, and either
// turns to face the camera (billboard) or lies in its object's XY plane, seen from -Z.
#include "engine/core/math.h"
#include "engine/render/render_component.h"
#include "engine/render/texture.h"

namespace ks {

class SpriteRenderer : public RenderComponent {
 public:
  TexturePtr texture;  // nullptr: a plain rectangle of `color`
  Vec2 size{1.0f, 1.0f};
  Vec4 color{1.0f};  // multiplied with the texture
  bool billboard = true;
};

}  // namespace ks
