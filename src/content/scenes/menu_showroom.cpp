#include "content/scenes/menu_showroom.h"

#include <cmath>

#include "content/taxis/taxi_body.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {

// Circles the camera round the taxi, looking at it, a full turn every `period` seconds.
class ShowroomOrbit : public Component {
 public:
  Vec3 centre{0.0f, 0.7f, 0.0f};
  float radius = 8.0f, height = 2.4f, period = 60.0f, startDegrees = 215.0f;
  // Where the taxi sits in the view: right of the middle, clear of the menu's buttons.
  float sideShift = 2.6f;

  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place() {
    const float a = glm::radians(startDegrees + 360.0f * static_cast<float>(engine().time().time) / period);
    const Vec3 eye = centre + Vec3(std::sin(a) * radius, height, std::cos(a) * radius);
    const Vec3 right = glm::normalize(Vec3(std::cos(a), 0.0f, -std::sin(a)));
    transform().SetPosition(eye + right * sideShift);
    transform().LookAt(centre + right * sideShift);
  }
};

}  // namespace

Camera& BuildMenuShowroom(Engine& engine, int vehicle) {
  Engine::ConstructionScope scope(engine);
  Environment& env = engine.CreateObject("Environment").AddComponent<Environment>();
  env.look = SkyAndFog::Night();
  env.look.fog = true;
  env.look.fogColor = {0.05f, 0.06f, 0.09f};
  env.look.fogStart = 14.0f;
  env.look.fogEnd = 40.0f;
  env.look.ambientIntensity = 0.7f;

  GameObject& sun = engine.CreateObject("Key Light");
  Light& key = sun.AddComponent<Light>();
  key.type = Light::Type::Directional;
  key.shadows = true;
  key.intensity = 0.9f;
  sun.transform().SetEulerAngles({50.0f, 200.0f, 0.0f});
  const Vec3 lampColours[] = {{1.0f, 0.8f, 0.45f}, {0.45f, 0.6f, 1.0f}, {1.0f, 0.8f, 0.45f}};
  for (int i = 0; i < 3; ++i) {
    GameObject& lamp = engine.CreateObject("Lamp" + std::to_string(i));
    Light& l = lamp.AddComponent<Light>();
    l.color = lampColours[i];
    l.intensity = 2.2f;
    l.range = 9.0f;
    const float a = glm::radians(120.0f * static_cast<float>(i) + 30.0f);
    lamp.transform().SetPosition({std::sin(a) * 4.0f, 3.5f, std::cos(a) * 4.0f});
  }

  GameObject& floor = engine.CreateObject("Showroom Floor");
  MeshBuilder b;
  b.AddPlane(Vec3(0.0f, -0.01f, 0.0f), Vec2(80.0f, 80.0f), Rgb(28, 30, 36));
  b.AddCylinder({0.0f, -0.01f, 0.0f}, 3.6f, 0.04f, 48, Rgb(70, 74, 84));
  b.AddCylinder({0.0f, 0.0f, 0.0f}, 3.3f, 0.05f, 48, Rgb(210, 160, 40));
  b.AddCylinder({0.0f, 0.0f, 0.0f}, 3.15f, 0.06f, 48, Rgb(52, 56, 66));
  // A back wall with light strips, so the hall has a shape in the fog.
  for (int i = -3; i <= 3; ++i) {
    b.AddBox({static_cast<float>(i) * 4.0f, 2.5f, 11.0f}, {3.6f, 5.0f, 0.3f}, Rgb(40, 44, 54));
    b.AddBox({static_cast<float>(i) * 4.0f, 4.2f, 10.8f}, {3.0f, 0.12f, 0.1f}, Rgb(255, 200, 80));
  }
  floor.AddComponent<MeshRenderer>(b.Build(), Material::Create());
  auto& ground = floor.AddComponent<BoxCollider>();
  ground.size = Vec3(80.0f, 1.0f, 80.0f);
  ground.center = Vec3(0.0f, -0.5f, 0.0f);

  BuildTaxiBody(engine, vehicle, {0.0f, 0.06f, 0.0f}, Euler(0.0f, 150.0f, 0.0f));

  GameObject& cam = engine.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  Camera& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 42.0f;
  cam.AddComponent<ShowroomOrbit>();
  return camera;
}

}  // namespace ks
