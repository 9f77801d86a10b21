/*
 * Generates the shipped layout on first use and keeps it for the program's life; a headless scene
 * gets physics before it is built and one step before the caller receives it.
 */
#include "city_scene_fixture.h"

#include "engine/physics/physics.h"

namespace ks::test {

const CityLayout& ShippedCity() {
  static const CityLayout city = [] {
    const CityMap map = ShippedCityMap();
    return GenerateCity(map, map.seed);
  }();
  return city;
}

BuiltCity BuildHeadless(const CityLayout& city, const CitySceneOptions& options) {
  BuiltCity b;
  b.engine = std::make_unique<Engine>();
  InstallPhysics(*b.engine);
  b.scene = BuildCityScene(*b.engine, city, options);
  b.engine->Step(1.0 / 60.0);
  return b;
}

}  // namespace ks::test
