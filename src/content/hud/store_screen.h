#pragma once
// The coin store, one template for every scene that has a store (the menu's and the drive's):
// six watch-video offers on two pages of three under a mask, the arrows that slide between them,
// the store's own balance and a close button. The strip's rest positions (−100 and −1400) frame
// a page each. Each offer's Watch button asks for its video with its 1-based number.
#include <array>

#include "engine/core/ref.h"

namespace ks {

class Button;
class GameObject;
class StoreHandler;
class StoreScript;
class Text;

namespace hud {

class Kit;

struct StoreScreen {
  // What each offer needs and pays, in order (offer n is slot n − 1).
  static constexpr std::array<int, 6> kVideos{1, 2, 3, 5, 7, 10};
  static constexpr std::array<int, 6> kCoins{100, 250, 400, 750, 1100, 1800};

  Ref<GameObject> screen;
  Ref<StoreScript> script;
  Ref<StoreHandler> handler;
  Ref<GameObject> strip;
  std::array<Ref<Button>, 6> watch;
  Ref<Button> left, right, close;
};

// Made hidden under `canvas`; `cashtext` is the scene's header balance (empty when it has none).
StoreScreen BuildStoreScreen(Kit& kit, GameObject& canvas, const Ref<Text>& cashtext);

}  // namespace hud
}  // namespace ks
