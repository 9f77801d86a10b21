// The surfaces of the town: the land around it, carriageways with their markings, raised
// pavements with kerbs, yards, parks and plazas, the sunken river between its walls, bridges.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <utility>

#include "content/city/city_geometry.h"
#include "content/city_scene/city_scenery.h"

namespace ks {

namespace {

// This is also the foot of the street kerbs in AddPavementsAndYards, so a kerb face starts where
// the land lies and leaves no gap. The fields round the town go another 0.02 lower.
constexpr float kLandY = -0.03f;  // the land under the streets, just below the carriageway
// Strip adds this to a marking's own height, because paint in the same plane as the asphalt would
// flicker against it.
constexpr float kMarkLift = 0.025f;

const Vec4 kGrass{0.45f, 0.63f, 0.33f, 1.0f};
const Vec4 kAsphalt{0.29f, 0.30f, 0.33f, 1.0f};
const Vec4 kCrossingAsphalt{0.27f, 0.28f, 0.31f, 1.0f};
const Vec4 kWhiteMark{0.93f, 0.92f, 0.86f, 1.0f};
const Vec4 kYellowMark{0.96f, 0.80f, 0.28f, 1.0f};
const Vec4 kPavement{0.76f, 0.73f, 0.68f, 1.0f};
const Vec4 kKerb{0.86f, 0.84f, 0.80f, 1.0f};
const Vec4 kYard{0.52f, 0.67f, 0.40f, 1.0f};
const Vec4 kPark{0.40f, 0.68f, 0.33f, 1.0f};
const Vec4 kPlaza{0.86f, 0.78f, 0.63f, 1.0f};
const Vec4 kPromenade{0.80f, 0.71f, 0.58f, 1.0f};
const Vec4 kWall{0.60f, 0.56f, 0.50f, 1.0f};
const Vec4 kCoping{0.82f, 0.79f, 0.74f, 1.0f};
const Vec4 kWater{0.22f, 0.50f, 0.74f, 1.0f};
const Vec4 kBridgeStone{0.74f, 0.69f, 0.62f, 1.0f};
const Vec4 kIron{0.20f, 0.30f, 0.34f, 1.0f};

// A cheap repeatable hash of a position, 0 … 1, for colour variation.
float Jitter(Vec2 p) {
  // The sine is scaled up until its fraction looks random. Subtracting the floor works for
  // negative values too: -2.3 becomes 0.7. It depends on nothing but the position, so a rebuild
  // gives the same colours.
  const float s = std::sin(p.x * 12.9898f + p.y * 78.233f) * 43758.5453f;
  return s - std::floor(s);
}

Vec4 Vary(Vec4 c, Vec2 p, float amount) {
  // The factor swings half of `amount` either way round 1: with 0.08 it runs from 0.96 to 1.04.
  // Alpha is left alone.
  const float k = 1.0f + (Jitter(p) - 0.5f) * amount;
  return Vec4(Vec3(c) * k, c.a);
}

// The distance starts at the largest float, so a line with fewer than two points has no nearest
// point and every "closer than" test against it fails.
struct Nearest {
  Vec2 point{0.0f};
  float distance = std::numeric_limits<float>::max();
};

// Measures in the ground plane: the point is projected onto each segment, the foot is held between
// the segment's ends and the shortest distance wins. On a tie the earlier segment stays.
Nearest NearestOn(const std::vector<Vec3>& line, Vec2 p) {
  Nearest best;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vec2 a = Flat(line[i]), b = Flat(line[i + 1]), ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Two equal points in a row would divide by zero here; such a segment counts as its start
    // point instead.
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vec2 q = a + ab * t;
    const float d = glm::length(p - q);
    if (d < best.distance) best = {q, d};
  }
  return best;
}

// A grid of cells over [lo, hi] at height y; corners closer than `keep` to the river's centre are
// pushed out onto that distance, and cells lying wholly in the river are dropped, so the surface
// ends in a clean curve along the bank.
void SurfaceAvoidingRiver(const CityLayout& city, Vec2 lo, Vec2 hi, float y, float cell, float keep, Vec4 colour,
                          float vary, CityBatches& batches, ColliderSoup* collider) {
  const River* river = city.rivers.empty() ? nullptr : &city.rivers.front();
  // Rounding up keeps cells no larger than `cell`, and the corners still end exactly on hi: 100
  // metres in cells of 8 makes 13 cells of about 7.7.
  const int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
  const int nz = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell)));
  std::vector<Vec2> pts((nx + 1) * (nz + 1));
  std::vector<uint8_t> wet((nx + 1) * (nz + 1), 0);
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      Vec2 p(lo.x + (hi.x - lo.x) * i / nx, lo.y + (hi.y - lo.y) * j / nz);
      if (river) {
        const Nearest n = NearestOn(river->centre, p);
        if (n.distance < keep) {
          // The flag records where the corner was before the push. Afterwards it sits on the bank
          // line and could not be told from a dry one. With keep 10, a corner 6 from the centre
          // line is wet and moves 4 metres out.
          wet[j * (nx + 1) + i] = 1;
          // A corner right on the centre line has no direction away from it, so one is chosen to
          // avoid dividing by almost nothing.
          const Vec2 away = n.distance > 1e-3f ? (p - n.point) / n.distance : Vec2(0.0f, 1.0f);
          p = n.point + away * keep;
        }
      }
      pts[j * (nx + 1) + i] = p;
    }
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const int k[4] = {j * (nx + 1) + i, j * (nx + 1) + i + 1, (j + 1) * (nx + 1) + i + 1, (j + 1) * (nx + 1) + i};
      // One dry corner is enough to keep the cell, since its wet corners now lie on the bank and
      // close the surface up to it.
      if (wet[k[0]] && wet[k[1]] && wet[k[2]] && wet[k[3]]) continue;
      const Vec3 a = AtHeight(pts[k[0]], y), b = AtHeight(pts[k[1]], y), c = AtHeight(pts[k[2]], y),
                 d = AtHeight(pts[k[3]], y);
      // Both triangles take their colour and their batch from this one point, so the diagonal
      // between them does not show as a change of shade.
      const Vec2 mid = (pts[k[0]] + pts[k[2]]) * 0.5f;
      // Cells by the bank may fold when two corners are pushed to one point: split into triangles.
      batches.At(CityMaterial::Ground, AtHeight(mid, y)).AddPolygon({a, b, c}, kUp, Vary(colour, mid, vary));
      batches.At(CityMaterial::Ground, AtHeight(mid, y)).AddPolygon({a, c, d}, kUp, Vary(colour, mid, vary));
      // FarSurface passes no collider, as its callers have already put the near surface into it; a
      // second copy would only double the ground.
      if (collider) collider->Quad(a, b, c, d);
    }
}

// The same surface in the far mesh, in cells `coarse` times as big and cut where the batches'
// squares meet (so each lies in its own square's bounds); cells near the river are cut as finely
// as the near mesh's so the bank keeps its curve.
void FarSurface(const CityLayout& city, Vec2 lo, Vec2 hi, float y, float cell, int coarse, float keep, Vec4 colour,
                float vary, CityBatches& batches) {
  // The scope holds until the function returns, so the cells that SurfaceAvoidingRiver adds
  // further down go into the far mesh as well.
  const CityLodScope far(batches, CityLod::FarOnly);
  // A keep of zero means the caller wants no bank, as for blocks away from the river, and the
  // whole area is then laid in big cells.
  const River* river = city.rivers.empty() || keep <= 0.0f ? nullptr : &city.rivers.front();
  const float big = cell * static_cast<float>(coarse), square = batches.square();
  // Joins the big steps with the lines between batch squares. From -50 to 100 with steps of 32 and
  // squares of 64 the cuts are -50, -18, 0, 14, 46, 64, 78 and 100.
  auto breaks = [&](float a, float b) {
    std::vector<float> out;
    for (float v = a; v < b - 0.5f; v += big) out.push_back(v);
    for (float v = std::ceil(a / square) * square; v < b - 0.5f; v += square) out.push_back(v);
    // The loops stop half a metre short of b, so the thinning below, which drops a cut less than
    // that after the one kept before it, cannot remove the far edge.
    out.push_back(b);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end(), [](float p, float q) { return q - p < 0.5f; }), out.end());
    return out;
  };
  const std::vector<float> xs = breaks(lo.x, hi.x), zs = breaks(lo.y, hi.y);
  for (size_t j = 0; j + 1 < zs.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const Vec2 a(xs[i], zs[j]), b(xs[i + 1], zs[j + 1]);
      const Vec2 mid = (a + b) * 0.5f;
      // The cell's whole diagonal is the margin, while its corners are just half of that from the
      // middle. A cell of 32 by 32 has a diagonal of about 45 and corners about 23 away, so none
      // that touches the bank is missed.
      if (river && NearestOn(river->centre, mid).distance < keep + glm::length(b - a)) {
        SurfaceAvoidingRiver(city, a, b, y, cell, keep, colour, vary, batches, nullptr);
        continue;
      }
      batches.At(CityMaterial::Ground, AtHeight(mid, y))
          .AddPolygon({AtHeight(a, y), AtHeight(Vec2(b.x, a.y), y), AtHeight(b, y), AtHeight(Vec2(a.x, b.y), y)}, kUp,
                      Vary(colour, mid, vary));
    }
}

// Lays a flat ribbon centred on the line from a to b. Both ends keep their own height plus `lift`,
// so the ribbon follows a slope.
void Strip(CityBatches& batches, Vec3 a, Vec3 b, float width, float lift, Vec4 colour) {
  Vec2 dir = Flat(b) - Flat(a);
  const float len = glm::length(dir);
  // A line with no length in plan has no direction, and the division below would spread invalid
  // numbers into the batch.
  if (len < 1e-4f) return;
  dir /= len;
  const Vec2 side = RightOf(dir) * (width * 0.5f);
  const Vec3 s3(side.x, 0.0f, side.y), up(0.0f, lift, 0.0f);
  batches.Quad(CityMaterial::Ground, a - s3 + up, b - s3 + up, b + s3 + up, a + s3 + up, kUp, colour);
}

// An upright face from y0 to y1 along a → b (flat), facing `towards`.
void Wall(CityBatches& batches, CityMaterial material, Vec2 a, Vec2 b, float y0, float y1, Vec2 towards, Vec4 colour,
          ColliderSoup* collider) {
  // `towards` is a direction and not a point: callers pass offsets such as the edge's middle minus
  // the shape's middle. It picks which side the normal faces, so a and b may come in either order.
  const Vec3 p0 = AtHeight(a, y0), p1 = AtHeight(b, y0), p2 = AtHeight(b, y1), p3 = AtHeight(a, y1);
  batches.Quad(material, p0, p1, p2, p3, FacingNormal(p0, p1, p2, AtHeight(towards, 0.0f)), colour);
  if (collider) collider->Quad(p0, p1, p2, p3);
}

// Tests p against the box along the axes round a deck's corners, grown by `margin`. The first
// bridge that matches settles it.
bool OnDeck(const CityLayout& city, Vec2 p, float margin) {
  for (const Bridge& b : city.bridges) {
    Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& v : b.deck) {
      lo = glm::min(lo, Flat(v));
      hi = glm::max(hi, Flat(v));
    }
    if (p.x > lo.x - margin && p.x < hi.x + margin && p.y > lo.y - margin && p.y < hi.y + margin) return true;
  }
  return false;
}

// The hedge along the land's edge: a dark green bank to see, and behind it a wall tall and deep
// enough that no car drives, jumps or falls out of the town (it reaches below the river bed too).
void AddBoundary(const CityLayout& city, Vec2 lo, Vec2 hi, CityBatches& batches, ColliderSoup& collider) {
  const Vec4 hedge{0.20f, 0.36f, 0.18f, 1.0f};
  const River* river = city.rivers.empty() ? nullptr : &city.rivers.front();
  const float keep = river ? river->width * 0.5f : 0.0f;
  const Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  const Vec2 middle = (lo + hi) * 0.5f;
  constexpr float kPiece = 8.0f, kThick = 0.8f, kTall = 1.4f;
  for (int e = 0; e < 4; ++e) {
    const Vec2 a = corners[e], b = corners[(e + 1) % 4];
    collider.Quad(AtHeight(a, -8.0f), AtHeight(b, -8.0f), AtHeight(b, 6.0f), AtHeight(a, 6.0f));
    const Vec2 along = glm::normalize(b - a);
    const Vec2 in = glm::dot(middle - a, RightOf(along)) > 0.0f ? RightOf(along) : -RightOf(along);
    const int pieces = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / kPiece)));
    for (int i = 0; i < pieces; ++i) {
      const Vec2 p = a + (b - a) * (static_cast<float>(i) / pieces),
                 q = a + (b - a) * (static_cast<float>(i + 1) / pieces);
      const Vec2 mid = (p + q) * 0.5f;
      if (river && NearestOn(river->centre, mid).distance < keep + kPiece) continue;
      const Vec2 p2 = p + in * kThick, q2 = q + in * kThick;
      const Vec4 c = Vary(hedge, mid, 0.12f);
      Wall(batches, CityMaterial::Solid, p2, q2, kLandY, kTall, in, c, nullptr);
      Wall(batches, CityMaterial::Solid, p, q, kLandY, kTall, -in, c, nullptr);
      batches.Quad(CityMaterial::Solid, AtHeight(p, kTall), AtHeight(q, kTall), AtHeight(q2, kTall),
                   AtHeight(p2, kTall), kUp, c * Vec4(1.1f, 1.1f, 1.1f, 1.0f));
    }
  }
}

}  // namespace

void AddGround(const CityLayout& city, CityBatches& batches, ColliderSoup& collider) {
  constexpr float kFar = 600.0f, kFarTile = 200.0f;
  const Vec2 lo = city.min - Vec2(kCityMargin), hi = city.max + Vec2(kCityMargin);
  AddBoundary(city, lo, hi, batches, collider);
  const float keep = city.rivers.empty() ? 0.0f : city.rivers.front().width * 0.5f;
  {
    const CityLodScope near(batches, CityLod::NearOnly);
    SurfaceAvoidingRiver(city, lo, hi, kLandY, 8.0f, keep, kGrass, 0.08f, batches, &collider);
  }
  FarSurface(city, lo, hi, kLandY, 8.0f, 4, keep, kGrass, 0.08f, batches);
  // Fields beyond, fading into the fog, in tiles the draw distance can cull one by one.
  const float y = kLandY - 0.02f;
  const Vec4 far = kGrass * Vec4(0.95f, 0.97f, 0.92f, 1.0f);
  auto breaks = [&](float a, float b) {
    std::vector<float> out;
    for (float v = a - kFar; v < a - 1.0f; v += kFarTile) out.push_back(v);
    for (int i = 0; i < 4; ++i) out.push_back(a + (b - a) * static_cast<float>(i) / 4.0f);
    for (float v = b; v <= b + kFar + 1.0f; v += kFarTile) out.push_back(v);
    return out;
  };
  const std::vector<float> xs = breaks(lo.x, hi.x), zs = breaks(lo.y, hi.y);
  for (size_t j = 0; j + 1 < zs.size(); ++j)
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      const Vec2 a(xs[i], zs[j]), b(xs[i + 1], zs[j + 1]);
      if (a.x >= lo.x - 0.5f && b.x <= hi.x + 0.5f && a.y >= lo.y - 0.5f && b.y <= hi.y + 0.5f) continue;
      batches.Quad(CityMaterial::Ground, AtHeight(a, y), AtHeight(Vec2(b.x, a.y), y), AtHeight(b, y),
                   AtHeight(Vec2(a.x, b.y), y), kUp, Vary(far, a, 0.05f));
    }
}

void AddRoads(const CityLayout& city, CityBatches& batches, ColliderSoup& collider) {
  for (const Marking& m : city.markings) {
    const CityLodScope near(batches, CityLod::NearOnly);
    const Vec4 colour = m.kind == MarkingKind::CentreSolid ? kYellowMark : kWhiteMark;
    // A stop line is drawn at least 0.3 wide however narrow the layout makes it; other markings
    // keep their own width.
    const float width = m.kind == MarkingKind::StopLine ? std::max(m.width, 0.3f) : m.width;
    Strip(batches, m.a, m.b, width, kMarkLift, colour);
  }
  const TriangleSoup& road = city.nav.road;
  // The asphalt is drawn from the layout's navigation triangles, and the same triangles go into
  // the collider, so what is seen, driven on and used for navigation cannot drift apart.
  for (size_t t = 0; t < road.triangleCount(); ++t) {
    const Vec3 a = road.vertices[road.indices[t * 3]], b = road.vertices[road.indices[t * 3 + 1]],
               c = road.vertices[road.indices[t * 3 + 2]];
    batches.At(CityMaterial::Ground, (a + b + c) / 3.0f).AddPolygon({a, b, c}, kUp, kAsphalt);
    collider.Triangle(a, b, c);
  }
  for (const Crossing& x : city.crossings) {
    batches.Quad(CityMaterial::Ground, x.area[0], x.area[1], x.area[2], x.area[3], kUp, kCrossingAsphalt);
    collider.Quad(x.area[0], x.area[1], x.area[2], x.area[3]);
  }
}

void AddPavementsAndYards(const CityLayout& city, CityBatches& batches, ColliderSoup& collider) {
  const River* river = city.rivers.empty() ? nullptr : &city.rivers.front();
  // Wider than the keep in AddGround by the bank. With a river 20 wide and a bank of 6, yards stop
  // 16 from the centre line and the grass at 10.
  const float keep = river ? river->width * 0.5f + river->bankWidth : 0.0f;
  const float pw = city.streets.pavementWidth, kerb = city.streets.kerbHeight;
  // Kerb faces only where a pavement edge is open: not between two pieces, not against a yard.
  std::map<std::pair<long, long>, int> edges;
  // Corners are rounded to 5 centimetres and the two ends put in order, so neighbours that walk a
  // shared edge in opposite directions, or differ by a hair, reach the same key.
  auto key = [](Vec2 a, Vec2 b) {
    auto cell = [](Vec2 p) { return std::lround(p.x * 20.0f) * 1000003L + std::lround(p.y * 20.0f); };
    const long ka = cell(a), kb = cell(b);
    return std::make_pair(std::min(ka, kb), std::max(ka, kb));
  };
  // The edges of all pavements must be counted before the first kerb is decided, or a piece would
  // not know of a neighbour that comes later in the list.
  for (const Pavement& p : city.pavements)
    for (int e = 0; e < 4; ++e) ++edges[key(Flat(p.area[e]), Flat(p.area[(e + 1) % 4]))];
  // A block's yard is what remains inside its ring of pavement, so the test shrinks the block by
  // the pavement's width on all sides.
  auto inYard = [&](Vec2 p) {
    for (const Block& b : city.blocks)
      if (p.x > b.min.x + pw && p.x < b.max.x - pw && p.y > b.min.y + pw && p.y < b.max.y - pw) return true;
    return false;
  };
  for (const Pavement& p : city.pavements) {
    const Quad& q = p.area;
    const Vec2 mid = Flat((q[0] + q[2]) * 0.5f);
    batches.Quad(CityMaterial::Ground, q[0], q[1], q[2], q[3], kUp, Vary(kPavement, mid, 0.05f));
    collider.Quad(q[0], q[1], q[2], q[3]);
    for (int e = 0; e < 4; ++e) {
      const Vec2 a = Flat(q[e]), b = Flat(q[(e + 1) % 4]);
      const Vec2 out = (a + b) * 0.5f - mid;
      // A count above one means another pavement continues here. Otherwise a point 0.3 beyond the
      // edge is tried, and if it falls in a yard there is no step to face.
      if (edges[key(a, b)] > 1 || inYard((a + b) * 0.5f + glm::normalize(out) * 0.3f)) continue;
      const CityLodScope near(batches, CityLod::NearOnly);
      // The near scope limits drawing alone: the kerb still goes into the collider, so wheels and
      // feet meet the step at any distance.
      Wall(batches, CityMaterial::Ground, a, b, kLandY, q[e].y, out, kKerb, &collider);
    }
  }
  for (const Block& block : city.blocks) {
    const Vec4 colour = block.use == BlockUse::Park ? kPark : block.use == BlockUse::Plaza ? kPlaza : kYard;
    const float blockKeep = block.riverside ? keep : 0.0f, vary = block.use == BlockUse::Plaza ? 0.04f : 0.10f;
    {
      const CityLodScope near(batches, CityLod::NearOnly);
      SurfaceAvoidingRiver(city, block.min + Vec2(pw), block.max - Vec2(pw), kerb, 6.0f, blockKeep, colour, vary,
                           batches, &collider);
    }
    FarSurface(city, block.min + Vec2(pw), block.max - Vec2(pw), kerb, 6.0f, 4, blockKeep, colour, vary, batches);
    if (block.use == BlockUse::Park) {
      // Gravel paths crossing the park where the generator left them free of trees.
      const Vec2 lo = block.min + Vec2(pw), hi = block.max - Vec2(pw), m = (lo + hi) * 0.5f;
      const Vec4 gravel{0.84f, 0.78f, 0.64f, 1.0f};
      auto path = [&](Vec2 a, Vec2 b) {
        // The path is cut into eight pieces so that those by the river can be dropped singly. The
        // step of 0.125 is exact in binary, so the loop neither gains nor loses a piece.
        for (float s = 0.0f; s < 1.0f; s += 0.125f) {
          const Vec2 p0 = a + (b - a) * s, p1 = a + (b - a) * (s + 0.125f);
          if (river && NearestOn(river->centre, (p0 + p1) * 0.5f).distance < keep + 1.0f) continue;
          const CityLodScope near(batches, CityLod::NearOnly);
          // Raised 0.03 over the yard to stay visible. It needs no collider, since the yard
          // beneath already carries whoever walks there.
          Strip(batches, AtHeight(p0, kerb), AtHeight(p1, kerb), 2.4f, 0.03f, gravel);
        }
      };
      path(Vec2(lo.x, m.y), Vec2(hi.x, m.y));
      path(Vec2(m.x, lo.y), Vec2(m.x, hi.y));
    }
  }
  if (river)
    for (const Quad& q : river->promenade) {
      batches.Quad(CityMaterial::Ground, q[0], q[1], q[2], q[3], kUp, Vary(kPromenade, Flat(q[0]), 0.06f));
      collider.Quad(q[0], q[1], q[2], q[3]);
    }
}

void AddRiver(const CityLayout& city, CityBatches& batches, ColliderSoup& collider) {
  for (const River& river : city.rivers) {
    for (const Quad& q : river.water) {
      batches.Quad(CityMaterial::Water, q[0], q[1], q[2], q[3], kUp, kWater);
      // The bed catches whatever falls in (the water volumes decide what happens next).
      Quad bed = q;
      for (Vec3& v : bed) v.y = river.bedDepth;
      collider.Quad(bed[0], bed[1], bed[2], bed[3]);
    }
    const float top = city.streets.kerbHeight, bottom = river.bedDepth;
    for (const auto& side : river.embankment)
      for (size_t i = 0; i + 1 < side.size(); ++i) {
        const Vec2 a = Flat(side[i]), b = Flat(side[i + 1]), mid = (a + b) * 0.5f;
        const Nearest n = NearestOn(river.centre, mid);
        const Vec2 towardsWater = n.point - mid;
        const bool underDeck = OnDeck(city, mid, 0.5f);
        Wall(batches, CityMaterial::Ground, a, b, bottom, underDeck ? -0.9f : top, towardsWater,
             Vary(kWall, mid, 0.08f), &collider);
        if (underDeck) continue;
        // A coping stone along the wall top, a little over the water and over the bank's edge.
        const Vec2 in = glm::length(towardsWater) > 1e-3f ? glm::normalize(towardsWater) : Vec2(0.0f);
        const float y = top + 0.06f;
        const Vec3 c0 = AtHeight(a + in * 0.3f, y), c1 = AtHeight(b + in * 0.3f, y), c2 = AtHeight(b - in * 0.7f, y),
                   c3 = AtHeight(a - in * 0.7f, y);
        batches.Quad(CityMaterial::Ground, c0, c1, c2, c3, kUp, kCoping);
        const CityLodScope near(batches, CityLod::NearOnly);
        Wall(batches, CityMaterial::Ground, a + in * 0.3f, b + in * 0.3f, top - 0.1f, y, in, kCoping, nullptr);
      }
    // Iron railings on the wall tops: posts and a rail.
    MeshBuilder unit;
    unit.AddBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
    const MeshPtr box = unit.Build();
    const CityLodScope near(batches, CityLod::NearOnly);
    for (const auto& line : river.railings)
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 a = line[i] + Vec3(0.0f, 0.06f, 0.0f), b = line[i + 1] + Vec3(0.0f, 0.06f, 0.0f);
        const Vec2 d = Flat(b) - Flat(a);
        const float len = glm::length(d);
        if (len < 0.05f) continue;
        const float yaw = glm::radians(YawOf(d));
        const Mat4 rail = glm::translate(Mat4(1.0f), (a + b) * 0.5f + Vec3(0.0f, 1.0f, 0.0f)) *
                          glm::rotate(Mat4(1.0f), yaw, kUp) * glm::scale(Mat4(1.0f), Vec3(0.08f, 0.08f, len));
        batches.Mesh(CityMaterial::Solid, *box, rail, kIron);
        const Mat4 post =
            glm::translate(Mat4(1.0f), a + Vec3(0.0f, 0.5f, 0.0f)) * glm::scale(Mat4(1.0f), Vec3(0.08f, 1.0f, 0.08f));
        batches.Mesh(CityMaterial::Solid, *box, post, kIron);
        // The railing holds cars as the parapets do: a taxi braking on the promenade stays on it.
        collider.Quad(AtHeight(Flat(a), a.y), AtHeight(Flat(b), b.y), AtHeight(Flat(b), b.y + 1.1f),
                      AtHeight(Flat(a), a.y + 1.1f));
      }
  }
}

void AddBridges(const CityLayout& city, CityBatches& batches, ColliderSoup& collider) {
  MeshBuilder unit;
  unit.AddBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  const MeshPtr box = unit.Build();
  // The depth the piers reach down to; without a river they stand on an assumed bed at -3.
  const float river = city.rivers.empty() ? -3.0f : city.rivers.front().bedDepth;
  for (const Bridge& b : city.bridges) {
    const Quad& d = b.deck;
    const Vec2 mid = Flat((d[0] + d[2]) * 0.5f);
    constexpr float kThick = 0.9f;
    for (int e = 0; e < 4; ++e) {
      const Vec2 p = Flat(d[e]), q = Flat(d[(e + 1) % 4]);
      Wall(batches, CityMaterial::Solid, p, q, -kThick, d[e].y, (p + q) * 0.5f - mid, kBridgeStone, &collider);
    }
    const Vec3 down(0.0f, -kThick, 0.0f);
    batches.Quad(CityMaterial::Solid, d[0] + down, d[1] + down, d[2] + down, d[3] + down, -kUp,
                 kBridgeStone * Vec4(0.8f, 0.8f, 0.8f, 1.0f));
    for (const Quad& f : b.footways) {
      batches.Quad(CityMaterial::Ground, f[0], f[1], f[2], f[3], kUp, kPavement);
      collider.Quad(f[0], f[1], f[2], f[3]);
      const Vec2 fm = Flat((f[0] + f[2]) * 0.5f);
      for (int e = 0; e < 4; ++e) {
        const Vec2 p = Flat(f[e]), q = Flat(f[(e + 1) % 4]);
        const CityLodScope near(batches, CityLod::NearOnly);
        Wall(batches, CityMaterial::Ground, p, q, 0.0f, f[e].y, (p + q) * 0.5f - fm, kKerb, &collider);
      }
    }
    // Parapets of stone with an iron rail on top.
    for (const auto& r : b.railings) {
      const Vec2 dir = Flat(r[1]) - Flat(r[0]);
      const float len = glm::length(dir);
      // Besides being invisible, a railing this short would make the division by its length below
      // unreliable.
      if (len < 0.1f) continue;
      const float yaw = glm::radians(YawOf(dir));
      const Vec3 base = (r[0] + r[1]) * 0.5f;
      const Mat4 turn = glm::rotate(Mat4(1.0f), yaw, kUp);
      batches.Mesh(CityMaterial::Solid, *box,
                   glm::translate(Mat4(1.0f), base + Vec3(0.0f, 0.45f, 0.0f)) * turn *
                       glm::scale(Mat4(1.0f), Vec3(0.35f, 0.9f, len)),
                   kBridgeStone);
      // The slab spans 0.90 to 1.00 above the base, so it rests on the parapet's top, and sticks
      // out 0.035 at each side and 0.1 at each end.
      batches.Mesh(CityMaterial::Solid, *box,
                   glm::translate(Mat4(1.0f), base + Vec3(0.0f, 0.95f, 0.0f)) * turn *
                       glm::scale(Mat4(1.0f), Vec3(0.42f, 0.1f, len + 0.2f)),
                   kCoping);
      // The parapet stops cars as well.
      const Vec2 side = RightOf(dir / len) * 0.18f;
      const Vec2 a = Flat(r[0]), c = Flat(r[1]);
      Wall(batches, CityMaterial::Solid, a - side, c - side, r[0].y, r[0].y + 0.9f, -side, kBridgeStone, &collider);
      Wall(batches, CityMaterial::Solid, a + side, c + side, r[0].y, r[0].y + 0.9f, side, kBridgeStone, &collider);
    }
    // A pier in mid-stream under the deck's middle, across the carriageway.
    const Vec2 e01 = Flat(d[1]) - Flat(d[0]), e12 = Flat(d[2]) - Flat(d[1]);
    // The deck's shorter edge is taken as its width: with edges of 30 and 10 the pier lies along
    // the 10.
    const Vec2 across = glm::length(e01) < glm::length(e12) ? e01 : e12;
    const float width = glm::length(across);
    // From the bed up to the deck's underside: with a bed at -3 the pier is 2.1 high, centred at
    // -1.95, and its top meets the deck at -0.9.
    const float height = -kThick - river;
    batches.Mesh(CityMaterial::Solid, *box,
                 glm::translate(Mat4(1.0f), AtHeight(mid, river + height * 0.5f)) *
                     glm::rotate(Mat4(1.0f), glm::radians(YawOf(across)), kUp) *
                     glm::scale(Mat4(1.0f), Vec3(1.6f, height, width - 1.0f)),
                 kBridgeStone * Vec4(0.9f, 0.9f, 0.9f, 1.0f));
  }
}

}  // namespace ks
