// The on-screen driving controls (six layouts the player chooses between) and the game
// buttons. The same description of each layout draws the live controls and the miniature
// previews on the pause screen, so the two never disagree.
#include <string>
#include <vector>

#include "content/hud/hud_art.h"
#include "content/hud/hud_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/frontend/controls_type.h"
#include "game/frontend/set_controls.h"
#include "packages/vehicle/mobile_buttons.h"
#include "packages/vehicle/on_screen_pedal.h"
#include "packages/vehicle/on_screen_wheel.h"

namespace ks::hud {

namespace {

enum class Piece { Left, Right, Brake, Gas, Wheel, Tilt };

// One control of a layout, standing on the bottom edge: `side` 0 hangs it from the left
// corner, 1 from the right; `x` is its outer edge's distance in from that corner.
struct Part {
  Piece piece;
  float side, x, width, height;
};

constexpr float kFloor = 40.0f;

const std::vector<Part>& LayoutParts(int layout) {
  static const std::vector<Part> kLayouts[ControlsType::kLayoutCount] = {
      // 0: arrows on the left, pedals on the right
      {{Piece::Left, 0, 50, 170, 170},
       {Piece::Right, 0, 250, 170, 170},
       {Piece::Brake, 1, 250, 180, 180},
       {Piece::Gas, 1, 50, 150, 270}},
      // 1: the same mirrored, and larger
      {{Piece::Gas, 0, 50, 180, 320},
       {Piece::Brake, 0, 250, 190, 190},
       {Piece::Left, 1, 250, 190, 190},
       {Piece::Right, 1, 50, 190, 190}},
      // 2: the wheel on the left, pedals on the right
      {{Piece::Wheel, 0, 50, 340, 340}, {Piece::Brake, 1, 250, 180, 180}, {Piece::Gas, 1, 50, 150, 270}},
      // 3: pedals on the left, the wheel on the right
      {{Piece::Gas, 0, 50, 150, 270}, {Piece::Brake, 0, 250, 180, 180}, {Piece::Wheel, 1, 50, 340, 340}},
      // 4: tilt to steer, both pedals on the right
      {{Piece::Tilt, 0, 60, 150, 150}, {Piece::Brake, 1, 250, 180, 180}, {Piece::Gas, 1, 50, 150, 270}},
      // 5: tilt to steer, brake under the left thumb and gas under the right
      {{Piece::Brake, 0, 50, 200, 200}, {Piece::Tilt, 0, 290, 120, 120}, {Piece::Gas, 1, 50, 160, 290}},
  };
  return kLayouts[layout];
}

const char* PieceName(Piece p) {
  switch (p) {
    case Piece::Left:
      return "SteerLeft";
    case Piece::Right:
      return "SteerRight";
    case Piece::Brake:
      return "Brake";
    case Piece::Gas:
      return "Gas";
    case Piece::Wheel:
      return "SteeringWheel";
    case Piece::Tilt:
      return "TiltHint";
  }
  return "?";
}

constexpr Vec4 kGasTint{0.62f, 0.92f, 0.68f, 0.94f};
constexpr Vec4 kBrakeTint{0.98f, 0.6f, 0.55f, 0.94f};

// Draws one control at `scale` of its size (1 live, small in a preview); returns its object.
GameObject& DrawPiece(Kit& kit, GameObject& parent, const Part& p, float scale) {
  const Vec2 size{p.width * scale, p.height * scale};
  // Pivoted at the middle, so the wheel turns about its hub.
  const float fromCorner = (p.x + p.width * 0.5f) * scale;
  const Vec2 at{p.side == 0 ? fromCorner : -fromCorner, (kFloor + p.height * 0.5f) * scale};
  GameObject& o = kit.Box(parent, PieceName(p.piece), {{p.side, 0}, at, size});
  const int radius = scale < 1.0f ? 4 : 28;
  switch (p.piece) {
    case Piece::Left:
    case Piece::Right: {
      kit.Paint(o, kit.Rounded(radius), kGlass);
      const UiArrow dir = p.piece == Piece::Left ? UiArrow::Left : UiArrow::Right;
      kit.IconAt(o, "Arrow", {{0.5f, 0.5f}, {0, 0}, size * 0.56f}, kit.Arrow(dir), kWhite);
      break;
    }
    case Piece::Brake:
    case Piece::Gas: {
      const bool gas = p.piece == Piece::Gas;
      Image& plate = kit.Paint(o, PaintPedal(gas, scale < 1.0f ? 32 : 128), gas ? kGasTint : kBrakeTint);
      plate.preserveAspect = false;
      if (scale >= 1.0f)
        kit.LabelAt(o, "Label", {{0.5f, 0}, {0, 10}, {p.width, 40}, {0.5f, 0}}, gas ? "GAS" : "BRAKE", 26,
                    {0.08f, 0.1f, 0.14f, 0.85f});
      break;
    }
    case Piece::Wheel:
      kit.Paint(o, PaintSteeringWheel(scale < 1.0f ? 64 : 256), kWhite);
      break;
    case Piece::Tilt:
      kit.Paint(o, kit.Disc(), kGlass).raycastTarget = false;
      kit.IconAt(o, "Phone", {{0.5f, 0.5f}, {0, 0}, size * 0.7f}, PaintTiltPhone(scale < 1.0f ? 48 : 128),
                 {1, 1, 1, 0.85f});
      break;
  }
  return o;
}

}  // namespace

void DrawLayoutPreview(Kit& kit, GameObject& parent, int layout) {
  if (layout < 0 || layout >= ControlsType::kLayoutCount) return;
  // The parent stands for the whole window; the pieces shrink with it, a little less than the
  // window does so they stay legible.
  const float scale = parent.GetComponent<RectTransform>()->sizeDelta.x / 1920.0f * 1.5f;
  for (const Part& p : LayoutParts(layout)) {
    GameObject& o = DrawPiece(kit, parent, p, scale);
    if (Image* img = o.GetComponent<Image>()) img->raycastTarget = false;
  }
  static const char* const kNames[ControlsType::kLayoutCount] = {"Arrows",         "Arrows, swapped sides",
                                                                 "Steering wheel", "Steering wheel, swapped sides",
                                                                 "Tilt to steer",  "Tilt, split pedals"};
  GameObject& caption = kit.Box(parent, "Caption", {{0.5f, 1}, {0, -10}, {360, 40}, {0.5f, 1}});
  kit.Paint(caption, kit.Rounded(14), {0.05f, 0.06f, 0.09f, 0.7f}).raycastTarget = false;
  kit.Label(caption, "Text", std::to_string(layout + 1) + "/6  " + kNames[layout], 24, kWhite);
}

void BuildControls(Kit& kit, GameObject& canvas, DriveHud& hud) {
  GameObject& area = kit.Stretched(canvas, "RCCButtons");
  hud.rccButtons = &area;
  auto& holder = area.AddComponent<vehicle::MobileButtons>();
  hud.mobileButtons = &holder;
  auto& controls = area.AddComponent<ControlsType>();
  hud.controlsType = &controls;
  for (int layout = 0; layout < ControlsType::kLayoutCount; ++layout) {
    GameObject& o = kit.Stretched(area, "Controls" + std::to_string(layout));
    o.SetActive(false);
    auto& set = o.AddComponent<SetControls>();
    set.rCC_MobileButtons = &holder;
    for (const Part& p : LayoutParts(layout)) {
      GameObject& piece = DrawPiece(kit, o, p, 1.0f);
      switch (p.piece) {
        case Piece::Left:
          set.leftButton = &piece.AddComponent<vehicle::OnScreenPedal>();
          break;
        case Piece::Right:
          set.rightButton = &piece.AddComponent<vehicle::OnScreenPedal>();
          break;
        case Piece::Brake:
          set.brakeButton = &piece.AddComponent<vehicle::OnScreenPedal>();
          break;
        case Piece::Gas:
          set.gasButton = &piece.AddComponent<vehicle::OnScreenPedal>();
          break;
        case Piece::Wheel:
          set.steeringWheel = &piece.AddComponent<vehicle::OnScreenWheel>();
          break;
        case Piece::Tilt:
          break;
      }
    }
    controls.Controls.emplace_back(&o);
    hud.layouts.emplace_back(&set);
  }

  GameObject& buttons = kit.Stretched(canvas, "GPButtons");
  hud.gpButtons = &buttons;
  hud.pauseButton =
      &kit.RoundButton(buttons, "Pause", {{1, 1}, {-36, -32}, {112, 112}, {1, 1}}, kit.Icon(UiIcon::Pause), kGlass);
  hud.mapButton =
      &kit.RoundButton(buttons, "Map", {{1, 1}, {-168, -32}, {112, 112}, {1, 1}}, kit.Icon(UiIcon::MapPin), kGlass);
  hud.objectiveAgainButton =
      &kit.RoundButton(buttons, "Objective", {{1, 1}, {-300, -32}, {112, 112}, {1, 1}}, kit.Icon(UiIcon::Star), kGlass);
  hud.hornButton = &kit.RoundButton(buttons, "Horn", {{1, 0.5f}, {-40, 60}, {124, 124}, {1, 0.5f}},
                                    kit.Icon(UiIcon::Horn), {0.9f, 0.62f, 0.08f, 0.92f});
}

}  // namespace ks::hud
