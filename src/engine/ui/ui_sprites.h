#pragma once
// Sprites the game draws for itself: white shapes (tinted by an Image's colour) rendered from
// signed distances, so their edges are anti-aliased at any size. Each is made once per UI
// service and shared.
#include <map>
#include <memory>
#include <string>

#include "engine/ui/sprite.h"

namespace ks {

enum class UiIcon { Coin, FuelPump, Spanner, Pause, Play, Home, Restart, MapPin, Star, Horn, Camera };
enum class UiArrow { Up, Down, Left, Right };

class UiSprites {
 public:
  // A rounded rectangle with corners of `radius` pixels and borders set for sliced drawing.
  const Sprite& RoundedRect(int radius = 16);
  const Sprite& Circle(int diameter = 128);
  // A ring whose band is `thickness` of the radius.
  const Sprite& Ring(int diameter = 128, float thickness = 0.2f);
  const Sprite& Arrow(UiArrow direction, int size = 128);
  const Sprite& Icon(UiIcon icon, int size = 128);
  // A small opaque white square, for flat colour with a texture's batching.
  const Sprite& White();

 private:
  std::map<std::string, Sprite> cache_;
};

// The painters behind UiSprites, usable alone.
std::shared_ptr<UiImage> PaintRoundedRect(int radius);
std::shared_ptr<UiImage> PaintCircle(int diameter);
std::shared_ptr<UiImage> PaintRing(int diameter, float thickness);
std::shared_ptr<UiImage> PaintArrow(UiArrow direction, int size);
std::shared_ptr<UiImage> PaintIcon(UiIcon icon, int size);
const char* IconName(UiIcon icon);

}  // namespace ks
