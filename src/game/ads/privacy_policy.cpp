#include "game/ads/privacy_policy.h"

#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"

namespace ks {

namespace {
constexpr const char* kNotAccepted = "No";
constexpr const char* kAccepted = "Yes";
}  // namespace

bool PrivacyPolicy::IsAccepted(const Preferences& prefs) {
  return prefs.GetString(keys::PPAccepted, kNotAccepted) != kNotAccepted;
}

void PrivacyPolicy::OpenPolicyPage(Engine& engine) {
  if (Application* app = engine.Get<Application>()) app->OpenURL(GameConstants::_PrivacyPolicy.get());
}

void PrivacyPolicy::Awake() {
  const Preferences* prefs = engine().Get<Preferences>();
  const bool accepted = prefs && IsAccepted(*prefs);
  if (ppPanel) ppPanel->SetActive(!accepted);
  if (switchScene) switchScene->SetActive(accepted);
}

void PrivacyPolicy::PrivacyPolicyAccepted() {
  if (switchScene) switchScene->SetActive(true);
  if (ppPanel) ppPanel->SetActive(false);
  if (Preferences* prefs = engine().Get<Preferences>()) prefs->SetString(keys::PPAccepted, kAccepted);
}

void PrivacyPolicy::PP() { OpenPolicyPage(engine()); }

}  // namespace ks
