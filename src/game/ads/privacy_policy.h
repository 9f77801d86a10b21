#pragma once
// The consent the first scene asks for before the game goes on: while "PPAccepted" is "No" the
// consent panel shows and the scene's way on (`switchScene`) stays hidden; Accept stores "Yes"
// and shows it. Reading the policy page is not consent.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;
class Preferences;

class PrivacyPolicy : public Component {
 public:
  Ref<GameObject> ppPanel;
  Ref<GameObject> switchScene;

  void Awake() override;
  void PrivacyPolicyAccepted();
  // Opens the privacy-policy page in the system browser.
  void PP();

  // Anything but "No" (or nothing stored) counts as accepted.
  static bool IsAccepted(const Preferences& prefs);
  // Opens GameConstants::_PrivacyPolicy; every privacy button of the game goes through here.
  static void OpenPolicyPage(Engine& engine);
};

}  // namespace ks
