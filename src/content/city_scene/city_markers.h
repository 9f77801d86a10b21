#pragma once
// The drive's markers in the town: each destination zone's glowing kerb strip (shown while the
// taxi's passenger-spawning volume is inside the zone), and a beacon over every pick point and
// station sign that shows only while the drive's camera is near (ActiveObject).
#include <vector>

namespace ks {

class GameObject;
struct CityLayout;

// An ActivePathObject on each "FinalPositionPath" volume of `volumes`, its Path a kerb strip.
void AddZonePaths(const CityLayout& city, const std::vector<GameObject*>& volumes);
// A pick point's children: 0 the spot on the pavement, 1 its beacon; then its ActiveObject.
void AddPickBeacon(GameObject& pickPoint);
// "StationSign" (a sign on a post, then the beacon; an ActiveObject) at each station volume.
void AddStationSigns(const std::vector<GameObject*>& volumes, GameObject& parent);

}  // namespace ks
