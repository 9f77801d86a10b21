/*
 * Lays out the street grid once, in the constructor, and then answers position queries from the
 * stored centre lines and widths. Junction squares come from those two, blocks are the gaps
 * between squares, and segments run from one square to the next. Frame builds on Segment to turn a
 * kerb spot into world terms.
 */
#include "content/city/city_grid.h"

namespace ks {

CityGrid::CityGrid(const CityMap& map)
    : blockWidths_(map.blockWidths), blockDepths_(map.blockDepths), streets_(map.streets) {
  nsLanes_.assign(blockWidths_.size() + 1, 1);
  ewLanes_.assign(blockDepths_.size() + 1, 1);
  for (const MapAvenue& avenue : map.avenues) {
    auto& lanes = avenue.street.axis == StreetAxis::NorthSouth ? nsLanes_ : ewLanes_;
    if (avenue.street.index < static_cast<int>(lanes.size())) lanes[avenue.street.index] = avenue.lanesEachWay;
  }
  auto lay = [&](const std::vector<float>& blocks, const std::vector<int>& lanes, std::vector<float>& line,
                 std::vector<float>& width) {
    // All widths must exist before the centre lines, since each step reads the next street's
    // width. Blocks of 60 and 80 m between streets of 1, 2 and 1 lanes each way, 3.5 m wide, give
    // widths 7, 14, 7 and lines at 0, 70.5 and 161.
    for (int lane : lanes) width.push_back(2.0f * static_cast<float>(lane) * streets_.laneWidth);
    line.push_back(0.0f);
    for (size_t i = 0; i < blocks.size(); ++i)
      line.push_back(line[i] + width[i] * 0.5f + blocks[i] + width[i + 1] * 0.5f);
  };
  lay(blockWidths_, nsLanes_, lineX_, nsWidth_);
  lay(blockDepths_, ewLanes_, lineZ_, ewWidth_);
}

Vec2 CityGrid::junctionMin(int c, int r) const {
  return Vec2(lineX_[c] - nsWidth_[c] * 0.5f, lineZ_[r] - ewWidth_[r] * 0.5f);
}
Vec2 CityGrid::junctionMax(int c, int r) const {
  return Vec2(lineX_[c] + nsWidth_[c] * 0.5f, lineZ_[r] + ewWidth_[r] * 0.5f);
}
Vec2 CityGrid::blockMin(int c, int r) const { return junctionMax(c, r); }
Vec2 CityGrid::blockMax(int c, int r) const { return junctionMin(c + 1, r + 1); }
Vec2 CityGrid::extentMin() const { return junctionMin(0, 0) - Vec2(streets_.pavementWidth + 12.0f); }
Vec2 CityGrid::extentMax() const { return junctionMax(columns(), rows()) + Vec2(streets_.pavementWidth + 12.0f); }

SegmentGeometry CityGrid::Segment(StreetAxis axis, int index, int segment) const {
  SegmentGeometry s;
  if (axis == StreetAxis::NorthSouth) {
    s.direction = Vec2(0.0f, 1.0f);
    // Starts at the north side of one junction square and stops at the south side of the next, so
    // the length is the block's depth. segment must be below rows().
    s.start = Vec2(lineX_[index], junctionMax(index, segment).y);
    s.end = Vec2(lineX_[index], junctionMin(index, segment + 1).y);
    s.width = nsWidth_[index];
    s.lanesEachWay = nsLanes_[index];
  } else {
    s.direction = Vec2(1.0f, 0.0f);
    s.start = Vec2(junctionMax(segment, index).x, lineZ_[index]);
    s.end = Vec2(junctionMin(segment + 1, index).x, lineZ_[index]);
    s.width = ewWidth_[index];
    s.lanesEachWay = ewLanes_[index];
  }
  return s;
}

SpotFrame CityGrid::Frame(const KerbSpot& spot) const {
  const SegmentGeometry s = Segment(spot.axis, spot.index, spot.segment);
  SpotFrame f;
  f.laneWidth = streets_.laneWidth;
  f.pavementWidth = streets_.pavementWidth;
  const Vec2 right(s.direction.y, -s.direction.x);  // east of north, south of east
  const bool rightSide = spot.side == Side::East || spot.side == Side::South;
  f.outward = rightSide ? right : -right;
  f.heading = rightSide ? s.direction : -s.direction;  // traffic keeps right
  // On street 0, 7 m wide, with a 60 m segment starting at z 3.5, t 0.25 on the East side gives
  // the kerb point (3.5, 18.5).
  f.kerb = s.start + (s.end - s.start) * spot.t + f.outward * (s.width * 0.5f);
  return f;
}

}  // namespace ks
