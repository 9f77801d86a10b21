#pragma once
// The shipped city, generated once per test program, and a scene of it built headless with
// physics installed and one frame stepped, so colliders and triggers are in the world.
#include <memory>

#include "content/city/city_layout.h"
#include "content/city_scene/city_scene.h"
#include "engine/scene/engine.h"

namespace ks::test {

const CityLayout& ShippedCity();

struct BuiltCity {
  std::unique_ptr<Engine> engine;
  CityScene scene;
};
BuiltCity BuildHeadless(const CityLayout& city, const CitySceneOptions& options = {});

}  // namespace ks::test
