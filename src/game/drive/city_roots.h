#pragma once
// What a city scene publishes for the drive on top of it: the roots and places the drive's
// components bind to once when they are made. A drive without a city finds none and runs
// without them.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class GameObject;

class CityRoots : public Component {
 public:
  Ref<GameObject> taxiSpawnPoints;               // children: the taxi's start points
  Ref<GameObject> PickPoints;                    // children: the passengers' pick points (inactive at first)
  Ref<GameObject> Signals;                       // the traffic signals' root (inactive at first)
  Ref<GameObject> TrafficData;                   // the traffic system's root
  std::vector<Ref<GameObject>> zones;            // "FinalPositionPath" volumes with FinalPoint
  std::vector<Ref<GameObject>> serviceStations;  // approach points of stations 1 … 4
  std::vector<Ref<GameObject>> missions;         // level roots, entry 0 unused
  std::vector<Ref<GameObject>> drivingTests;     // level roots, entry 0 unused
  Ref<GameObject> rain;                          // the rain effect object
  Ref<GameObject> environment;                   // the city's environment root
  Ref<GameObject> ground;  // the one collider of roads, kerbs and pavements (driving on it is no crash)
  // The land inside the town's boundary (x, z) and the lowest floor a car can stand on (the
  // river bed): a car outside the one or below the other has left the town.
  Vec2 landMin{0.0f}, landMax{0.0f};
  float floorHeight = 0.0f;
  bool hasLand() const { return landMax.x > landMin.x && landMax.y > landMin.y; }

  // The one in the loaded scenes, or null (logged once by the caller).
  static CityRoots* Find(class Engine& engine);
};

}  // namespace ks
