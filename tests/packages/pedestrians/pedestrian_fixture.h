#pragma once
// A small town for walkers: the synthetic nav test city (built once per suite), a flat static
// ground under it, and the services walkers use. Walkers are the anim tests' rig with the
// built-in "Person" controller, made walkers by AddWalkerParts.
#include <gtest/gtest.h>

#include <memory>

#include "content/anim/builtin_animations.h"
#include "engine/anim/animator.h"
#include "engine/anim/test_rig.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio_device.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/navigation.h"
#include "engine/nav/test_city.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/pedestrians/walker.h"

namespace ks::test {

inline ClipPtr Scream() {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "MaleScream";
  clip->samples.assign(2205, 1000);
  return clip;
}

class PedestrianTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log log;
    mesh_ = NavMesh::Build(TestCity{}.Input(), log);
    ASSERT_NE(mesh_, nullptr);
  }
  static void TearDownTestSuite() { mesh_.reset(); }
  void SetUp() override {
    nav = &InstallNavigation(engine);
    nav->SetMesh(mesh_);
    physics = &InstallPhysics(engine);
    audio = &InstallAudio(engine, true);
    world = &InstallPedestrians(engine);
    Engine::ConstructionScope scope(engine);  // shapes are read when the scope closes
    GameObject& ground = engine.CreateObject("Ground");
    auto& box = ground.AddComponent<BoxCollider>();
    box.size = Vec3(400.0f, 1.0f, 400.0f);
    box.center = Vec3(0.0f, -0.5f, 0.0f);
  }

  // A walker standing at `at`, its model a child named "Person".
  GameObject& Walker(Vec3 at, const char* name = "walker") {
    Engine::ConstructionScope scope(engine);
    GameObject& root = engine.CreateObject(name);
    root.transform().SetPosition(at);
    GameObject& model = MakeRig(engine, "Person");
    model.transform().SetParent(&root.transform(), false);
    model.AddComponent<Animator>().SetController(BuiltInAnimations().Controller("Person"));
    WalkerOptions options;
    options.deathSounds = {LazyClip(Scream())};
    AddWalkerParts(root, options);
    return root;
  }
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    engine.RunFrames(frames);
  }
  int Screams() const {
    int n = 0;
    for (const auto& p : audio->recorder()->played()) n += p.clip == "MaleScream" ? 1 : 0;
    return n;
  }

  const TestCity city{};
  // On block (0, 1)'s west pavement, which runs straight in z.
  const float laneX = city.BlockStart(0) + 1.5f;
  static inline std::shared_ptr<NavMesh> mesh_;
  Engine engine;
  Navigation* nav = nullptr;
  Physics* physics = nullptr;
  Audio* audio = nullptr;
  Pedestrians* world = nullptr;
};

}  // namespace ks::test
