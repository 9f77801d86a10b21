#pragma once
// The first start's consent screen in the first scene: what the game keeps, "Read the privacy
// policy" and "Accept", over a plain dark backdrop (the first scene has nothing else to show).
#include "engine/core/ref.h"

namespace ks {

class Button;
class Engine;
class GameObject;

struct ConsentScreen {
  Ref<GameObject> ppPanel;
  Ref<Button> acceptButton, policyButton;
};

ConsentScreen BuildConsentScreen(Engine& engine);

}  // namespace ks
