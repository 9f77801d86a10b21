#include "game/frontend/coins_text.h"

#include <string>

#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/text.h"
#include "game/progress/keys.h"

namespace ks {

void CoinsText::OnEnable() {
  if (!label) label = gameObject().GetComponent<Text>();
  if (!label) return;
  const Preferences* prefs = engine().Get<Preferences>();
  const int target = prefs ? prefs->GetInt(current == Currency::Coins ? keys::TotalCoins : keys::TotalXP) : 0;
  label->text.clear();
  StartRoutine(CountUp(target));
}

bool CoinsText::Count::Next(long long& shown) {
  if (done_) return false;
  if (i_ < target_) {
    shown = i_;
    i_ += 200;
    return true;
  }
  shown = target_;
  done_ = true;
  return true;
}

Routine CoinsText::CountUp(long long target) {
  Count count(target);
  long long shown = 0;
  // Each number after a wait of 0.01 s, the last too, so every one is seen for a frame at least;
  // a target of 0 or less shows at once.
  while (count.Next(shown)) {
    if (target > 0) co_await Wait(0.01f);
    if (label) label->text = std::to_string(shown);
  }
}

}  // namespace ks
