#pragma once
// A synthetic city for navigation tests and benchmarks: blocks (holes: the buildings) ringed by
// raised pavements, roads between them, and a zebra crossing on each arm of every junction,
// where the pavement rings face each other across a road.
//
// Along each axis: road, then per block: pavement, building, pavement, road.
#include <vector>

#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_mesh.h"

namespace ks::test {

struct TestCity {
  int blocks = 3;
  float building = 20.0f;
  float pavement = 3.0f;
  float road = 8.0f;
  float kerb = 0.15f;  // pavement height above the road

  enum class Strip { Road, Pavement, Building };
  struct Interval {
    float from, to;
    Strip kind;
  };
  float pitch() const { return 2 * pavement + building + road; }
  float size() const { return road + blocks * pitch(); }
  std::vector<Interval> Axis() const {
    std::vector<Interval> out{{0.0f, road, Strip::Road}};
    for (int i = 0; i < blocks; ++i) {
      const float s = road + i * pitch();
      out.push_back({s, s + pavement, Strip::Pavement});
      out.push_back({s + pavement, s + pavement + building, Strip::Building});
      out.push_back({s + pavement + building, s + 2 * pavement + building, Strip::Pavement});
      out.push_back({s + 2 * pavement + building, s + pitch(), Strip::Road});
    }
    return out;
  }
  // Start of block i's near pavement along an axis.
  float BlockStart(int i) const { return road + i * pitch(); }
  // The middle of the road that runs after block i (i = -1: the first road).
  float RoadMiddle(int i) const { return BlockStart(i + 1) - 0.5f * road; }

  NavMeshBuildInput Input() const {
    NavMeshBuildInput in;
    const auto axis = Axis();
    for (const Interval& x : axis)
      for (const Interval& z : axis) {
        const bool roadX = x.kind == Strip::Road, roadZ = z.kind == Strip::Road;
        if (x.kind == Strip::Building && z.kind == Strip::Building) continue;
        if (roadX && roadZ) {
          in.AddRect(x.from, z.from, x.to, z.to, 0.0f, NavAreas::kRoad);
        } else if (roadX || roadZ) {
          const Strip other = roadX ? z.kind : x.kind;
          in.AddRect(x.from, z.from, x.to, z.to, 0.0f,
                     other == Strip::Pavement ? NavAreas::kCrossing : NavAreas::kRoad);
        } else {
          in.AddRect(x.from, z.from, x.to, z.to, kerb, NavAreas::kWalkable);
        }
      }
    return in;
  }
};

}  // namespace ks::test
