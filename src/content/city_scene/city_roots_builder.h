#pragma once
// Publishes a built city for the drive on top of it: the destination zones with their
// FinalPoint and FinalPosition, the water and station components on their volumes, the taxi's
// start points, the passengers' pick points, the mission and driving-test level roots, and one
// CityRoots component that hands all of it over.
namespace ks {

class CityRoots;
class GameObject;
struct CityLayout;
struct CityScene;

struct CityRootsInput {
  GameObject* trafficData = nullptr;
  GameObject* signals = nullptr;
  GameObject* environment = nullptr;
};

CityRoots& PublishCityRoots(const CityLayout& city, CityScene& scene, const CityRootsInput& input);

}  // namespace ks
