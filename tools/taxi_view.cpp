// The twelve taxis of the line-up side by side on a square, settled on their wheels: a window
// for a look, and build/visual/taxis.png (or the path given) for the record.
//   taxi_view [out.png] [--taxi N] [--chase] [--door] [--night] [--drive] [--frames N]
//   --taxi N  only that one, from close by        --chase  from the chase camera's place
//   --door    rear doors opened                   --night  dusk, headlights on
//   --drive   full throttle a few seconds first (wheels turn, body settles)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/taxis/taxi_body.h"
#include "content/taxis/taxi_lineup.h"
#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"
#include "packages/vehicle/chase_camera.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_input.h"

using namespace ks;

namespace {

// Reports full throttle on each read and leaves the other inputs at their defaults. It holds no
// state, so with --drive main points the controller of each taxi at one shared instance.
class Throttle : public vehicle::VehicleInputSource {
 public:
  vehicle::VehicleInput ReadVehicleInput() override {
    vehicle::VehicleInput in;
    in.throttle = 1.0f;
    return in;
  }
};

struct Options {
  std::string out = "build/visual/taxis.png";
  // -1 stands for the whole line-up; zero or more picks a single taxi by its index.
  int only = -1;
  // Counted in steps of 1/50 s, so 90 frames make 1.8 s of simulated time.
  int frames = 90;
  bool chase = false, door = false, night = false, drive = false;
};

// Flags may come in any order. An argument that matches none of them is taken as the output path,
// and the last such argument wins.
Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--taxi" && i + 1 < argc)
      o.only = std::atoi(argv[++i]);
    else if (a == "--frames" && i + 1 < argc)
      o.frames = std::atoi(argv[++i]);
    else if (a == "--chase")
      o.chase = true;
    else if (a == "--door")
      o.door = true;
    else if (a == "--night")
      o.night = true;
    else if (a == "--drive")
      o.drive = true;
    else
      o.out = a;
  }
  return o;
}

void BuildSquare(Engine& engine, bool night) {
  Engine::ConstructionScope scope(engine);
  Environment& env = engine.CreateObject("Environment").AddComponent<Environment>();
  (void)env;
  GameObject& sun = engine.CreateObject("Sun");
  Light& light = sun.AddComponent<Light>();
  light.type = Light::Type::Directional;
  light.shadows = true;
  light.intensity = night ? 0.15f : 1.0f;
  sun.transform().SetEulerAngles({night ? 8.0f : 45.0f, 150.0f, 0.0f});
  GameObject& ground = engine.CreateObject("Ground");
  MeshBuilder b;
  b.AddPlane(Vec3(0.0f), Vec2(400.0f, 400.0f), Rgb(120, 122, 126));
  // 41 stripes, 3 units apart, from x = -60 to 60. That is also the spacing of the line-up, whose
  // taxis stand at -1.5, 1.5 and so on, midway between two stripes. The lift of 0.005 keeps the
  // stripes from flickering against the ground plane.
  for (int i = -20; i <= 20; ++i) b.AddPlane({i * 3.0f, 0.005f, 0.0f}, {0.1f, 8.0f}, Rgb(235, 235, 235));
  ground.AddComponent<MeshRenderer>(b.Build(), Material::Create());
  auto& floor = ground.AddComponent<BoxCollider>();
  floor.size = Vec3(400.0f, 1.0f, 400.0f);
  // The box is 1 thick, so a centre at -0.5 puts its top face at y = 0, level with the drawn
  // plane.
  floor.center = Vec3(0.0f, -0.5f, 0.0f);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::string error;
  WindowOptions wo;
  wo.title = "Kerbside taxis";
  wo.width = 1280;
  wo.height = 720;
  // Swapping need not wait for the display. The loop steps by a fixed time, so the simulated time
  // does not depend on how fast frames are drawn.
  wo.vsync = false;
  auto window = Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "taxi_view: %s\n", error.c_str());
    return 1;
  }
  Engine::Options eo;
  eo.headless = false;
  Engine engine(eo);
  InstallRenderer(engine, window.get());
  InstallPhysics(engine);
  BuildSquare(engine, o.night);

  std::vector<TaxiParts> taxis;
  const float spacing = 3.0f;
  for (int i = 0; i < kTaxiCount; ++i) {
    if (o.only >= 0 && i != o.only) continue;
    // 5.5 is the midpoint of indices 0 to 11: taxi 0 stands at x = -16.5 and taxi 11 at 16.5. A
    // single taxi goes to the origin, which its close-up camera looks at.
    const float x = o.only >= 0 ? 0.0f : (static_cast<float>(i) - 5.5f) * spacing;
    // Drivers get a long straight ahead of them; the line-up stands nose towards the camera.
    const float yaw = o.drive ? 0.0f : 180.0f;
    taxis.push_back(BuildTaxiBody(engine, i, {x, 0.0f, 0.0f}, Euler(0.0f, yaw, 0.0f)));
  }
  Throttle throttle;
  for (TaxiParts& t : taxis) {
    if (o.night) SetHeadlights(t, true);
    if (o.drive) t.controller->SetInputSource(&throttle);
  }
  {
    Engine::ConstructionScope scope(engine);
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    Camera& camera = cam.AddComponent<Camera>();
    if (!o.chase) camera.fieldOfView = o.only >= 0 ? 45.0f : 40.0f;  // the drive's own lens otherwise
    if (o.chase && !taxis.empty()) {
      auto& chase = cam.AddComponent<vehicle::ChaseCamera>();
      // The first taxi built is the one followed: taxi 0 for the whole line-up, or the chosen one
      // with --taxi.
      chase.target = taxis.front().root;
      chase.distance = taxis.front().cameraDistance;
      chase.height = taxis.front().cameraHeight;
    } else if (o.only >= 0) {
      cam.transform().SetPosition({-6.0f, 2.4f, -5.0f});
      cam.transform().LookAt({0.0f, 0.7f, 0.0f});
    } else {
      cam.transform().SetPosition({9.0f, 11.0f, -30.0f});
      cam.transform().LookAt({0.0f, 0.4f, 0.0f});
    }
  }
  for (int f = 0; f < o.frames; ++f) {
    // Opening halfway leaves the other half of the run for the door to swing: with 90 frames it
    // starts at frame 45 and has 45 steps, or 0.9 s, before the picture.
    if (o.door && f == o.frames / 2)
      for (TaxiParts& t : taxis) t.doorAnimator->SetBool("open", true);
    if (f == 1 && o.chase)
      if (auto* chase = engine.FindObjectsOfType<vehicle::ChaseCamera>().front()) chase->Snap();
    engine.Step(1.0 / 50.0);
    // The last frame is not swapped, so it is still the pending image when SaveScreenshot runs
    // below.
    if (f + 1 < o.frames) window->Swap();
  }
  if (o.drive)
    for (const TaxiParts& t : taxis)
      std::printf("taxi %d: %.1f km/h after %.1f s\n", t.index, static_cast<double>(t.controller->speedKmh()),
                  o.frames / 50.0);
  // A bare file name has an empty parent path and needs no directory; the default path creates
  // build/visual.
  if (const auto parent = std::filesystem::path(o.out).parent_path(); !parent.empty())
    std::filesystem::create_directories(parent);
  if (!window->SaveScreenshot(o.out, &error)) {
    std::fprintf(stderr, "taxi_view: %s\n", error.c_str());
    return 1;
  }
  std::printf("taxi_view: wrote %s\n", o.out.c_str());
  return 0;
}
