#pragma once
// Text standing in the world: number plates, shop signs, labels over things. The text is set
// in the game's font into a texture of its own and shown on a quad in the object's XY plane,
// readable from its front (-Z side: a viewer in front of the object looking along +Z). It sits on
// a MeshRenderer it adds to its object, and is set again only when something about it changes.
#include <string>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace ks {

class MeshRenderer;

class WorldText : public Component {
 public:
  enum class Align { Left, Center, Right };

  std::string text;
  float lineHeight = 0.1f;  // metres from one baseline to the next
  Vec4 color{1.0f};
  Vec4 background{0.0f};  // drawn behind the text where its alpha is above 0
  Align alignment = Align::Center;
  int pixelSize = 48;  // how finely the text is set

  void Awake() override;
  void LateUpdate() override;
  // Sets the text again now (LateUpdate does it when anything changed).
  void Rebuild();

  // What the last build made: the texture's size in pixels and the quad's in metres.
  int textureWidth() const { return built_.textureWidth; }
  int textureHeight() const { return built_.textureHeight; }
  Vec2 size() const { return built_.size; }
  const TexturePtr& texture() const { return texture_; }

 private:
  struct Built {
    std::string text;
    float lineHeight = -1;
    Vec4 color{-1}, background{-1};
    Align alignment = Align::Center;
    int pixelSize = 0;
    int textureWidth = 0, textureHeight = 0;
    Vec2 size{0.0f};
  };
  bool Changed() const;

  MeshRenderer* renderer_ = nullptr;
  MaterialPtr material_;
  TexturePtr texture_;
  Built built_;
};

}  // namespace ks
