// The dashboard along the bottom edge: the speed in the middle, the fuel gauge to its left and
// the damage gauge to its right. The needles are drawn pointing at their rest marks (empty,
// intact); the drive turns them about z.
#include <cmath>
#include <string>

#include "content/hud/dashboard_readout.h"
#include "content/hud/hud_art.h"
#include "content/hud/hud_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ks::hud {

namespace {

constexpr float kGauge = 200.0f;

// A round gauge: the dial from `rest` turning clockwise by `sweep` degrees, its last `warn`
// degrees (or first, when negative) in red; returns the needle's object.
GameObject& Gauge(Kit& kit, GameObject& parent, const std::string& name, Vec2 at, float rest, float sweep, float warn,
                  UiIcon icon, const char* lowMark, const char* highMark) {
  GameObject& g = kit.Box(parent, name, {{0.5f, 0.5f}, at, {kGauge, kGauge}});
  kit.Paint(g, kit.Disc(), {0.03f, 0.04f, 0.06f, 0.9f});
  GameObject& face = kit.Stretched(g, "Dial", 6);
  kit.Paint(face, PaintDialArc(rest - sweep, rest, 6), {0.85f, 0.88f, 0.95f, 1}).raycastTarget = false;
  GameObject& red = kit.Stretched(g, "Warning", 6);
  const float from = warn > 0 ? rest - sweep : rest + warn, to = warn > 0 ? rest - sweep + warn : rest;
  kit.Paint(red, PaintDialArc(from, to, 1), kRed).raycastTarget = false;
  kit.IconAt(g, "Icon", {{0.5f, 0.5f}, {0, -46}, {40, 40}}, kit.Icon(icon), kMuted);
  const float r = kGauge * 0.27f;
  auto mark = [&](const char* text, float degrees) {
    const float a = degrees * 0.01745329252f;
    kit.LabelAt(g, text, {{0.5f, 0.5f}, {r * std::cos(a), r * std::sin(a) - 4}, {44, 36}}, text, 22, kMuted);
  };
  mark(lowMark, rest);
  mark(highMark, rest - sweep);
  GameObject& needle = kit.Box(g, name + "Needle", {{0.5f, 0.5f}, {0, 0}, {kGauge, kGauge}});
  kit.Paint(needle, PaintNeedle(rest), {1.0f, 0.42f, 0.2f, 1}).raycastTarget = false;
  return needle;
}

}  // namespace

void BuildDashboard(Kit& kit, GameObject& canvas, DriveHud& hud) {
  GameObject& dash = kit.Box(canvas, "Dashboard", {{0.5f, 0}, {0, 18}, {720, 224}, {0.5f, 0}});
  kit.Paint(dash, kit.Rounded(40), kGlass).raycastTarget = false;
  // Fuel: empty at the upper left, full a quarter and a half turn clockwise at the upper right.
  hud.fuelNeedle = &Gauge(kit, dash, "FuelGauge", {-232, 0}, 157.5f, 135.0f, -22.0f, UiIcon::FuelPump, "E", "F");
  // Damage: intact at the upper left, wrecked 100 degrees on, the last part red.
  hud.DamageArrow = &Gauge(kit, dash, "DamageGauge", {232, 0}, 140.0f, 100.0f, 28.0f, UiIcon::Spanner, "OK", "!");

  GameObject& speed = kit.Box(dash, "Speedometer", {{0.5f, 0.5f}, {0, 6}, {280, 200}});
  hud.speedText = &kit.LabelAt(speed, "Speed", {{0.5f, 1}, {0, -6}, {280, 110}, {0.5f, 1}}, "0", 104, kWhite);
  hud.speedUnitText = &kit.LabelAt(speed, "Unit", {{0.5f, 1}, {0, -112}, {280, 36}, {0.5f, 1}}, "km/h", 30, kMuted);
  GameObject& gear = kit.Box(speed, "Gear", {{0.5f, 0}, {0, 4}, {64, 46}, {0.5f, 0}});
  kit.Paint(gear, kit.Rounded(10), kAmber).raycastTarget = false;
  hud.gearText = &kit.Label(gear, "GearText", "N", 32, kInk);

  auto& readout = dash.AddComponent<DashboardReadout>();
  readout.speedText = hud.speedText;
  readout.unitText = hud.speedUnitText;
  readout.gearText = hud.gearText;
  hud.dashboard = &readout;
}

}  // namespace ks::hud
