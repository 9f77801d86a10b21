/*
 * Formats the vehicle controller's speed and gear into the dashboard texts on each Update. The two
 * label functions depend only on their arguments, while Update reads the unit setting every time,
 * so a change shows at the next call.
 */
#include "content/hud/dashboard_readout.h"

#include <cmath>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/progress/keys.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {
constexpr float kMilesPerKilometre = 0.621371f;
// Below this the taxi counts as standing, and a forward gear reads as neutral.
constexpr float kStandingKmh = 0.5f;
}  // namespace

std::string DashboardReadout::SpeedLabel(float kmh, bool metric) {
  // Rounding NaN or infinity to an integer has no defined result.
  if (!std::isfinite(kmh)) return "0";
  const float shown = std::fabs(kmh) * (metric ? 1.0f : kMilesPerKilometre);
  return std::to_string(static_cast<long>(std::lround(shown)));
}

std::string DashboardReadout::GearLabel(int gear, float kmh) {
  // Reverse is tested before the standing check, so a stopped taxi in gear -1 reads R, while gear
  // 1 at 0.3 km/h reads N.
  if (gear < 0) return "R";
  if (gear == 0 || std::fabs(kmh) < kStandingKmh) return "N";
  return std::to_string(gear);
}

void DashboardReadout::Update() {
  const vehicle::VehicleController* c = controller.get();
  if (!c) {
    if (!reportedMissing_) {
      reportedMissing_ = true;
      engine().log().Warning("DashboardReadout on '" + gameObject().name + "': controller is not set");
    }
    return;
  }
  const Preferences* prefs = engine().Get<Preferences>();
  const bool metric = prefs && prefs->GetInt(keys::Units) == 1;
  const float kmh = c->speedKmh();
  if (Text* t = speedText.get()) t->text = SpeedLabel(kmh, metric);
  if (Text* t = unitText.get()) t->text = metric ? "km/h" : "mph";
  if (Text* t = gearText.get()) t->text = GearLabel(c->gear(), kmh);
}

}  // namespace ks
