/*
 * Turns a few placement numbers into finished interface objects: plain boxes, painted shapes,
 * labels, buttons, screens and cards. The larger builders are made from the smaller ones: nearly
 * all start from Box or Stretched for the rectangle, then add an image or a text. The constructor
 * looks up the UI service once, and the shape methods draw from its sprites. The order in which
 * children are created matters, because callers find a button's label by its place among the
 * children.
 */
#include "content/hud/hud_kit.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace ks::hud {

Kit::Kit(Engine& engine) : engine_(engine) {
  UiSystem* ui = engine.Get<UiSystem>();
  art_ = ui ? &ui->sprites() : nullptr;
}

Sprite Kit::Rounded(int radius) { return art_ ? art_->RoundedRect(radius) : Sprite{}; }
Sprite Kit::Disc() { return art_ ? art_->Circle(128) : Sprite{}; }
Sprite Kit::Ring(float thickness) { return art_ ? art_->Ring(256, thickness) : Sprite{}; }
Sprite Kit::Icon(UiIcon icon) { return art_ ? art_->Icon(icon, 128) : Sprite{}; }
Sprite Kit::Arrow(UiArrow direction) { return art_ ? art_->Arrow(direction, 128) : Sprite{}; }

GameObject& Kit::Box(GameObject& parent, const std::string& name, const Place& at) {
  GameObject& o = engine_.CreateObject(name, &parent);
  o.AddComponent<RectTransform>().SetAnchor(at.anchor).SetPivot(at.pivot).SetPosition(at.position).SetSize(at.size);
  return o;
}

GameObject& Kit::Stretched(GameObject& parent, const std::string& name, float inset) {
  GameObject& o = engine_.CreateObject(name, &parent);
  // The far corner takes the negated inset: with 12, a 300-wide parent gives a 276-wide child.
  o.AddComponent<RectTransform>().Stretch({inset, inset}, {-inset, -inset});
  return o;
}

Image& Kit::Paint(GameObject& o, const Sprite& sprite, Vec4 color) {
  Image& img = o.AddComponent<Image>();
  img.sprite = sprite;
  // Rounded rectangles have borders: sliced keeps their corners round at any size.
  img.type = sprite.border != Vec4(0.0f) ? Image::Type::Sliced : Image::Type::Simple;
  img.color = color;
  return img;
}

Text& Kit::Label(GameObject& parent, const std::string& name, const std::string& text, float size, Vec4 color,
                 TextAnchor align) {
  // The text gets a child of its own, so the parent can carry a painted image as well.
  GameObject& o = Stretched(parent, name);
  Text& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = align;
  return t;
}

Text& Kit::LabelAt(GameObject& parent, const std::string& name, const Place& at, const std::string& text, float size,
                   Vec4 color, TextAnchor align) {
  GameObject& o = Box(parent, name, at);
  Text& t = o.AddComponent<Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  t.alignment = align;
  return t;
}

Image& Kit::IconAt(GameObject& parent, const std::string& name, const Place& at, const Sprite& sprite, Vec4 color) {
  GameObject& o = Box(parent, name, at);
  Image& img = Paint(o, sprite, color);
  // Lets a press pass through to whatever lies beneath, such as the button the icon decorates.
  img.raycastTarget = false;
  img.preserveAspect = true;
  return img;
}

Button& Kit::TextButton(GameObject& parent, const std::string& name, const Place& at, const std::string& text,
                        Vec4 color, const Sprite& icon) {
  GameObject& o = Box(parent, name, at);
  Paint(o, Rounded(24), color);
  // A darker lip along the bottom gives the face some depth.
  GameObject& lip = engine_.CreateObject("Lip", &o);
  lip.AddComponent<RectTransform>()
      .SetAnchors({0, 0}, {1, 0})
      .SetPivot({0.5f, 0})
      .SetSize({-16, 8})
      .SetPosition({0, 4});
  Paint(lip, Rounded(4), {0, 0, 0, 0.22f}).raycastTarget = false;
  // A 100-high button would give 42 and is held to 40; a 70-high one gets 29.4.
  const float size = std::min(40.0f, at.size.y * 0.42f);
  if (icon) {
    const float iconSize = at.size.y * 0.5f;
    // An estimate of 0.56 of the font size per byte, used to centre icon and label as one group.
    // "Free" at size 40 is 89.6 wide; with a 50-wide icon and the 16 gap, the group starts at
    // -77.8. Text outside ASCII counts more than one per character.
    const float textWidth = static_cast<float>(text.size()) * size * 0.56f;
    const float left = -(iconSize + 16.0f + textWidth) * 0.5f;
    IconAt(o, "Icon", {{0.5f, 0.5f}, {left + iconSize * 0.5f, 0}, {iconSize, iconSize}}, icon, kWhite);
    // The pivot is on the left edge, so the position is where the text begins; the extra 40 gives
    // slack when the estimate falls short.
    LabelAt(o, "Label", {{0.5f, 0.5f}, {left + iconSize + 16.0f, 0}, {textWidth + 40.0f, at.size.y}, {0, 0.5f}}, text,
            size, kWhite, TextAnchor::MiddleLeft);
  } else {
    Label(o, "Label", text, size, kWhite);
  }
  return o.AddComponent<Button>();
}

Button& Kit::RoundButton(GameObject& parent, const std::string& name, const Place& at, const Sprite& icon, Vec4 color) {
  GameObject& o = Box(parent, name, at);
  Paint(o, Disc(), color);
  // An empty sprite leaves the disc bare, for callers that draw their own mark on it.
  if (icon) IconAt(o, "Icon", {{0.5f, 0.5f}, {0, 0}, at.size * 0.52f}, icon, kWhite);
  return o.AddComponent<Button>();
}

GameObject& Kit::Screen(GameObject& canvas, const std::string& name) {
  GameObject& o = Stretched(canvas, name);
  Paint(o, {}, kDim);  // takes presses, so nothing under an open screen can be driven
  o.SetActive(false);
  return o;
}

GameObject& Kit::Card(GameObject& screen, const std::string& name, Vec2 size, Vec4 accent) {
  GameObject& card = Box(screen, name, {{0.5f, 0.5f}, {0, 0}, size});
  Paint(card, Rounded(32), kCard);
  GameObject& strip = engine_.CreateObject("Accent", &card);
  // The anchors span the card's top edge, so the width is relative: -64 leaves 32 free at each
  // end.
  strip.AddComponent<RectTransform>()
      .SetAnchors({0, 1}, {1, 1})
      .SetPivot({0.5f, 1})
      .SetSize({-64, 10})
      .SetPosition({0, -14});
  Paint(strip, Rounded(5), accent).raycastTarget = false;
  return card;
}

Text& Kit::Title(GameObject& card, const std::string& text, Vec4 color) {
  // The width comes from the card's sizeDelta, so the card needs a fixed size as Card gives it:
  // 920 wide makes a 840-wide title.
  Text& t = LabelAt(card, "Title",
                    {{0.5f, 1}, {0, -40}, {card.GetComponent<RectTransform>()->sizeDelta.x - 80, 90}, {0.5f, 1}}, text,
                    60, color);
  return t;
}

}  // namespace ks::hud
