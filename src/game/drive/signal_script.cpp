/*
 * Drives three lamps and a trigger volume from one endless coroutine. Cycle decides the phase and
 * how long it lasts, and Show applies it, tying the volume to the red lamp.
 */
#include "game/drive/signal_script.h"

#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/scene/engine.h"
#include "packages/traffic/player_body.h"
#include "packages/traffic/volume_relay.h"

namespace ks {

void SignalScript::Start() {
  // The red-phase volume is its own object, so its trigger calls come here through a relay.
  if (GameObject* trigger = SignalTrigger.get(); trigger && trigger != &gameObject()) {
    // Only a separate object needs the relay; relaying from this one would bring each entry here
    // twice. An existing relay is reused.
    VolumeRelay* relay = trigger->GetComponent<VolumeRelay>();
    if (!relay) relay = &trigger->AddComponent<VolumeRelay>();
    triggerEntered_ = relay->entered.Subscribe([this](Collider& c) { OnTriggerEnter(c); });
  }
  StartRoutine(Cycle());
}

void SignalScript::OnTriggerEnter(Collider& other) {
  if (IsPlayerBody(other)) engine().log().Info("Crosses Signal");
}

Routine SignalScript::Cycle() {
  // The waits suspend the routine, so the endless loop does not block; one round takes 10 + 1 + 10
  // = 21 seconds.
  for (;;) {
    Show(true, false, false);
    co_await Wait(kRedTime);
    Show(false, true, false);
    co_await Wait(kYellowTime);
    Show(false, false, true);
    co_await Wait(kGreenTime);
  }
}

void SignalScript::Show(bool red, bool yellow, bool green) {
  // Show runs three times a round, so the flag keeps the log to one warning; the parts that are
  // set still switch.
  if ((!Red || !Yellow || !Green || !SignalTrigger) && !reportedMissing_) {
    reportedMissing_ = true;
    engine().log().Warning("SignalScript on " + gameObject().name + ": Red, Yellow, Green or SignalTrigger is not set");
  }
  if (Red) Red->SetEnabled(red);
  if (Yellow) Yellow->SetEnabled(yellow);
  if (Green) Green->SetEnabled(green);
  if (SignalTrigger) SignalTrigger->SetActive(red);
}

}  // namespace ks
