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

// Counted in 64 bits: a target near the top of the 32-bit range still ends exactly on it.
Routine CoinsText::CountUp(long long target) {
  for (long long i = 0; i < target; i += 200) {
    co_await Wait(0.01f);
    if (label) label->text = std::to_string(i);
  }
  if (label) label->text = std::to_string(target);
}

}  // namespace ks
