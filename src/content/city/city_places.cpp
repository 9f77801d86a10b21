// The places the drive uses: destination zones and their FinalPosition, stations, road works,
// water, pick points, taxi starts and the mission and driving-test levels.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "content/city/city_geometry.h"
#include "content/city/city_stages.h"

namespace ks {

namespace {

constexpr float kZoneLength = 12.0f;
constexpr float kStationLength = 14.0f;
constexpr float kStandFromKerb = 1.0f;  // where a waiting passenger stands

// Ground-level pose in the lane beside the kerb, facing along the traffic. It serves for
// drop-offs, taxi starts, level starts and reach points.
Placement KerbLanePose(const SpotFrame& f) { return {AtHeight(f.KerbLane(), 0.0f), YawOf(f.heading)}; }
// Stands on the pavement surface, so the kerb height is passed in, and looks against the outward
// direction, towards the road.
Placement PavementPose(const SpotFrame& f, float kerb) {
  return {AtHeight(f.OnPavement(kStandFromKerb), kerb), YawOf(-f.outward)};
}

// A trigger from the back of the pavement to the far side of the kerb lane, so the taxi driving
// in that lane passes through it.
OrientedBox KerbTrigger(const SpotFrame& f, float length) {
  // With a 3 m pavement and a 3.5 m lane, back is 2.5 and front 3.5. The centre then lies 0.5 m
  // from the kerb on the road side with a half depth of 3, which reaches exactly those two limits.
  // Narrow pavements shorten back so that the box stays 0.3 m off their far edge.
  const float back = std::min(2.5f, f.pavementWidth - 0.3f), front = f.laneWidth;
  const Vec2 c = f.kerb + f.outward * ((back - front) * 0.5f);
  return {AtHeight(c, 1.5f), Vec3(length * 0.5f, 1.5f, (back + front) * 0.5f), YawOf(-f.outward)};
}

// Works in three passes: destinations named by the map, then a choice by distance for the rest,
// then the final positions. Named ones go first so that their uses already count when the others
// choose. map.zones, city.zones and dropOffs must share one order, since the same index is used
// for all three.
void PairZones(const CityMap& map, CityLayout& city, const std::vector<Placement>& dropOffs) {
  const MapPairing& rule = map.pairing;
  std::vector<int> uses(city.zones.size(), 0);
  for (size_t i = 0; i < city.zones.size(); ++i) {
    const std::string& named = map.zones[i].destination;
    if (named.empty()) continue;
    for (size_t k = 0; k < city.zones.size(); ++k)
      if (city.zones[k].name == named) city.zones[i].destinationZone = static_cast<int>(k), ++uses[k];
  }
  for (size_t i = 0; i < city.zones.size(); ++i) {
    Zone& zone = city.zones[i];
    if (zone.destinationZone >= 0) continue;
    const Vec3 from = city.volumes[zone.volume].pose.position;
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t k = 0; k < city.zones.size(); ++k) {
      if (k == i) continue;
      const float d = glm::length(dropOffs[k].position - from);
      if (d < rule.minDistance || d > rule.maxDistance) continue;
      // Busy destinations lose to fresh ones so drops spread over the town.
      const float score = std::abs(d - rule.preferredDistance) + (uses[k] >= rule.maxUsesPerDestination ? 1e4f : 0.0f);
      // With a preferred distance of 300, a fresh zone at 700 scores 400 and beats a fully used
      // one at 310, which scores 10010. The used one still wins if nothing else is in range. On a
      // tie the earlier zone stays.
      if (score < bestScore) best = static_cast<int>(k), bestScore = score;
    }
    if (best < 0) {  // nothing inside the rule: the nearest to it, for the validator to name
      for (size_t k = 0; k < city.zones.size(); ++k) {
        if (k == i) continue;
        const float d = glm::length(dropOffs[k].position - from);
        // Scores how far the distance misses the allowed range: for 200 to 800, a zone at 150
        // scores 50 and beats one at 900, which scores 100. bestScore is still at its maximum
        // here, as no candidate was accepted above.
        const float score = d < rule.minDistance ? rule.minDistance - d : d - rule.maxDistance;
        if (score < bestScore) best = static_cast<int>(k), bestScore = score;
      }
    }
    // Stays -1 when the town has a single zone, so the later steps test for a negative index.
    zone.destinationZone = best;
    if (best >= 0) ++uses[best];
  }
  for (size_t i = 0; i < city.zones.size(); ++i) {
    Zone& zone = city.zones[i];
    if (zone.destinationZone < 0) continue;
    zone.finalPosition = dropOffs[zone.destinationZone];
  }
}

}  // namespace

void BuildPlaces(const CityMap& map, const CityGrid& grid, const RiverShape& river, CityLayout& city) {
  const float kerb = map.streets.kerbHeight;

  std::vector<Placement> dropOffs;
  std::vector<Vec3> aims;
  for (const MapZone& mz : map.zones) {
    const SpotFrame f = grid.Frame(mz.at);
    TaggedVolume v;
    v.name = mz.name;
    v.tag = "FinalPositionPath";
    v.pose = PavementPose(f, kerb);
    v.box = KerbTrigger(f, kZoneLength);
    // Both indices are taken before the pushes below, so each one names the slot about to be
    // filled.
    v.zone = static_cast<int>(city.zones.size());
    Zone zone;
    zone.name = mz.name;
    zone.volume = static_cast<int>(city.volumes.size());
    city.volumes.push_back(v);
    city.zones.push_back(zone);
    dropOffs.push_back(KerbLanePose(f));
    aims.push_back(AtHeight(f.kerb - f.outward * 0.5f, 0.0f));
  }
  // Needs the drop-offs of all zones, so it waits for the loop to end. The aim points follow, as
  // they depend on the destinations chosen here.
  PairZones(map, city, dropOffs);
  for (Zone& zone : city.zones)
    if (zone.destinationZone >= 0) zone.aimPoint = aims[zone.destinationZone];

  int gas = 0;
  for (const MapStation& s : map.stations) {
    const SpotFrame f = grid.Frame(s.at);
    TaggedVolume v;
    const bool isGas = s.kind == StationKind::GasStation;
    v.tag = isGas ? "GasStation" : "ServiceStation";
    // Gas stations have no number in the map and are counted in file order, giving "GasStation 1",
    // "GasStation 2"; service stations use their own number.
    v.name = v.tag + " " + std::to_string(isGas ? ++gas : s.number);
    v.serviceStationNumber = isGas ? 0 : s.number;
    v.box = KerbTrigger(f, kStationLength);
    v.pose = {AtHeight(Flat(v.box.center), 0.0f), v.box.yaw};
    city.volumes.push_back(v);
  }

  for (size_t i = 0; i < map.roadWorks.size(); ++i) {
    const SpotFrame f = grid.Frame(map.roadWorks[i]);
    TaggedVolume v;
    v.tag = "Hurdles";
    v.name = "Road works " + std::to_string(i + 1);
    // Leaves 0.2 m free on each side of the lane: a 3.5 m lane gets a box 3.1 m wide, 1.2 m high
    // and 6 m long.
    v.box = {AtHeight(f.KerbLane(), 0.6f), Vec3(f.laneWidth * 0.5f - 0.2f, 0.6f, 3.0f), YawOf(f.heading)};
    v.pose = {AtHeight(f.KerbLane(), 0.0f), YawOf(f.heading)};
    city.volumes.push_back(v);
  }

  // Water: one volume per stretch of the river, under the bridge decks' level.
  if (river.present() && !city.rivers.empty()) {
    const River& rv = city.rivers.front();
    const Vec2 lo = grid.extentMin(), hi = grid.extentMax();
    for (size_t i = 0; i + 1 < rv.centre.size(); ++i) {
      const Vec2 a = Flat(rv.centre[i]), b = Flat(rv.centre[i + 1]), m = (a + b) * 0.5f;
      // Stretches whose midpoint lies outside the town are skipped. The number in the name still
      // counts them, so names may start above 1.
      if (m.x < lo.x || m.x > hi.x || m.y < lo.y || m.y > hi.y) continue;
      TaggedVolume v;
      v.tag = "water";
      v.name = "Water " + std::to_string(i + 1);
      v.waterScript = true;
      const float top = rv.waterLevel + 0.3f, bottom = rv.bedDepth;
      // The extra 0.5 m at each end makes neighbouring boxes overlap, which helps to close the
      // gaps where the river bends.
      v.box = {AtHeight(m, (top + bottom) * 0.5f),
               Vec3(river.halfWidth, (top - bottom) * 0.5f, glm::length(b - a) * 0.5f + 0.5f), YawOf(b - a)};
      v.pose = {AtHeight(m, rv.waterLevel), v.box.yaw};
      city.volumes.push_back(v);
    }
  }

  for (const KerbSpot& s : map.pickPoints) city.pickPoints.push_back(PavementPose(grid.Frame(s), kerb));
  for (const KerbSpot& s : map.taxiStarts) city.taxiStarts.push_back(KerbLanePose(grid.Frame(s)));
  for (const MapLevel& ml : map.levels) {
    LevelRoot level;
    level.kind = ml.kind;
    level.number = ml.number;
    level.start = KerbLanePose(grid.Frame(ml.start));
    for (const KerbSpot& s : ml.customers) level.customers.push_back(PavementPose(grid.Frame(s), kerb));
    for (const KerbSpot& s : ml.reachPoints) level.reachPoints.push_back(KerbLanePose(grid.Frame(s)));
    city.levels.push_back(level);
  }
  // Groups the levels by kind and orders them by number, so the order in the map file does not
  // matter.
  std::sort(city.levels.begin(), city.levels.end(), [](const LevelRoot& a, const LevelRoot& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.number < b.number;
  });
}

// Must run after the stages that fill pavements, greens, crossings, rivers and bridges, as it
// copies what is there at the time. Only the road crossings carry the crossing flag.
void BuildWalkable(CityLayout& city) {
  for (const Pavement& p : city.pavements) AddQuad(city.nav.walkable, p.area);
  for (const Quad& q : city.greens) AddQuad(city.nav.walkable, q);
  for (const Crossing& c : city.crossings) AddQuad(city.nav.walkable, c.area, /*crossing=*/true);
  for (const River& r : city.rivers)
    for (const Quad& q : r.promenade) AddQuad(city.nav.walkable, q);
  for (const Bridge& b : city.bridges)
    for (const Quad& q : b.footways) AddQuad(city.nav.walkable, q);
}

}  // namespace ks
