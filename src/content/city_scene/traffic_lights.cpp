#include "content/city_scene/traffic_lights.h"

#include <string>

#include "content/city/city_layout.h"
#include "content/city_scene/traffic_from_city.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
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

GameObject& Lamp(Engine& e, GameObject& head, const char* name, float y, const MaterialPtr& glow) {
  GameObject& lamp = e.CreateObject(name, &head);
  // On the head's front, which faces the arriving drivers (the head's +Z side).
  lamp.transform().SetLocalPosition({0.0f, y, 0.14f});
  lamp.AddComponent<MeshRenderer>(Parts().lamp, glow).castShadows = false;
  lamp.SetActive(false);
  return lamp;
}

}  // namespace

void BuildTrafficLights(TrafficSystem& traffic, const CityLayout& city, GameObject& parent) {
  Engine& e = traffic.engine();
  const LightParts& parts = Parts();
  for (size_t j = 0; j < city.junctions.size(); ++j) {
    const RoadJunction& junction = city.junctions[j];
    for (size_t h = 0; h < junction.heads.size(); ++h) {
      const SignalHead& head = junction.heads[h];
      TrafficNode* node = traffic.NodeFor(static_cast<int>(j), TrafficGroupOf(junction, head.approach));
      if (!node) continue;
      GameObject& light = e.CreateObject("Signal " + std::to_string(j) + "." + std::to_string(h), &parent);
      light.transform().SetPosition(head.pose.position);
      light.transform().SetEulerAngles({0.0f, head.pose.yaw, 0.0f});
      light.AddComponent<MeshRenderer>(parts.pole, parts.metal);
      GameObject& cube = e.CreateObject("SignalCube", &parent);
      cube.transform().SetPosition(head.stopVolume.center);
      cube.transform().SetEulerAngles({0.0f, head.stopVolume.yaw, 0.0f});
      BoxCollider& volume = cube.AddComponent<BoxCollider>();
      volume.isTrigger = true;
      volume.size = head.stopVolume.halfExtents * 2.0f;
      cube.SetActive(false);  // on from Stop until Go, as the light says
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
