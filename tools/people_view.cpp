// The people of the town in a row, walking on the spot (and every third one waving), lit by
// the sun: a window for a look, and build/visual/people.png (or the path given) for the record.
//   people_view [out.png] [--frames N] [--close] [--ragdoll]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/people/bicycle.h"
#include "content/people/person_builder.h"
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
#include "packages/pedestrians/ragdoll.h"

using namespace ks;

// Builds the scene once, runs a set number of 1/60 second steps and saves the last frame, so the
// moment shown depends on the frame count and not on the machine's speed.
int main(int argc, char** argv) {
  std::string out = "build/visual/people.png";
  int frames = 40;
  bool close = false;    // faces only: the middle three, from a step away
  bool ragdoll = false;  // everyone knocked over, two seconds later
  // Anything that is not a known flag becomes the output path, including --frames when no number
  // follows it.
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--close")
      close = true;
    else if (a == "--ragdoll")
      ragdoll = true;
    else if (a == "--frames" && i + 1 < argc)
      frames = std::atoi(argv[++i]);
    else
      out = a;
  }
  std::string error;
  WindowOptions wo;
  wo.title = "Kerbside people";
  wo.width = 1280;
  wo.height = 720;
  // The steps have a fixed length, so waiting for the display would only slow the run.
  wo.vsync = false;
  auto window = Window::Open(wo, &error);
  if (!window) {
    std::fprintf(stderr, "people_view: %s\n", error.c_str());
    return 1;
  }
  Engine::Options eo;
  eo.headless = false;
  Engine engine(eo);
  InstallRenderer(engine, window.get());
  InstallPhysics(engine);
  {
    Engine::ConstructionScope scope(engine);
    engine.CreateObject("Environment").AddComponent<Environment>();
    GameObject& sun = engine.CreateObject("Sun");
    Light& light = sun.AddComponent<Light>();
    light.type = Light::Type::Directional;
    light.shadows = true;
    sun.transform().SetEulerAngles({45.0f, 150.0f, 0.0f});
    GameObject& ground = engine.CreateObject("Ground");
    ground.AddComponent<MeshRenderer>(MeshBuilder()
                                          .AddPlane(Vec3(0.0f), Vec2(40.0f, 20.0f), Vec4(0.62f, 0.6f, 0.56f, 1))
                                          .AddBox({0, -0.05f, -1.2f}, {40.0f, 0.1f, 0.1f}, Vec4(0.5f, 0.5f, 0.5f, 1))
                                          .Build(),
                                      Material::Create());
    // The box is one unit thick and centred half a unit down, so its top is at y = 0, level with
    // the drawn ground.
    auto& floor = ground.AddComponent<BoxCollider>();
    floor.size = Vec3(40.0f, 1.0f, 20.0f);
    floor.center = Vec3(0.0f, -0.5f, 0.0f);
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition(close ? Vec3(0.45f, 1.55f, 2.0f) : Vec3(0.0f, 1.7f, 6.4f));
    cam.transform().LookAt(close ? Vec3(0.45f, 1.35f, 0.0f) : Vec3(0.0f, 0.95f, 0.0f));
    cam.AddComponent<Camera>().fieldOfView = 50.0f;
  }
  const auto& looks = PersonLooks();
  const float spacing = 0.95f;
  for (size_t i = 0; i < looks.size(); ++i) {
    GameObject& spot = engine.CreateObject("Spot " + std::to_string(i));
    // Centres the row on x = 0 for any number of looks: five would stand at -1.9, -0.95, 0, 0.95
    // and 1.9.
    spot.transform().SetPosition(
        {(static_cast<float>(i) - 0.5f * static_cast<float>(looks.size() - 1)) * spacing, 0.0f, 0.0f});
    // Turned a little towards the camera so faces and profiles both show.
    spot.transform().SetEulerAngles({0.0f, i % 2 ? 25.0f : -25.0f, 0.0f});
    Animator* animator = BuildPerson(engine, looks[i], &spot).GetComponent<Animator>();
    if (i % 3 == 2) {
      animator->Play("Wave");
    } else {
      animator->SetBool("walk", true);
      // Each walker has its own speed, 0.8 for the first and 1.0 for i = 4, so the strides drift
      // apart instead of moving in lockstep.
      animator->speed = 0.8f + 0.05f * static_cast<float>(i);
    }
  }
  {
    // A cyclist riding past behind them.
    GameObject& lane = engine.CreateObject("Lane");
    lane.transform().SetPosition({1.2f, 0.0f, -2.2f});
    lane.transform().SetEulerAngles({0.0f, -70.0f, 0.0f});
    // The rider borrows the fifth look, so PersonLooks must give at least five.
    BuildCyclist(engine, looks[4], Vec4(0.85f, 0.2f, 0.25f, 1.0f), &lane);
  }
  // Searched for after the cyclist is built, so the search covers the whole scene and not just the
  // row.
  std::vector<Animator*> animators = engine.FindObjectsOfType<Animator>();
  for (int f = 0; f < frames; ++f) {
    // The fall starts at step 20, so --ragdoll needs a higher frame count to show; the default 40
    // leaves 20 steps, a third of a second, of falling.
    if (ragdoll && f == 20)
      for (Animator* a : animators) {
        // The animator goes off first, or it would go on posing the same bones that the physics
        // now moves.
        a->SetEnabled(false);
        MakeRagdoll(a->gameObject(), Vec3(0.0f, 1.5f, -4.0f));
      }
    engine.Step(1.0 / 60.0);
    // The last frame is left unswapped so that the screenshot below can still read it from the
    // back buffer.
    if (f + 1 < frames) window->Swap();
  }
  std::filesystem::create_directories(std::filesystem::path(out).parent_path());
  if (!window->SaveScreenshot(out, &error)) {
    std::fprintf(stderr, "people_view: %s\n", error.c_str());
    return 1;
  }
  std::printf("people_view: wrote %s\n", out.c_str());
  return 0;
}
