/*
 * Runs two coroutines over one image: FadeIn handles the hold and the hiding, FadeAlpha the
 * frame-by-frame fade in between.
 */
#include "game/frontend/blackout.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/ui/image.h"

namespace ks {

void Blackout::Awake() { blackImg = gameObject().GetComponent<Image>(); }

void Blackout::OnEnable() {
  if (blackImg) StartRoutine(FadeIn());
}

Routine Blackout::FadeIn() {
  // Shown again after an earlier fade: start from full black once more.
  blackImg->color.a = 1.0f;
  blackImg->gameObject().SetActive(true);
  co_await Wait(kHoldSeconds);
  // Not awaited: it runs beside the wait below, which lasts just as long.
  StartRoutine(FadeAlpha(kFadeSeconds));
  co_await Wait(kFadeSeconds);
  if (blackImg) blackImg->gameObject().SetActive(false);
}

Routine Blackout::FadeAlpha(float seconds) {
  for (float elapsed = 0.0f; elapsed < seconds && blackImg;) {
    co_await NextFrame();
    elapsed += engine().time().deltaTime;
    // At 0.5 s of 2 the alpha is 0.75; the last step may pass the end, hence the floor.
    blackImg->color.a = std::max(0.0f, 1.0f - elapsed / seconds);
  }
}

}  // namespace ks
