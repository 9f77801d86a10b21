#pragma once
// The town as the map cameras see it: flat shapes for the blocks, parks, river and streets on
// a layer of its own, which only the minimap and the map view draw. The layers of the map's
// icons are here too, so everything the map shows is named in one place.
namespace ks {

class GameObject;
struct CityLayout;

inline constexpr int kMapLayer = 12;          // the town's map shapes
inline constexpr int kMinimapIconLayer = 13;  // icons sized for the minimap
inline constexpr int kMapViewIconLayer = 14;  // icons sized for the whole-map view; tappable
// The ground between the shapes: the map cameras clear to it, so nothing is drawn under the
// blocks and streets (each pixel shaded once counts on a software rasterizer).
inline constexpr float kMapLandColour[4] = {40 / 255.0f, 48 / 255.0f, 58 / 255.0f, 1.0f};

// Makes "CityMap" (a MapArea over the town's extent and one mesh of shapes) under `parent`.
GameObject& BuildCityMapLayer(const CityLayout& city, GameObject& parent);

}  // namespace ks
