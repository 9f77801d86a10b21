/*
 * Mirrors a traffic node's mode on lamps and a stop volume, and reports cars that enter that
 * volume on red. Two loops run side by side: CheckDisttance reschedules itself and sets faraway,
 * and Update skips its work while that flag is set. Entries into the volume arrive through a relay
 * at CubeEntered, which filters them before raising the event shared by all lights.
 */
#include "game/drive/traffic_light.h"

#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "packages/traffic/player_body.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"
#include "packages/traffic/volume_relay.h"

namespace ks {

namespace {

void Switch(const Ref<GameObject>& lamp, bool on) {
  if (lamp) lamp->SetActive(on);
}

}  // namespace

Event<TrafficLight&>& TrafficLight::RedLightCrossed() {
  // Made on first use, so subscribers and lights may come in either order.
  if (!redLightCrossed_.get()) redLightCrossed_ = std::make_shared<Event<TrafficLight&>>();
  return *redLightCrossed_.get();
}

void TrafficLight::Start() {
  nodeComponent = currentNode ? currentNode->GetComponent<TrafficNode>() : nullptr;
  count = 0;
  nextframe = 2;
  faraway = false;
  // Without a node the light stays as it is: ShowMode and CubeEntered both return early.
  if (!nodeComponent) {
    engine().log().Warning("TrafficLight on " + gameObject().name + ": currentNode has no TrafficNode");
  }
  if (GameObject* cube = SignalCube.get()) {
    VolumeRelay* relay = cube->GetComponent<VolumeRelay>();
    if (!relay) relay = &cube->AddComponent<VolumeRelay>();
    cubeEntered_ = relay->entered.Subscribe([this](Collider& c) { CubeEntered(c); });
  }
  // Invoke runs the check once, so the check has to schedule itself again each time. The first
  // comes 2 seconds after the start.
  Invoke(&TrafficLight::CheckDisttance, kCheckEvery);
}

void TrafficLight::CheckDisttance() {
  const Transform* player = TrafficSystem::PlayerTransform();
  if (player && currentNode) {
    if (glm::length(player->position() - currentNode->transform().position()) > kFarDistance) {
      // Only the lamps go dark; the stop volume keeps its state. Once the player is back in range,
      // Update lights the right lamp again.
      Switch(redLight, false);
      Switch(yellowLight, false);
      Switch(greenLight, false);
      faraway = true;
    } else {
      faraway = false;
    }
  }
  Invoke(&TrafficLight::CheckDisttance, kCheckEvery);
}

void TrafficLight::Update() {
  if (faraway) return;
  ++count;
  // With nextframe at 2 the count passes it on the third frame.
  if (count > nextframe) {
    count = 0;
    ShowMode();
  }
}

void TrafficLight::ShowMode() {
  if (!nodeComponent) return;
  switch (nodeComponent->mode) {
    case TrafficMode::Go:
      Switch(greenLight, true);
      Switch(yellowLight, false);
      Switch(redLight, false);
      Switch(SignalCube, false);
      break;
    case TrafficMode::Wait:
      // The stop volume is left alone here, so one switched on at Stop stays on until Go.
      Switch(greenLight, false);
      Switch(yellowLight, true);
      Switch(redLight, false);
      break;
    case TrafficMode::Stop:
      Switch(greenLight, false);
      Switch(yellowLight, false);
      Switch(redLight, true);
      // The time is taken only when the volume goes from off to on. Taking it on each refresh
      // would keep moving the window in which CubeEntered ignores entries.
      if (SignalCube && !SignalCube->activeSelf()) {
        SignalCube->SetActive(true);
        cubeOnSince_ = engine().time().fixedTime;
      }
      break;
  }
}

void TrafficLight::CubeEntered(Collider& other) {
  // The node is asked again because the volume can still be on after Stop has ended.
  if (!IsPlayerBody(other) || !nodeComponent || nodeComponent->mode != TrafficMode::Stop) return;
  // A car that was already standing where the volume appears did not cross on red: the first
  // step after switching on reports whatever was inside.
  const Time& t = engine().time();
  // With steps of 0.02 and the volume on since 10.00, entries up to 10.03 are ignored: the step at
  // 10.02 is dropped and the one at 10.04 counts. The extra half step absorbs rounding. A negative
  // time means this light has not switched the volume on yet.
  if (cubeOnSince_ >= 0.0 && t.fixedTime <= cubeOnSince_ + t.fixedDeltaTime * 1.5) return;
  RedLightCrossed().Invoke(*this);
}

}  // namespace ks
