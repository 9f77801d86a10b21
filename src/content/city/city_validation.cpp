/*
 * Checks a finished city layout against the rules the game's levels rely on and returns one
 * readable line per fault, or an empty list. A union-find over the road graph says which streets
 * are connected, while flat geometric tests say whether a point lies on road or pavement. The
 * validator first finds the road component of every taxi start, then runs its checks, which
 * compare other places with those components. Faults are collected instead of stopping the run, so
 * one pass reports problems from all the checks.
 */
#include "content/city/city_validation.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <numeric>
#include <sstream>

#include "content/city/city_geometry.h"

namespace ks {

namespace {

std::string At(Vec3 p) {
  std::ostringstream s;
  s.precision(1);
  s << std::fixed << "(" << p.x << ", " << p.z << ")";
  return s.str();
}

// Road components: junctions joined by street segments, found by union-find.
class RoadComponents {
 public:
  // Each node begins as its own component and every edge merges its two ends, so a junction
  // without edges stays alone. Direction of travel plays no part: joined means connected, not
  // drivable one way.
  explicit RoadComponents(const CityLayout& city) : city_(city), parent_(city.nodes.size()) {
    std::iota(parent_.begin(), parent_.end(), 0);
    for (const RoadEdge& e : city.edges) parent_[Find(e.from)] = Find(e.to);
  }
  // The component whose carriageway lies within `reach` metres of p, or −1.
  int Near(Vec2 p, float reach) {
    // Finds the nearest piece of road first and only then compares it with `reach`. Edge distance
    // is measured from the carriageway's side, so it is negative inside: 3 m from the centre line
    // of an 8 m road gives -1. Inside a junction box the distance is 0.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (const RoadEdge& e : city_.edges) {
      const float d = DistanceToSegment(p, Flat(e.start), Flat(e.end)) - e.width * 0.5f;
      // Either end would do as the answer, since the constructor has put both in the same
      // component.
      if (d < bestDistance) bestDistance = d, best = e.from;
    }
    for (size_t i = 0; i < city_.nodes.size(); ++i) {
      const RoadNode& n = city_.nodes[i];
      const Vec2 q = glm::clamp(p, n.boxMin, n.boxMax);
      const float d = glm::length(p - q);
      if (d < bestDistance) bestDistance = d, best = static_cast<int>(i);
    }
    return best >= 0 && bestDistance <= reach ? Find(best) : -1;
  }

 private:
  // Walks up to the root and halves the path on the way, so later lookups are shorter. With the
  // chain 3, 2, 1, 0, a lookup from 3 links both 3 and 2 to 1, then reaches 0.
  int Find(int i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  // Held by reference, so the layout must outlive this object.
  const CityLayout& city_;
  std::vector<int> parent_;
};

// Crossings count as road too. Each quad is tested as two triangles split along its 0-2 diagonal,
// which needs its corners in order around the outline.
bool OnRoad(const CityLayout& city, Vec2 p) {
  if (SoupContains(city.nav.road, p)) return true;
  for (const Crossing& c : city.crossings)
    if (TriangleContains(Flat(c.area[0]), Flat(c.area[1]), Flat(c.area[2]), p) ||
        TriangleContains(Flat(c.area[0]), Flat(c.area[2]), Flat(c.area[3]), p))
      return true;
  return false;
}

// Samples a 5 by 5 grid turned with the box, reaching 0.9 of each half extent: a half extent of 5
// gives offsets of 0, 2.25 and 4.5 either way. One sample on the road is enough, so a box may
// stand mostly beside it.
bool BoxTouchesRoad(const CityLayout& city, const OrientedBox& box) {
  const Vec2 f = DirectionOf(box.yaw), r = RightOf(f);
  for (int i = -2; i <= 2; ++i)
    for (int k = -2; k <= 2; ++k) {
      const Vec2 p = Flat(box.center) + r * (box.halfExtents.x * i * 0.45f) + f * (box.halfExtents.z * k * 0.45f);
      if (OnRoad(city, p)) return true;
    }
  return false;
}

bool OnPavement(const CityLayout& city, Vec2 p) {
  for (const Pavement& pv : city.pavements)
    if (TriangleContains(Flat(pv.area[0]), Flat(pv.area[1]), Flat(pv.area[2]), p) ||
        TriangleContains(Flat(pv.area[0]), Flat(pv.area[2]), Flat(pv.area[3]), p))
      return true;
  return false;
}

// Tags whose volumes may not overlap any other volume. Water is left out, so two water volumes may
// meet, but water against one of these is still tested.
bool Exclusive(const std::string& tag) {
  return tag == "FinalPositionPath" || tag == "GasStation" || tag == "ServiceStation" || tag == "Hurdles";
}

class Validator {
 public:
  explicit Validator(const CityLayout& city) : city_(city), roads_(city) {
    for (size_t i = 0; i < city.taxiStarts.size(); ++i) {
      const Vec3 p = city.taxiStarts[i].position;
      if (!OnRoad(city, Flat(p))) Fault("TaxiStartOffRoad: taxi start " + std::to_string(i) + " at " + At(p));
      // Pushed even when the start is off the road, to keep starts_ in step with taxiStarts. A
      // start with no road nearby stores -1, and every later reachability test then names it.
      starts_.push_back(roads_.Near(Flat(p), 0.5f));
    }
    if (city.taxiStarts.empty()) Fault("NoTaxiStart: the city has no taxi start point");
  }

  // Moves the fault list out, so it is meant to be called once per validator.
  std::vector<std::string> Run() {
    Levels();
    Stations();
    Zones();
    PickPoints();
    Overlaps();
    Blocked();
    return std::move(faults_);
  }

 private:
  void Fault(std::string text) { faults_.push_back(std::move(text)); }

  // Empty when `component` is reachable from every start, else the first start that cannot.
  std::string Unreached(int component) {
    // A component of -1 matches no start, so the first one is named. Without any starts the result
    // is empty and nothing counts as unreachable; the constructor reports that case itself.
    for (size_t i = 0; i < starts_.size(); ++i)
      if (component < 0 || starts_[i] != component) return "taxi start " + std::to_string(i);
    return "";
  }

  // Gives at most one fault per point, because reachability is looked up only once the point is
  // known to be on the road. The 0.5 m reach allows for small differences between the road mesh
  // and the edge and node shapes.
  void RoadPoint(const std::string& kind, const std::string& what, Vec3 p) {
    if (!OnRoad(city_, Flat(p))) {
      Fault(kind + ": " + what + " at " + At(p) + " is not on the road");
      return;
    }
    const std::string from = Unreached(roads_.Near(Flat(p), 0.5f));
    if (!from.empty()) Fault(kind + ": " + what + " at " + At(p) + " cannot be reached by road from " + from);
  }

  void Levels() {
    struct Wanted {
      LevelKind kind;
      int count;
      const char* label;
    };
    for (auto [kind, count, label] :
         {Wanted{LevelKind::Mission, 5, "mission"}, Wanted{LevelKind::DrivingTest, 3, "driving test"}})
      for (int n = 1; n <= count; ++n) {
        // The search doesn't stop at a match, so if two roots share a kind and number, the later
        // one is checked.
        const LevelRoot* level = nullptr;
        for (const LevelRoot& l : city_.levels)
          if (l.kind == kind && l.number == n) level = &l;
        const std::string name = std::string(label) + " " + std::to_string(n);
        if (!level) {
          Fault("MissingLevel: " + name + " has no level root");
          continue;
        }
        RoadPoint("UnreachableLevelPoint", name + " start", level->start.position);
        for (const Placement& p : level->reachPoints)
          RoadPoint("UnreachableLevelPoint", name + " ReachPoint", p.position);
        for (const Placement& p : level->customers) {
          // Customers may wait on the pavement, so they skip the on-road test and the reach grows
          // by the pavement's width: 3 m of pavement allows 3.5 m.
          const std::string from = Unreached(roads_.Near(Flat(p.position), city_.streets.pavementWidth + 0.5f));
          if (!from.empty())
            Fault("UnreachableLevelPoint: " + name + " Customer at " + At(p.position) + " from " + from);
        }
      }
  }

  void Stations() {
    int gas = 0;
    // Five slots let station numbers 1 to 4 index directly. Other numbers are reported and not
    // counted, though such a station still goes through the road checks below.
    int service[5] = {};
    for (const TaggedVolume& v : city_.volumes) {
      const bool isGas = v.tag == "GasStation";
      if (!isGas && v.tag != "ServiceStation") continue;
      if (isGas)
        ++gas;
      else if (v.serviceStationNumber >= 1 && v.serviceStationNumber <= 4)
        ++service[v.serviceStationNumber];
      else
        Fault("BadStationNumber: " + v.name + " has ServiceStationNumber " + std::to_string(v.serviceStationNumber));
      if (!BoxTouchesRoad(city_, v.box)) {
        Fault("StationOffRoad: " + v.name + " at " + At(v.box.center) + " does not reach the carriageway");
        continue;
      }
      // The centre may lie beside the road with only part of the box on it, so the reach grows
      // with the box's half length.
      const std::string from = Unreached(roads_.Near(Flat(v.box.center), v.box.halfExtents.z + 0.5f));
      if (!from.empty())
        Fault("StationOffRoad: " + v.name + " at " + At(v.box.center) + " cannot be reached from " + from);
    }
    if (gas < 2) Fault("MissingStation: " + std::to_string(gas) + " GasStation(s), 2 needed");
    for (int n = 1; n <= 4; ++n)
      if (service[n] != 1)
        Fault("MissingStation: ServiceStation number " + std::to_string(n) + " appears " + std::to_string(service[n]) +
              " times");
  }

  void Zones() {
    for (const Zone& z : city_.zones) {
      // `volume` is used as an index unchecked, so the generator must have set it to a valid
      // entry.
      const TaggedVolume& v = city_.volumes[z.volume];
      if (!BoxTouchesRoad(city_, v.box))
        Fault("ZoneOffRoad: zone '" + z.name + "' at " + At(v.pose.position) + " is off the road");
      // A negative index means no destination was assigned, so the distance and road checks on the
      // final position are skipped.
      if (z.destinationZone < 0) {
        Fault("ZoneWithoutDestination: zone '" + z.name + "'");
        continue;
      }
      const float d = glm::length(z.finalPosition.position - v.pose.position);
      // Cut to whole units for the message only; the limits are compared with the exact distance.
      const std::string dist = std::to_string(static_cast<int>(d));
      if (d < kMinDestinationDistance)
        Fault("DestinationTooNear: zone '" + z.name + "' FinalPosition is " + dist + " units away (at least 100)");
      if (d > kMaxDestinationDistance)
        Fault("DestinationTooFar: zone '" + z.name + "' FinalPosition is " + dist + " units away (at most 600)");
      RoadPoint("UnreachableDestination", "zone '" + z.name + "' FinalPosition", z.finalPosition.position);
      if (!OnRoad(city_, Flat(z.aimPoint)))
        Fault("UnreachableDestination: zone '" + z.name + "' aim point is off the road");
    }
  }

  void PickPoints() {
    for (size_t i = 0; i < city_.pickPoints.size(); ++i) {
      const Vec3 p = city_.pickPoints[i].position;
      const std::string what = "pick point " + std::to_string(i) + " at " + At(p);
      // Both conditions matter: the point must be on a pavement and within 1.5 m of the road mesh,
      // which rules out pavement far from traffic. The 2 m reach below then leaves half a metre of
      // slack.
      if (!OnPavement(city_, Flat(p)) || DistanceToSoup(city_.nav.road, Flat(p)) > 1.5f) {
        Fault("PickPointOffPavement: " + what + " is not on a pavement beside a road");
        continue;
      }
      const std::string from = Unreached(roads_.Near(Flat(p), 2.0f));
      if (!from.empty()) Fault("UnreachablePickPoint: " + what + " cannot be reached from " + from);
    }
  }

  void Overlaps() {
    const auto& v = city_.volumes;
    // Starting k after i visits each pair once, so an overlap isn't reported twice.
    for (size_t i = 0; i < v.size(); ++i)
      for (size_t k = i + 1; k < v.size(); ++k) {
        const bool a = Exclusive(v[i].tag), b = Exclusive(v[k].tag);
        if (!a && !b) continue;  // water stretches may meet each other
        if (!BoxesOverlap(v[i].box, v[k].box)) continue;
        Fault("OverlappingVolumes: '" + v[i].name + "' (" + v[i].tag + ") overlaps '" + v[k].name + "' (" + v[k].tag +
              ")");
      }
    // A zone or station over the water's edge: the water reaches above the street through a
    // trigger taller than its box only if one is misplaced, so also test the flat footprints.
    for (const TaggedVolume& a : v) {
      if (!Exclusive(a.tag)) continue;
      for (const TaggedVolume& w : v) {
        if (w.tag != "water") continue;
        OrientedBox raised = w.box;
        // Lifting a copy of the water to the other box's height leaves the flat footprints to
        // decide. The second condition skips pairs that already overlap as they stand, which the
        // loop above has reported.
        raised.center.y = a.box.center.y;
        if (BoxesOverlap(a.box, raised) && !BoxesOverlap(a.box, w.box)) {
          Fault("OverlappingVolumes: '" + a.name + "' (" + a.tag + ") lies over '" + w.name + "' (water)");
          break;
        }
      }
    }
  }

  // Where the taxi must stop or start nothing may fail the level. Tested in 3D: water lies
  // below a bridge deck, so a stop on a bridge is fine.
  void Blocked() {
    auto check = [&](const std::string& what, Vec3 p) {
      // The box is 2 by 2 by 4 m with its centre 1 m above the point, so it stands on the ground
      // instead of sinking into water below a deck. Its yaw is 0 for every point.
      const OrientedBox taxi{p + Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 1.0f, 2.0f), 0.0f};
      for (const TaggedVolume& v : city_.volumes)
        if ((v.tag == "Hurdles" || v.tag == "water") && BoxesOverlap(v.box, taxi)) {
          Fault("BlockedPoint: " + what + " at " + At(p) + " lies in '" + v.name + "' (" + v.tag + ")");
          // One blocking volume is enough, so each point gives at most one fault.
          return;
        }
    };
    for (size_t i = 0; i < city_.taxiStarts.size(); ++i)
      check("taxi start " + std::to_string(i), city_.taxiStarts[i].position);
    for (const Zone& z : city_.zones) check("zone '" + z.name + "' FinalPosition", z.finalPosition.position);
    for (const LevelRoot& l : city_.levels) {
      const std::string name = (l.kind == LevelKind::Mission ? "mission " : "driving test ") + std::to_string(l.number);
      check(name + " start", l.start.position);
      for (const Placement& p : l.reachPoints) check(name + " ReachPoint", p.position);
    }
  }

  const CityLayout& city_;
  RoadComponents roads_;
  // Road component of each taxi start, by the same index as taxiStarts, or -1 if no road is near.
  // Filled in the constructor because the checks in Run depend on it.
  std::vector<int> starts_;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> ValidateCity(const CityLayout& city) { return Validator(city).Run(); }

}  // namespace ks
