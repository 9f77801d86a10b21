// Blocks between the streets: a pavement ring along the kerbs, then terraced houses and shops of
// varied height and colour facing their streets, or a park or a plaza. All of it varies with the
// seed; the streets do not.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "content/city/city_geometry.h"
#include "content/city/city_stages.h"
#include "engine/core/random.h"

namespace ks {

namespace {

constexpr float kPieceLength = 6.0f;  // pavement is cut into pieces so the river can trim it
constexpr float kSetback = 1.0f;      // between pavement and house fronts
constexpr float kLampSpacing = 25.0f;

const Colour kWalls[] = {{0.95f, 0.89f, 0.75f}, {0.85f, 0.52f, 0.38f}, {0.62f, 0.74f, 0.60f}, {0.58f, 0.75f, 0.88f},
                         {0.98f, 0.85f, 0.45f}, {0.93f, 0.65f, 0.65f}, {0.72f, 0.64f, 0.85f}, {0.86f, 0.78f, 0.62f},
                         {0.60f, 0.85f, 0.76f}, {0.72f, 0.36f, 0.30f}, {0.96f, 0.95f, 0.92f}, {0.45f, 0.55f, 0.70f}};
const Colour kRoofs[] = {{0.55f, 0.25f, 0.20f}, {0.35f, 0.35f, 0.40f}, {0.45f, 0.30f, 0.25f}, {0.30f, 0.45f, 0.40f}};
const Colour kAwnings[] = {{0.80f, 0.20f, 0.20f}, {0.20f, 0.55f, 0.30f}, {0.20f, 0.35f, 0.70f}, {0.95f, 0.75f, 0.20f}};

template <size_t N>
const Colour& Pick(Random& rng, const Colour (&palette)[N]) {
  // Relies on the integer Range leaving out its upper bound: with N = 4 the index is 0 to 3.
  return palette[rng.Range(0, static_cast<int>(N))];
}

// A side of a block: the kerb line it runs along, seen from inside the block looking out.
struct BlockSide {
  Vec2 from, to;  // along the kerb
  Vec2 outward;   // from the block towards the street
  StreetRef street;
};

// The order is fixed: 0 low z, 1 high x, 2 high z, 3 low x, going round the block so that each
// side starts where the last ended. Callers take an even index to mean a side along x, and
// BuildFrontage places its lots by the index, so the order cannot change alone.
std::array<BlockSide, 4> SidesOf(const CityGrid& grid, int c, int r) {
  const Vec2 lo = grid.blockMin(c, r), hi = grid.blockMax(c, r);
  return {BlockSide{lo, Vec2(hi.x, lo.y), Vec2(0, -1), {StreetAxis::EastWest, r}},
          BlockSide{Vec2(hi.x, lo.y), hi, Vec2(1, 0), {StreetAxis::NorthSouth, c + 1}},
          BlockSide{hi, Vec2(lo.x, hi.y), Vec2(0, 1), {StreetAxis::EastWest, r + 1}},
          BlockSide{Vec2(lo.x, hi.y), lo, Vec2(-1, 0), {StreetAxis::NorthSouth, c}}};
}

bool Wet(const RiverShape& river, Vec2 p) { return river.present() && river.Distance(p) < river.halfWidth + 0.5f; }

// Samples the four corners and the middle, not the edges between them, so it suits pieces that are
// small beside the river.
bool QuadWet(const RiverShape& river, const Quad& q) {
  for (const Vec3& v : q)
    if (Wet(river, Flat(v))) return true;
  return Wet(river, Flat((q[0] + q[2]) * 0.5f));
}

// True when the box overlaps no reserved lot and keeps clear of the river, its bank and 1 more.
// With a half width of 10 and a bank of 4, each edge must stay 15 from the centre line. The last
// test covers a centre line lying inside the box, far from every edge.
bool FootprintClear(const OrientedBox& box, const RiverShape& river, const std::vector<OrientedBox>& reserved) {
  for (const OrientedBox& r : reserved)
    if (FootprintsOverlap(box, r, 0.0f)) return false;
  if (!river.present()) return true;
  const auto c = Corners(box);
  const float keep = river.halfWidth + river.bankWidth + 1.0f;
  for (int i = 0; i < 4; ++i)
    if (SegmentDistanceToPolyline(c[i], c[(i + 1) % 4], river.centre) < keep) return false;
  return river.Distance(Flat(box.center)) >= keep;
}

// The lot behind each station is kept for its forecourt and kiosk.
std::vector<OrientedBox> StationSites(const CityMap& map, const CityGrid& grid) {
  std::vector<OrientedBox> sites;
  for (const MapStation& s : map.stations) {
    const SpotFrame f = grid.Frame(s.at);
    // The centre lies 7 past the pavement width and the half depth is 7, so the lot begins where
    // the pavement ends. It is 18 wide and 14 deep, which holds the kiosk placed by BuildBlocks.
    const Vec2 c = f.OnPavement(f.pavementWidth + 7.0f);
    sites.push_back({AtHeight(c, 5.0f), Vec3(9.0f, 5.0f, 7.0f), YawOf(f.outward)});
  }
  return sites;
}

// Draws everything about a house but its place. The footprint's height is still zero here and the
// caller sets it from the result. The draws come from the block's generator in a fixed order, so
// adding or moving one changes the houses that follow in that block.
Building MakeHouse(Random& rng, const OrientedBox& footprint, bool shopStreet, float centrality) {
  Building b;
  b.footprint = footprint;
  // Ranges from 3 floors at centrality 0 to 7 at centrality 1; the + 1 in the draw below makes
  // this limit reachable.
  const int maxFloors = 3 + static_cast<int>(std::round(4.0f * centrality));
  b.use = (shopStreet ? rng.Value() < 0.7f : rng.Value() < 0.25f) ? BuildingUse::Shop : BuildingUse::House;
  b.floors = rng.Range(b.use == BuildingUse::Shop ? 2 : 1, maxFloors + 1);
  // Floors are 3 high and a shop gets 1 extra, so a shop of 4 floors is 13 high.
  b.height = static_cast<float>(b.floors) * 3.0f + (b.use == BuildingUse::Shop ? 1.0f : 0.0f);
  b.colour = Pick(rng, kWalls);
  b.roofColour = Pick(rng, kRoofs);
  b.awningColour = Pick(rng, kAwnings);
  const float roll = rng.Value();
  // Five floors or more are always flat. Below that, 45% get a gable, 30% a hip and 25% a flat
  // roof.
  b.roof = b.floors >= 5  ? RoofStyle::Flat
           : roll < 0.45f ? RoofStyle::Gable
           : roll < 0.75f ? RoofStyle::Hip
                          : RoofStyle::Flat;
  // One window per 3 of front and per 3.5 of side, at least one each: a front of 12 gives 4, a
  // depth of 14 gives 4.
  b.windowsFront = std::max(1, static_cast<int>(footprint.halfExtents.x * 2.0f / 3.0f));
  b.windowsSide = std::max(1, static_cast<int>(footprint.halfExtents.z * 2.0f / 3.5f));
  const int perFloor = 2 * b.windowsFront + 2 * b.windowsSide;
  // One entry per window, floor by floor from the ground, the front windows first on each floor.
  // With 4 front and 4 side windows, a floor takes 16 entries, and on a shop's ground floor
  // entries 0 to 3 are the shop windows, lit far more often.
  for (int floor = 0; floor < b.floors; ++floor)
    for (int w = 0; w < perFloor; ++w) {
      const bool shopWindow = floor == 0 && b.use == BuildingUse::Shop && w < b.windowsFront;
      b.litWindows.push_back(rng.Value() < (shopWindow ? 0.9f : 0.35f) ? 1 : 0);
    }
  return b;
}

void AddTree(Random& rng, Vec2 p, float y, CityLayout& city) {
  const float roll = rng.Value();
  Tree t;
  t.position = AtHeight(p, y);
  // Kinds 0, 1 and 2 come up in 60%, 25% and 15% of the draws.
  t.kind = roll < 0.6f ? 0 : roll < 0.85f ? 1 : 2;
  t.height = rng.Range(5.0f, 9.0f);
  t.crownRadius = rng.Range(1.8f, 3.2f);
  city.trees.push_back(t);
}

bool Reserved(const std::vector<OrientedBox>& reserved, const OrientedBox& box) {
  for (const OrientedBox& r : reserved)
    if (FootprintsOverlap(box, r, 0.0f)) return true;
  return false;
}

// A park or plaza; a station's lot on its edge is left to the station.
void BuildGreen(Random& rng, const Block& block, float pw, float kerb, const RiverShape& river,
                const std::vector<OrientedBox>& reserved, CityLayout& city) {
  const Vec2 lo = block.min + Vec2(pw), hi = block.max - Vec2(pw), mid = (lo + hi) * 0.5f;
  // Cuts the ground into cells of 8 so that the river and station lots remove only the cells they
  // touch. The last cell is shortened: a width of 20 gives 8, 8 and 4. The 0.01 keeps rounding
  // from adding a sliver.
  for (float x = lo.x; x < hi.x - 0.01f; x += 8.0f)
    for (float z = lo.y; z < hi.y - 0.01f; z += 8.0f) {
      const Vec2 c0(x, z), c1(std::min(x + 8.0f, hi.x), std::min(z + 8.0f, hi.y));
      const Quad cell = RectQuad(c0, c1, kerb);
      const OrientedBox box{AtHeight((c0 + c1) * 0.5f, 0.0f), Vec3((c1.x - c0.x) * 0.5f, 0.0f, (c1.y - c0.y) * 0.5f),
                            0.0f};
      if (!QuadWet(river, cell) && !Reserved(reserved, box)) city.greens.push_back(cell);
    }
  if (block.use == BlockUse::Plaza) {
    if (!river.Near(mid, 2.0f)) city.props.push_back({PropKind::Fountain, {AtHeight(mid, kerb), 0.0f}});
    // Two rows of trees along the low and high z edges, 10 apart.
    for (float x = lo.x + 3.0f; x < hi.x - 2.0f; x += 10.0f)
      for (float z : {lo.y + 2.5f, hi.y - 2.5f})
        if (!river.Near(Vec2(x, z), 1.0f)) AddTree(rng, Vec2(x, z), kerb, city);
  } else {
    const float area = (hi.x - lo.x) * (hi.y - lo.y);
    // One tree per 90 of area: 60 by 45 asks for 30. Thirty attempts for each wanted tree bound
    // the loop, so a park with little free ground ends up with fewer.
    const int wanted = static_cast<int>(area / 90.0f);
    std::vector<Vec2> placed;
    for (int attempt = 0; attempt < wanted * 30 && static_cast<int>(placed.size()) < wanted; ++attempt) {
      const Vec2 p(rng.Range(lo.x + 1.5f, hi.x - 1.5f), rng.Range(lo.y + 1.5f, hi.y - 1.5f));
      // Keeps a cross 5 wide through the middle free of trunks.
      if (std::abs(p.x - mid.x) < 2.5f || std::abs(p.y - mid.y) < 2.5f || river.Near(p, 1.0f)) continue;  // paths
      if (Reserved(reserved, {AtHeight(p, 0.0f), Vec3(1.0f), 0.0f})) continue;
      bool crowded = false;
      for (const Vec2& q : placed) crowded = crowded || glm::length(p - q) < 5.0f;
      if (crowded) continue;
      placed.push_back(p);
      AddTree(rng, p, kerb, city);
    }
  }
  // Benches face the middle of the park or the fountain.
  for (Vec2 d : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
    // Each bench stands 7 out from the middle and 2.2 to one side, and is turned back by -d.
    const Vec2 p = mid + d * 7.0f + RightOf(d) * 2.2f;
    if (!river.Near(p, 1.0f)) city.props.push_back({PropKind::Bench, {AtHeight(p, kerb), YawOf(-d)}});
  }
}

// Lines the four sides of a block with houses, walking a cursor along each. Sides 0 and 2 take the
// corners; sides 1 and 3 fill the stretch between their bands, so houses of neighbouring sides do
// not meet.
void BuildFrontage(Random& rng, const CityGrid& grid, const Block& block, const CityMap& map, const RiverShape& river,
                   const std::vector<OrientedBox>& reserved, float centrality, CityLayout& city) {
  const float inset = map.streets.pavementWidth + kSetback;
  const Vec2 lo = block.min + Vec2(inset), hi = block.max - Vec2(inset);
  const float w = hi.x - lo.x, d = hi.y - lo.y;
  // The band is the greatest house depth, at most 18 and always short of half the block, so
  // opposite rows keep at least 1 between them: a depth of 30 gives 14.5 each, one of 60 gives 18
  // each and a yard of 24.
  const float bandZ = std::min(18.0f, d * 0.5f - 0.5f), bandX = std::min(18.0f, w * 0.5f - 0.5f);
  const auto sides = SidesOf(grid, block.column, block.row);
  for (int s = 0; s < 4; ++s) {
    const BlockSide& side = sides[s];
    const bool alongX = s % 2 == 0;
    const float band = alongX ? bandZ : bandX;
    // Runs along the side, inside the band the neighbouring sides leave free.
    const float from = alongX ? lo.x : lo.y + bandZ, to = alongX ? hi.x : hi.y - bandZ;
    const bool shopStreet = (side.street.axis == StreetAxis::NorthSouth ? grid.nsLanes(side.street.index)
                                                                        : grid.ewLanes(side.street.index)) > 1;
    float cursor = from;
    while (to - cursor >= 6.0f) {
      float width = rng.Range(8.0f, 16.0f);
      // A remainder too short for another house joins this one, so the row ends exactly at `to`.
      // With 20 left and a draw of 15, the 5 over are added and the house takes all 20. Widths
      // therefore run from 6 to just under 22.
      if (to - cursor - width < 6.0f) width = to - cursor;
      float depth = rng.Range(band * 0.7f, band);
      const float gap = rng.Value() < 0.3f ? 1.0f : 0.0f;
      const float a = cursor, b = cursor + width - gap;
      // Measures depth inward from the street line, so the front stays put when the loop below
      // asks for a shallower lot. Half extent x runs along the street and z into the block,
      // whichever way the side faces.
      auto lot = [&](float deep) {
        Vec2 centre;
        switch (s) {
          case 0:
            centre = Vec2((a + b) * 0.5f, lo.y + deep * 0.5f);
            break;
          case 1:
            centre = Vec2(hi.x - deep * 0.5f, (a + b) * 0.5f);
            break;
          case 2:
            centre = Vec2((a + b) * 0.5f, hi.y - deep * 0.5f);
            break;
          default:
            centre = Vec2(lo.x + deep * 0.5f, (a + b) * 0.5f);
            break;
        }
        return OrientedBox{AtHeight(centre, 0.0f), Vec3((b - a) * 0.5f, 0.0f, deep * 0.5f), YawOf(side.outward)};
      };
      // Moved on before the lot is tested, so the `continue` below leaves an empty plot instead of
      // trying the same one for ever.
      cursor += width;
      // By the river, shallower houses keep their street front instead of vanishing.
      OrientedBox footprint = lot(depth);
      // Depth drops by 2 and stops at 8: 15, 13, 11, 9, 8. A lot that is still blocked then, or
      // that began at 8 or less, is left empty.
      while (!FootprintClear(footprint, river, reserved) && depth > 8.0f)
        footprint = lot(depth = std::max(8.0f, depth - 2.0f));
      if (!FootprintClear(footprint, river, reserved)) continue;
      Building house = MakeHouse(rng, footprint, shopStreet, centrality);
      // Raises the flat footprint into a box standing on height 0: a house 13 high gets centre and
      // half extent 6.5.
      house.footprint.halfExtents.y = house.height * 0.5f;
      house.footprint.center.y = house.height * 0.5f;
      city.buildings.push_back(house);
    }
  }
  // A tree or two in the back yards.
  if (w - 2.0f * bandX >= 6.0f && d - 2.0f * bandZ >= 6.0f)
    for (int i = rng.Range(0, 3); i > 0; --i) {
      // Up to two candidates, as Range stops short of 3. The yard is at least 6 each way, so
      // margins of 2 at both ends leave a valid range to draw from.
      const Vec2 p(rng.Range(lo.x + bandX + 2.0f, hi.x - bandX - 2.0f),
                   rng.Range(lo.y + bandZ + 2.0f, hi.y - bandZ - 2.0f));
      if (!river.Near(p, 1.0f)) AddTree(rng, p, 0.0f, city);
    }
}

}  // namespace

// Appends to `city` in three passes: the station kiosks, each block with its pavement, lamps and
// houses or green, then the pavement around the town. The station lots are worked out first
// because both kinds of block must build around them.
void BuildBlocks(const CityMap& map, const CityGrid& grid, const RiverShape& river, uint64_t seed, CityLayout& city) {
  const float pw = map.streets.pavementWidth, kerb = map.streets.kerbHeight;
  const std::vector<OrientedBox> reserved = StationSites(map, grid);
  const Vec2 centre = (grid.extentMin() + grid.extentMax()) * 0.5f;
  const float radius = glm::length(grid.extentMax() - centre);

  for (const MapStation& s : map.stations) {
    const SpotFrame f = grid.Frame(s.at);
    const bool gas = s.kind == StationKind::GasStation;
    Building kiosk;
    kiosk.use = BuildingUse::Station;
    // Half the depth is 4, so the front stands kSetback behind the pavement, in line with the
    // houses.
    kiosk.footprint = {AtHeight(f.OnPavement(pw + kSetback + 4.0f), 2.25f), Vec3(5.0f, 2.25f, 4.0f), YawOf(f.outward)};
    kiosk.height = 4.5f;
    kiosk.colour = gas ? Colour(0.96f, 0.96f, 0.94f) : Colour(0.62f, 0.68f, 0.74f);
    kiosk.roofColour = gas ? Colour(0.85f, 0.15f, 0.12f) : Colour(0.15f, 0.35f, 0.75f);
    kiosk.awningColour = kiosk.roofColour;
    kiosk.floors = 1;
    kiosk.windowsFront = 3;
    kiosk.windowsSide = 2;
    // Must match the windows above: one floor of 2 * 3 + 2 * 2 = 10, all lit.
    kiosk.litWindows.assign(10, 1);
    city.buildings.push_back(kiosk);
  }

  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c) {
      // Each block has its own generator made from the seed and its place, so a block that draws
      // more or fewer numbers does not disturb the others. Adding 1 makes column 0 and row 0 count
      // too.
      Random rng(seed ^ (static_cast<uint64_t>(c + 1) << 40) ^ (static_cast<uint64_t>(r + 1) * 0x9E3779B97F4A7C15ull));
      Block block;
      block.column = c;
      block.row = r;
      block.min = grid.blockMin(c, r);
      block.max = grid.blockMax(c, r);
      // Without an entry the block keeps its default use; with several for the same block the last
      // one wins.
      for (const MapBlockUse& u : map.blockUses)
        if (u.column == c && u.row == r) block.use = u.use;
      const Vec2 mid = (block.min + block.max) * 0.5f;
      // Tests the circle around the block, so it may also hold for a block the water only comes
      // near. With a half diagonal of 50, a half width of 10 and a bank of 4, it holds below a
      // distance of 64.
      block.riverside =
          river.present() && river.Distance(mid) < glm::length(block.max - mid) + river.halfWidth + river.bankWidth;
      city.blocks.push_back(block);

      // Pavement ring: the south and north strips run the full width, east and west between them.
      const auto sides = SidesOf(grid, c, r);
      for (int s = 0; s < 4; ++s) {
        const BlockSide& side = sides[s];
        const Vec2 inward = -side.outward;
        const bool full = s % 2 == 0;
        const Vec2 along = glm::normalize(side.to - side.from);
        // The strips between are shortened by the pavement width at both ends, so no corner is
        // paved twice.
        const Vec2 a = side.from + (full ? Vec2(0.0f) : along * pw), b = side.to - (full ? Vec2(0.0f) : along * pw);
        const float length = glm::length(b - a);
        int kept = 0, pieces = 0;
        for (float x = 0.0f; x < length - 0.01f; x += kPieceLength, ++pieces) {
          const float x1 = std::min(length, x + kPieceLength);
          const Quad q =
              Upward({AtHeight(a + along * x, kerb), AtHeight(a + along * x1, kerb),
                      AtHeight(a + along * x1 + inward * pw, kerb), AtHeight(a + along * x + inward * pw, kerb)});
          if (QuadWet(river, q)) continue;
          city.pavements.push_back({q, kerb});
          ++kept;
        }
        // Walkers get the strip only if at least half its pieces are dry, and its second value
        // shrinks with the loss. A strip of 40 has 7 pieces: with 4 kept the value is 40 * 4 / 7,
        // about 22.9, and with 3 there is no area.
        if (pieces > 0 && kept * 2 >= pieces) {
          const Vec2 m = (a + b) * 0.5f + inward * (pw * 0.5f);
          city.walkerAreas.push_back({{AtHeight(m, kerb + 1.0f), Vec3(pw * 0.5f, 1.0f, length * 0.5f), YawOf(along)},
                                      length * static_cast<float>(kept) / static_cast<float>(pieces)});
        }
        // Lamps start 6 from the corner and stop 6 short of the next: a side of 80 has them at 6,
        // 31 and 56.
        for (float x = 6.0f; x < glm::length(side.to - side.from) - 6.0f; x += kLampSpacing) {
          const Vec2 p = side.from + along * x + inward * 0.5f;
          if (!Wet(river, p)) city.props.push_back({PropKind::StreetLamp, {AtHeight(p, kerb), YawOf(side.outward)}});
        }
      }

      if (block.use == BlockUse::Buildings) {
        // Falls from 1 in the middle of town to 0 at about 0.71 of the radius. Halfway out it is
        // 0.3, which lets MakeHouse go up to 4 floors.
        const float centrality = std::clamp(1.0f - glm::length(mid - centre) / radius * 1.4f, 0.0f, 1.0f);
        BuildFrontage(rng, grid, block, map, river, reserved, centrality, city);
      } else {
        const size_t before = city.greens.size();
        BuildGreen(rng, block, pw, kerb, river, reserved, city);
        const Vec2 lo = block.min + Vec2(pw), hi = block.max - Vec2(pw);
        // A green whose cells were all wet or reserved gets no walker area. Otherwise the value is
        // the whole area over 40, so 60 by 40 gives 60.
        if (city.greens.size() > before)
          city.walkerAreas.push_back(
              {{AtHeight((lo + hi) * 0.5f, kerb + 1.0f), Vec3((hi.x - lo.x) * 0.5f, 1.0f, (hi.y - lo.y) * 0.5f), 0.0f},
               (hi.x - lo.x) * (hi.y - lo.y) / 40.0f});
      }
    }

  // The far kerbs of the streets around the town get a pavement too, for walkers and the lights.
  {
    const int cols = grid.columns(), rows = grid.rows();
    const Vec2 lo = grid.junctionMin(0, 0), hi = grid.junctionMax(cols, rows);
    // The first two strips include the corners and the other two fit between them, so nothing
    // overlaps.
    const Quad ring[4] = {RectQuad(Vec2(lo.x - pw, lo.y - pw), Vec2(hi.x + pw, lo.y), kerb),
                          RectQuad(Vec2(lo.x - pw, hi.y), Vec2(hi.x + pw, hi.y + pw), kerb),
                          RectQuad(Vec2(lo.x - pw, lo.y), Vec2(lo.x, hi.y), kerb),
                          RectQuad(Vec2(hi.x, lo.y), Vec2(hi.x + pw, hi.y), kerb)};
    for (const Quad& side : ring) {
      const Vec2 a = Flat(side[0]), c = Flat(side[2]);
      // Sorting two opposite corners recovers the rectangle whatever order the quad's corners are
      // in.
      const Vec2 mn = glm::min(a, c), mx = glm::max(a, c);
      const bool alongX = mx.x - mn.x > mx.y - mn.y;
      const float length = alongX ? mx.x - mn.x : mx.y - mn.y;
      // Cut to the same piece length as the block pavements, so the river opens a gap instead of
      // removing a whole side.
      for (float s = 0.0f; s < length - 0.01f; s += kPieceLength) {
        const float s1 = std::min(length, s + kPieceLength);
        const Quad q = alongX ? RectQuad(Vec2(mn.x + s, mn.y), Vec2(mn.x + s1, mx.y), kerb)
                              : RectQuad(Vec2(mn.x, mn.y + s), Vec2(mx.x, mn.y + s1), kerb);
        if (!QuadWet(river, q)) city.pavements.push_back({q, kerb});
      }
    }
  }
}

}  // namespace ks
