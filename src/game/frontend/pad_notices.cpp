#include "game/frontend/pad_notices.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "packages/toast/toast.h"

namespace ks {

void PadNotices::OnEnable() {
  Input* input = engine().Get<Input>();
  if (!input) return;
  connected_ = input->padConnected.Subscribe([this](const GamepadInfo& pad) {
    if (toast) toast->Show("Pad connected: " + pad.name);
  });
  disconnected_ = input->padDisconnected.Subscribe([this](const GamepadInfo& pad) {
    if (toast) toast->ShowNow("Pad disconnected: " + pad.name);
  });
}

void PadNotices::OnDisable() {
  connected_ = Subscription();
  disconnected_ = Subscription();
}

}  // namespace ks
