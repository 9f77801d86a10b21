#pragma once
// The parts the drive's interface is built from, each filling its share of DriveHud. Called in
// this order by BuildDriveHud: later parts draw over earlier ones.
#include "content/hud/drive_hud.h"
#include "content/hud/hud_kit.h"

namespace ks::hud {

void BuildDashboard(Kit& kit, GameObject& canvas, DriveHud& hud);     // speed, fuel and damage gauges
void BuildControls(Kit& kit, GameObject& canvas, DriveHud& hud);      // the six layouts, game buttons
void BuildTripDisplays(Kit& kit, GameObject& canvas, DriveHud& hud);  // meter, pop-ups, timer, notices
void BuildPanels(Kit& kit, GameObject& canvas, DriveHud& hud);        // passenger, VIP, stations, store
void BuildScreens(Kit& kit, GameObject& canvas, DriveHud& hud);       // complete, failed, pause ...
void BuildOverlays(Kit& kit, GameObject& canvas, DriveHud& hud);      // the loading cards

// A miniature drawing of control layout `layout` (0 … 5) filling `parent`.
void DrawLayoutPreview(Kit& kit, GameObject& parent, int layout);

}  // namespace ks::hud
