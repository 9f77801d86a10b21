#include "packages/vehicle/on_screen_pedal.h"

namespace ks::vehicle {

void OnScreenPedal::OnPointerDown(const PointerEventData&) { input = 1.0f; }

void OnScreenPedal::OnPointerUp(const PointerEventData&) { input = 0.0f; }

// A layout hidden under a held finger never sees the release.
void OnScreenPedal::OnDisable() { input = 0.0f; }

}  // namespace ks::vehicle
