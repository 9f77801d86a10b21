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

constexpr float kTaxiYaw = 150.0f;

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
  // No lamps: point lights over the whole floor cost a software renderer most of its frame, and
  // the key light with a bright ambient lights a turntable well enough.
  env.look.ambientIntensity = 0.85f;

  GameObject& sun = engine.CreateObject("Key Light");
  Light& key = sun.AddComponent<Light>();
  key.type = Light::Type::Directional;
  // Shadows off: over the hall's floor the shadow pass costs a software renderer half its frame;
  // a dark patch under the taxi stands in for its shadow.
  key.shadows = false;
  key.intensity = 1.1f;
  sun.transform().SetEulerAngles({50.0f, 30.0f, 0.0f});
  GameObject& floor = engine.CreateObject("Showroom Floor");
  MeshBuilder b;
  b.AddPlane(Vec3(0.0f, -0.01f, 0.0f), Vec2(80.0f, 80.0f), Rgb(28, 30, 36));
  b.AddCylinder({0.0f, -0.01f, 0.0f}, 3.6f, 0.04f, 48, Rgb(70, 74, 84));
  b.AddCylinder({0.0f, 0.0f, 0.0f}, 3.3f, 0.05f, 48, Rgb(210, 160, 40));
  b.AddCylinder({0.0f, 0.0f, 0.0f}, 3.15f, 0.06f, 48, Rgb(52, 56, 66));
  // The taxi's shadow patch, under it and turned with it.
  {
    const float yaw = glm::radians(kTaxiYaw);
    const Vec3 along(std::sin(yaw), 0.0f, std::cos(yaw)), across(along.z, 0.0f, -along.x);
    for (int ring = 0; ring < 2; ++ring) {
      const float grow = 1.12f - 0.12f * static_cast<float>(ring);  // the softer edge first, under
      const Vec3 a = along * 2.2f * grow, c = across * 0.95f * grow, lift(0.0f, 0.062f + 0.001f * ring, 0.0f);
      b.AddPolygon({lift - a - c, lift - a + c, lift + a + c, lift + a - c}, Vec3(0.0f, 1.0f, 0.0f),
                   ring == 0 ? Rgb(38, 41, 49) : Rgb(22, 23, 28));
    }
  }
  // A back wall with light strips, so the hall has a shape in the fog.
  for (int i = -3; i <= 3; ++i) {
    b.AddBox({static_cast<float>(i) * 4.0f, 2.5f, 11.0f}, {3.6f, 5.0f, 0.3f}, Rgb(40, 44, 54));
    b.AddBox({static_cast<float>(i) * 4.0f, 4.2f, 10.8f}, {3.0f, 0.12f, 0.1f}, Rgb(255, 200, 80));
  }
  floor.AddComponent<MeshRenderer>(b.Build(), Material::Create());
  auto& ground = floor.AddComponent<BoxCollider>();
  ground.size = Vec3(80.0f, 1.0f, 80.0f);
  ground.center = Vec3(0.0f, -0.5f, 0.0f);

  BuildTaxiBody(engine, vehicle, {0.0f, 0.06f, 0.0f}, Euler(0.0f, kTaxiYaw, 0.0f));

  GameObject& cam = engine.CreateObject("Main Camera");
  cam.tag = "MainCamera";
  Camera& camera = cam.AddComponent<Camera>();
  camera.fieldOfView = 42.0f;
  cam.AddComponent<ShowroomOrbit>();
  return camera;
}

}  // namespace ks
