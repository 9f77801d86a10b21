/*
 * Each frame, carries the state of a SignalScript's three lights over to the lamps' glass and to a
 * traffic node. Start finds the script on the same object and pairs each light with its renderer;
 * without the script LateUpdate does nothing.
 */
#include "content/city_scene/stand_alone_signal.h"

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/drive/signal_script.h"
#include "packages/traffic/traffic_node.h"

namespace ks {

namespace {

bool Lit(const Ref<Light>& light) { return light && light->enabled(); }

}  // namespace

StandAloneSignal::Lamp StandAloneSignal::Find(const Ref<Light>& light) const {
  Lamp lamp;
  lamp.light = light;
  if (light) lamp.glass = light->gameObject().GetComponent<MeshRenderer>();
  return lamp;
}

void StandAloneSignal::Start() {
  head_ = gameObject().GetComponent<SignalScript>();
  if (!head_) {
    engine().log().Warning("StandAloneSignal on " + gameObject().name + " has no SignalScript beside it");
    return;
  }
  red_ = Find(head_->Red);
  yellow_ = Find(head_->Yellow);
  green_ = Find(head_->Green);
}

void StandAloneSignal::LateUpdate() {
  if (!head_) return;
  // Done before the node check, so the glass still follows the lights when no node is assigned.
  for (const Lamp* lamp : {&red_, &yellow_, &green_})
    if (MeshRenderer* glass = lamp->glass.get()) glass->SetEnabled(Lit(lamp->light));
  if (!node) {
    if (!reportedMissing_) engine().log().Warning("StandAloneSignal on " + gameObject().name + ": node is not set");
    reportedMissing_ = true;
    return;
  }
  // Red outranks yellow, and yellow green: red and yellow together give Stop. With all three dark
  // the node keeps its last mode.
  if (Lit(red_.light))
    node->mode = TrafficMode::Stop;
  else if (Lit(yellow_.light))
    node->mode = TrafficMode::Wait;
  else if (Lit(green_.light))
    node->mode = TrafficMode::Go;
}

// No LateUpdate follows to change the mode, so a node left on Stop would go on holding its cars.
void StandAloneSignal::OnDisable() {
  if (node) node->mode = TrafficMode::Go;
}

}  // namespace ks
