#pragma once
// A small town for looking at the renderer: ground and streets, a few hundred houses with
// roofs and windows, trees, parked cars, street lamps, a sun, a glowing route line, a minimap
// camera drawn onto a sign, rain at night. Visual tests and benchmarks build it; it also
// serves as a scene of its own.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace ks {

class Engine;
class Camera;
class Light;
class Environment;
class RainEffect;
class LineRenderer;
class GameObject;
class Material;

struct TestbedOptions {
  uint64_t seed = 7;
  bool night = false;
  int houses = 240;
  int trees = 80;
  int cars = 16;
  int lamps = 30;
  // Plain coloured boxes in a grid beyond the houses, all one mesh and material (benchmarks).
  int extraBoxes = 0;
  bool minimap = true;
  bool routeLine = true;
};

struct Testbed {
  Camera* camera = nullptr;
  Camera* minimapCamera = nullptr;
  Light* sun = nullptr;
  Environment* environment = nullptr;
  RainEffect* rain = nullptr;
  LineRenderer* route = nullptr;
  std::vector<Light*> lampLights;
  Material* windows = nullptr;
  Material* lampHeads = nullptr;
  // A pure magenta unlit box standing in front of the camera: tests look for it on screen.
  GameObject* marker = nullptr;
  static constexpr Vec4 kMarkerColor{1.0f, 0.0f, 1.0f, 1.0f};
  // A waiting-passenger icon hovering over the near street: a yellow disc with a dark ring.
  GameObject* icon = nullptr;
  static constexpr Vec4 kIconColor{1.0f, 0.85f, 0.0f, 1.0f};
};

Testbed BuildRenderTestbed(Engine& engine, const TestbedOptions& options = {});
// Switches between the day look and the night look (sky, sun or moon, lamps, lit windows, rain).
void ApplyTestbedLook(Testbed& testbed, bool night);

}  // namespace ks
