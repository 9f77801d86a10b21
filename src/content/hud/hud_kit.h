#pragma once
// The few building blocks every part of the drive's interface is made of — boxes, labels,
// cards, buttons — with the interface's colours, so screens built apart still match.
#include <string>

#include "engine/core/math.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_sprites.h"

namespace ks {

class Button;
class Engine;
class GameObject;
class Image;

namespace hud {

// Colours
inline constexpr Vec4 kCard{0.09f, 0.11f, 0.17f, 1.0f};
inline constexpr Vec4 kCardRaised{0.15f, 0.18f, 0.27f, 1.0f};
inline constexpr Vec4 kDim{0.02f, 0.03f, 0.06f, 0.62f};
inline constexpr Vec4 kAmber{1.0f, 0.76f, 0.12f, 1.0f};
inline constexpr Vec4 kInk{0.08f, 0.08f, 0.1f, 1.0f};
inline constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Vec4 kMuted{0.72f, 0.77f, 0.88f, 1.0f};
inline constexpr Vec4 kGreen{0.16f, 0.64f, 0.32f, 1.0f};
inline constexpr Vec4 kBlue{0.2f, 0.45f, 0.86f, 1.0f};
inline constexpr Vec4 kRed{0.84f, 0.24f, 0.22f, 1.0f};
inline constexpr Vec4 kGrey{0.3f, 0.34f, 0.43f, 1.0f};
inline constexpr Vec4 kViolet{0.52f, 0.3f, 0.86f, 1.0f};
inline constexpr Vec4 kGlass{0.05f, 0.06f, 0.09f, 0.72f};

struct Place {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};
};

class Kit {
 public:
  explicit Kit(Engine& engine);

  Engine& engine() { return engine_; }
  // Generated shapes; empty sprites (plain rectangles) when the engine has no UI service.
  Sprite Rounded(int radius);
  Sprite Disc();
  Sprite Ring(float thickness);
  Sprite Icon(UiIcon icon);
  Sprite Arrow(UiArrow direction);

  GameObject& Box(GameObject& parent, const std::string& name, const Place& at);
  // Fills its parent, inset on every side.
  GameObject& Stretched(GameObject& parent, const std::string& name, float inset = 0.0f);
  Image& Paint(GameObject& o, const Sprite& sprite, Vec4 color);
  // A label filling its own new child of `parent`.
  Text& Label(GameObject& parent, const std::string& name, const std::string& text, float size, Vec4 color,
              TextAnchor align = TextAnchor::MiddleCenter);
  // A label in a box of its own.
  Text& LabelAt(GameObject& parent, const std::string& name, const Place& at, const std::string& text, float size,
                Vec4 color, TextAnchor align = TextAnchor::MiddleCenter);
  Image& IconAt(GameObject& parent, const std::string& name, const Place& at, const Sprite& sprite, Vec4 color);

  // A rounded, coloured button with a label and an optional icon before it.
  Button& TextButton(GameObject& parent, const std::string& name, const Place& at, const std::string& text, Vec4 color,
                     const Sprite& icon = {});
  // A round button showing one icon.
  Button& RoundButton(GameObject& parent, const std::string& name, const Place& at, const Sprite& icon, Vec4 color);

  // A full-window screen: a dimmed backdrop that takes every press, hidden at first.
  GameObject& Screen(GameObject& canvas, const std::string& name);
  // A card centred in a screen, with an accent strip along its top.
  GameObject& Card(GameObject& screen, const std::string& name, Vec2 size, Vec4 accent);
  // A card's title, near its top.
  Text& Title(GameObject& card, const std::string& text, Vec4 color = kWhite);

 private:
  Engine& engine_;
  UiSprites* art_;
};

}  // namespace hud
}  // namespace ks
