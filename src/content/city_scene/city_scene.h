#pragma once
// The city scene's assembly: turns a generated CityLayout into scene objects. Scenery is merged
// into static batches per material and per square of the town (so the quality's draw distance
// culls whole squares), with one ground collider for every drivable and walkable surface, a box
// collider per building and a trigger object per tagged volume of the layout.
#include <cstdint>
#include <vector>

#include "content/city/city_layout.h"
#include "content/city_scene/city_nav.h"

namespace ks {

class Engine;
class GameObject;
class Camera;
class Light;
class Environment;
class RainEffect;
class Material;
class MeshCollider;

struct CitySceneOptions {
  bool night = false;
  // The quality level the scene is built for (0 … 5): how many street lamps carry a point light.
  int quality = 4;
  float batchSquare = 64.0f;  // metres: side of the squares scenery is merged by
  // Build (or load from the cache) the navigation mesh when a Navigation service is installed.
  bool navigation = true;
};

struct CityScene {
  GameObject* root = nullptr;
  Camera* camera = nullptr;  // "Main Camera", tagged MainCamera; the drive moves it
  Light* sun = nullptr;
  Environment* environment = nullptr;
  RainEffect* rain = nullptr;  // off by day
  std::vector<Light*> lampLights;
  Material* litWindows = nullptr;  // windows the layout marks lit: they glow at night
  Material* lampHeads = nullptr;
  MeshCollider* groundCollider = nullptr;  // roads, pavements, bridges, yards, embankments, river bed
  std::vector<GameObject*> buildings;      // one per building of the layout, with its box collider
  std::vector<GameObject*> volumes;        // one per tagged volume, in the layout's order
  int batchCount = 0;                      // merged scenery meshes made
  CityNavResult nav;                       // ok = false when no mesh was made
  bool night = false;
};

CityScene BuildCityScene(Engine& engine, const CityLayout& city, const CitySceneOptions& options = {});
// Switches the day look and the night look: sky, sun or moon, lamps and lit windows, rain.
void ApplyCityLook(CityScene& scene, bool night);
// How many street lamps get a point light at a quality level.
int CityLampLightBudget(int quality);

}  // namespace ks
