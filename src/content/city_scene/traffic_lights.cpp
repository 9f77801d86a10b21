/*
 * Stands up a city's signal poles and ties each to a traffic node. Both builders take the same
 * steps: a pole at the head's pose, an inactive trigger box at its stop volume, then a script
 * component whose lamp and trigger fields are filled in. They differ in what gets switched:
 * junction heads hand whole lamp objects to a TrafficLight, while stand-alone heads hand Light
 * components to a SignalScript and keep the glass visible. Nodes are looked up by the city's own
 * indices, so the traffic system must already hold the network made from the same city.
 */
#include "content/city_scene/traffic_lights.h"

#include <string>
#include <utility>

#include "content/city/city_layout.h"
#include "content/city_scene/stand_alone_signal.h"
#include "content/city_scene/traffic_from_city.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/drive/signal_script.h"
#include "game/drive/traffic_light.h"
#include "packages/traffic/traffic_node.h"
#include "packages/traffic/traffic_system.h"

namespace ks {

namespace {

constexpr float kHeadHeight = 3.2f;  // m, the middle lamp above the pavement

struct LightParts {
  MeshPtr pole, lamp;
  MaterialPtr metal, red, yellow, green;
};

// Built on the first call and kept for the rest of the run, so all heads are made from the same
// two meshes and four materials.
const LightParts& Parts() {
  static const LightParts parts = [] {
    LightParts p;
    MeshBuilder pole;
    pole.AddCylinder({0, 0, 0}, 0.07f, kHeadHeight + 0.6f, 8, Vec4(1.0f));
    pole.AddBox({0, kHeadHeight, 0}, {0.34f, 1.0f, 0.26f}, Vec4(1.0f));
    p.pole = pole.Build();
    MeshBuilder lamp;
    lamp.AddBox({0, 0, 0}, {0.22f, 0.22f, 0.06f}, Vec4(1.0f));
    p.lamp = lamp.Build();
    p.metal = Material::Create({0.16f, 0.17f, 0.18f, 1.0f});
    // Unlit, so a lamp's colour does not depend on the light falling on it.
    auto glow = [](Vec4 c) {
      auto m = Material::Create(c, Material::Shading::Unlit);
      m->castShadows = false;
      return m;
    };
    p.red = glow({1.0f, 0.12f, 0.08f, 1.0f});
    p.yellow = glow({1.0f, 0.75f, 0.1f, 1.0f});
    p.green = glow({0.15f, 1.0f, 0.35f, 1.0f});
    return p;
  }();
  return parts;
}

// Hangs one lamp glass on a head at height y and returns it inactive, which is how a junction lamp
// starts out dark. A caller that wants the glass visible from the start must activate it, as
// HeadLamp does.
GameObject& Lamp(Engine& e, GameObject& head, const char* name, float y, const MaterialPtr& glow) {
  GameObject& lamp = e.CreateObject(name, &head);
  // On the head's front, which faces the arriving drivers (the head's +Z side).
  lamp.transform().SetLocalPosition({0.0f, y, 0.14f});
  lamp.AddComponent<MeshRenderer>(Parts().lamp, glow).castShadows = false;
  lamp.SetActive(false);
  return lamp;
}

// A pole with its three-lamp head standing at `pose`, facing the arriving drivers.
GameObject& Pole(Engine& e, std::string name, const Placement& pose, GameObject& parent) {
  GameObject& pole = e.CreateObject(std::move(name), &parent);
  pole.transform().SetPosition(pose.position);
  // Only a yaw is applied, so the pole stands upright.
  pole.transform().SetEulerAngles({0.0f, pose.yaw, 0.0f});
  // As thin as a lamp post: drawn as far as the props (the lamps, lit at night, go on).
  pole.AddComponent<MeshRenderer>(Parts().pole, Parts().metal).detail = DrawDetail::Prop;
  return pole;
}

// The trigger volume over the lanes past a stop line, switched off until the signal says stop.
GameObject& StopVolume(Engine& e, std::string name, const OrientedBox& box, GameObject& parent) {
  GameObject& cube = e.CreateObject(std::move(name), &parent);
  cube.transform().SetPosition(box.center);
  cube.transform().SetEulerAngles({0.0f, box.yaw, 0.0f});
  BoxCollider& volume = cube.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  // The layout stores half extents and the collider takes full sizes: a half extent of 3 m becomes
  // 6 m.
  volume.size = box.halfExtents * 2.0f;
  cube.SetActive(false);
  return cube;
}

// A stand-alone head's lamp: the glass, and a small light that is what the head switches.
Light& HeadLamp(Engine& e, GameObject& head, const char* name, float y, const MaterialPtr& glow, Vec3 colour) {
  GameObject& lamp = Lamp(e, head, name, y, glow);
  // Undoes the inactive state Lamp leaves, so the glass stays drawn and only the Light below is
  // switched.
  lamp.SetActive(true);
  Light& light = lamp.AddComponent<Light>();
  light.color = colour;
  light.intensity = 1.2f;
  light.range = 4.0f;
  light.SetEnabled(false);
  return light;
}

}  // namespace

void BuildSignalHeads(TrafficSystem& traffic, const CityLayout& city, GameObject& parent) {
  Engine& e = traffic.engine();
  const LightParts& parts = Parts();
  for (size_t k = 0; k < city.signalHeads.size(); ++k) {
    const SignalHead& head = city.signalHeads[k];
    const std::string name = "Signal head " + std::to_string(k);
    GameObject& pole = Pole(e, name, head.pose, parent);
    GameObject& trigger = StopVolume(e, name + " SignalTrigger", head.stopVolume, parent);
    SignalScript& signal = pole.AddComponent<SignalScript>();
    // The lamps sit 0.3 m apart around the middle one: red at 3.5 m, yellow at 3.2 m, green at 2.9
    // m.
    signal.Red = &HeadLamp(e, pole, "Red", kHeadHeight + 0.3f, parts.red, {1.0f, 0.15f, 0.1f});
    signal.Yellow = &HeadLamp(e, pole, "Yellow", kHeadHeight, parts.yellow, {1.0f, 0.7f, 0.1f});
    signal.Green = &HeadLamp(e, pole, "Green", kHeadHeight - 0.3f, parts.green, {0.2f, 1.0f, 0.4f});
    signal.SignalTrigger = &trigger;
    // k is both the head's place in signalHeads and the network's signal number, so it must be
    // passed on unchanged even if heads are ever filtered here.
    pole.AddComponent<StandAloneSignal>().node = traffic.SignalNode(static_cast<int>(k));
  }
}

void BuildTrafficLights(TrafficSystem& traffic, const CityLayout& city, GameObject& parent) {
  Engine& e = traffic.engine();
  const LightParts& parts = Parts();
  for (size_t j = 0; j < city.junctions.size(); ++j) {
    const RoadJunction& junction = city.junctions[j];
    for (size_t h = 0; h < junction.heads.size(); ++h) {
      const SignalHead& head = junction.heads[h];
      // The approach picks the group and the group picks the node, so heads of one group at a
      // junction share a node. TrafficGroupOf gives -1 for an approach in no group.
      TrafficNode* node = traffic.NodeFor(static_cast<int>(j), TrafficGroupOf(junction, head.approach));
      // A head without a node gets neither pole nor stop volume. h still advances, so names keep
      // the layout's numbering: with head 1 skipped, junction 4 has Signal 4.0 and then Signal
      // 4.2.
      if (!node) continue;
      GameObject& light = Pole(e, "Signal " + std::to_string(j) + "." + std::to_string(h), head.pose, parent);
      GameObject& cube = StopVolume(e, "SignalCube", head.stopVolume, parent);  // on from Stop until Go
      TrafficLight& signal = light.AddComponent<TrafficLight>();
      signal.currentNode = &node->gameObject();
      signal.redLight = &Lamp(e, light, "Red", kHeadHeight + 0.3f, parts.red);
      signal.yellowLight = &Lamp(e, light, "Yellow", kHeadHeight, parts.yellow);
      signal.greenLight = &Lamp(e, light, "Green", kHeadHeight - 0.3f, parts.green);
      signal.SignalCube = &cube;
    }
  }
}

}  // namespace ks
