#pragma once
// The pieces of the city's scenery, each added to the batches (and the ground collider where it
// is something to drive or walk on). Internal to the scene assembly.
#include <vector>

#include "content/city/city_layout.h"
#include "content/city_scene/city_batches.h"

namespace ks {

// The lamps' bulbs in world space, in the order of the layout's lamp props.
struct LampBulbs {
  std::vector<Vec3> points;
};

// The land reaches this far past the town on every side and ends there in a hedge that stops
// cars (fields drawn beyond it are only scenery).
inline constexpr float kCityMargin = 50.0f;

void AddGround(const CityLayout& city, CityBatches& batches, ColliderSoup& collider);
void AddRoads(const CityLayout& city, CityBatches& batches, ColliderSoup& collider);
void AddPavementsAndYards(const CityLayout& city, CityBatches& batches, ColliderSoup& collider);
void AddRiver(const CityLayout& city, CityBatches& batches, ColliderSoup& collider);
void AddBridges(const CityLayout& city, CityBatches& batches, ColliderSoup& collider);
void AddBuildings(const CityLayout& city, CityBatches& batches);
void AddTrees(const CityLayout& city, CityBatches& batches);
void AddProps(const CityLayout& city, CityBatches& batches, LampBulbs& bulbs);
// Forecourts, pumps and kiosk signs at the stations; barriers and cones at the road works.
void AddStationsAndRoadWorks(const CityLayout& city, CityBatches& batches);

}  // namespace ks
