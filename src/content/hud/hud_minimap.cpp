/*
 * Builds the small round map panel and the whole-map view, and stores in DriveHud the objects the
 * drive needs later. The panel stays visible, while the map view is switched off once it is
 * complete. Both are made with Kit, and the order of creation sets what draws on top.
 */
#include "content/hud/hud_minimap.h"

#include <string>

#include "content/hud/drive_hud.h"
#include "content/hud/hud_kit.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "packages/minimap/minimap_image.h"

namespace ks::hud {

namespace {

constexpr float kMinimapSize = 300.0f;

void Minimap(Kit& kit, GameObject& canvas, DriveHud& hud) {
  // Under the fare meter and the ride display, clear of every layout's controls below.
  GameObject& panel = kit.Box(canvas, "Minimap", {{0, 1}, {36, -316}, {kMinimapSize, kMinimapSize}, {0, 1}});
  kit.Paint(panel, kit.Disc(), kGlass).raycastTarget = false;
  // Inset 12 leaves a 276-wide map; the rim, made afterwards with inset 6, is 288 wide and draws
  // over the map.
  GameObject& map = kit.Stretched(panel, "Map", 12);
  auto& image = map.AddComponent<minimap::MinimapImage>();
  image.raycastTarget = false;
  GameObject& rim = kit.Stretched(panel, "Rim", 6);
  kit.Paint(rim, kit.Ring(0.07f), Vec4(0.85f, 0.9f, 1.0f, 0.9f)).raycastTarget = false;
  hud.minimapPanel = &panel;
  hud.minimapImage = &image;
}

// Rows hang from the legend's top, 46 apart. Row 4 is centred at -220 and its 40-high label ends
// at -240, inside the 268-high legend; a sixth row would need a taller one.
void LegendEntry(Kit& kit, GameObject& legend, int row, const std::string& text, Vec4 colour) {
  const float y = -36.0f - 46.0f * static_cast<float>(row);
  kit.IconAt(legend, text + " Dot", {{0, 1}, {44, y}, {26, 26}}, kit.Disc(), colour).raycastTarget = false;
  kit.LabelAt(legend, text, {{0, 1}, {70, y}, {250, 40}, {0, 0.5f}}, text, 28, kWhite, TextAnchor::MiddleLeft)
      .raycastTarget = false;
}

void MapView(Kit& kit, GameObject& canvas, DriveHud& hud) {
  // No backdrop: the map camera fills the window behind it, and presses on the map reach the
  // map's icons.
  GameObject& view = kit.Stretched(canvas, "MapView");
  GameObject& bar = kit.Box(view, "TitleBar", {{0.5f, 1}, {0, -28}, {900, 100}, {0.5f, 1}});
  // The raycast target is left on here and on the legend, so presses on them are not meant for the
  // map behind.
  kit.Paint(bar, kit.Rounded(40), kGlass);
  kit.LabelAt(bar, "Title", {{0, 0.5f}, {40, 0}, {200, 80}, {0, 0.5f}}, "MAP", 52, kAmber, TextAnchor::MiddleLeft);
  // The hint's box starts at 190, inside the title's box, which reaches 240. A longer title would
  // run into the hint.
  kit.LabelAt(bar, "Hint", {{0, 0.5f}, {190, 0}, {680, 80}, {0, 0.5f}},
              "Tap a service station or the destination to be routed there", 28, kMuted, TextAnchor::MiddleLeft);
  hud.mapCloseButton = &kit.TextButton(view, "Close", {{1, 1}, {-36, -28}, {220, 100}, {1, 1}}, "Close", kRed);

  GameObject& legend = kit.Box(view, "Legend", {{0, 0}, {36, 36}, {330, 268}, {0, 0}});
  kit.Paint(legend, kit.Rounded(30), kGlass);
  LegendEntry(kit, legend, 0, "Taxi", kMapTaxi);
  LegendEntry(kit, legend, 1, "Destination", kMapDestination);
  LegendEntry(kit, legend, 2, "Service station", kMapServiceStation);
  LegendEntry(kit, legend, 3, "Fuel station", kMapGasStation);
  LegendEntry(kit, legend, 4, "Passenger", kMapPassenger);
  view.SetActive(false);
  hud.mapView = &view;
}

}  // namespace

void BuildMinimap(Kit& kit, GameObject& canvas, DriveHud& hud) {
  Minimap(kit, canvas, hud);
  MapView(kit, canvas, hud);
}

}  // namespace ks::hud
