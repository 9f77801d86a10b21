#pragma once
// Where the map's grid puts every street, junction and kerb, whether or not the river lets the
// street exist. Shared by the generator stages.
#include <vector>

#include "content/city/city_map.h"
#include "engine/core/math.h"

namespace ks {

struct SegmentGeometry {
  Vec2 start{0.0f}, end{0.0f};  // centre line between the two junction squares
  Vec2 direction{0.0f};         // unit, south → north or west → east
  float width = 7.0f;
  int lanesEachWay = 1;
};

// A kerb spot resolved into world terms.
struct SpotFrame {
  Vec2 kerb{0.0f};     // on the kerb line
  Vec2 outward{0.0f};  // unit, from the carriageway towards the pavement
  Vec2 heading{0.0f};  // traffic direction in the kerb lane on that side
  float laneWidth = 3.5f;
  float pavementWidth = 3.0f;
  Vec2 KerbLane() const { return kerb - outward * (laneWidth * 0.5f); }
  Vec2 OnPavement(float fromKerb) const { return kerb + outward * fromKerb; }
};

class CityGrid {
 public:
  explicit CityGrid(const CityMap& map);

  int columns() const { return static_cast<int>(blockWidths_.size()); }
  int rows() const { return static_cast<int>(blockDepths_.size()); }
  float lineX(int column) const { return lineX_[column]; }
  float lineZ(int row) const { return lineZ_[row]; }
  float nsWidth(int column) const { return nsWidth_[column]; }
  float ewWidth(int row) const { return ewWidth_[row]; }
  int nsLanes(int column) const { return nsLanes_[column]; }
  int ewLanes(int row) const { return ewLanes_[row]; }
  Vec2 junction(int column, int row) const { return Vec2(lineX_[column], lineZ_[row]); }
  Vec2 junctionMin(int column, int row) const;
  Vec2 junctionMax(int column, int row) const;
  // Kerb to kerb rectangle of block (column, row).
  Vec2 blockMin(int column, int row) const;
  Vec2 blockMax(int column, int row) const;
  Vec2 extentMin() const;
  Vec2 extentMax() const;

  SegmentGeometry Segment(StreetAxis axis, int index, int segment) const;
  SpotFrame Frame(const KerbSpot& spot) const;

 private:
  std::vector<float> blockWidths_, blockDepths_;
  std::vector<float> lineX_, lineZ_, nsWidth_, ewWidth_;
  std::vector<int> nsLanes_, ewLanes_;
  MapStreets streets_;
};

}  // namespace ks
