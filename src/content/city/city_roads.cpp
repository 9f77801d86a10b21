// The road network: junctions where streets meet, street segments the river leaves standing
// (or bridges), lanes with right-hand traffic, links through junctions and the signals.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "content/city/city_geometry.h"
#include "content/city/city_stages.h"

namespace ks {

namespace {

constexpr float kCrossingGap = 1.0f;   // from the junction square to the zebra, m
constexpr float kStopLineBack = 0.8f;  // stop line behind the zebra, m
// Upper limit for the distance between lane waypoints; Waypoints divides a lane evenly to stay
// within it.
constexpr float kWaypointStep = 10.0f;
constexpr float kFootwayWidth = 2.0f;

// Map directions as flat vectors: y holds the world's Z, so north is +Z and east is +X.
Vec2 SideDirection(Side s) {
  switch (s) {
    case Side::North:
      return Vec2(0.0f, 1.0f);
    case Side::East:
      return Vec2(1.0f, 0.0f);
    case Side::South:
      return Vec2(0.0f, -1.0f);
    case Side::West:
      return Vec2(-1.0f, 0.0f);
  }
  return Vec2(0.0f);
}

// The volume that fines a car crossing a stop line on red: 3 m past the line over the arriving
// half of the road, kept clear of the centre line, so a car turning into the street on its own
// side, its front corner swinging towards the middle, does not clip the other way's volume.
constexpr float kStopVolumeCentreClearance = 0.8f;
// For a half width of 3.5 the inner gap is 0.8, across is 1.35 and the box covers 0.8 to 3.5 m
// right of the centre line. For 2.5 the quarter is smaller, so the gap shrinks to 0.625. Along the
// travel it starts at the line and ends 3 m beyond it.
OrientedBox StopVolumePast(Vec2 stop, Vec2 travel, float half) {
  const float inner = std::min(kStopVolumeCentreClearance, half * 0.25f);
  const float across = (half - inner) * 0.5f;
  return {AtHeight(stop + travel * 1.5f + RightOf(travel) * (inner + across), 1.0f), Vec3(across, 1.0f, 1.5f),
          YawOf(travel)};
}

// Picks the axis with the larger share of the direction; an exact diagonal goes to north or south.
Side SideFacing(Vec2 d) {
  if (std::abs(d.x) > std::abs(d.y)) return d.x > 0.0f ? Side::East : Side::West;
  return d.y > 0.0f ? Side::North : Side::South;
}

bool IsBridgeStreet(const CityMap& map, StreetAxis axis, int index) {
  for (const StreetRef& b : map.bridges)
    if (b.axis == axis && b.index == index) return true;
  return false;
}

// Includes both ends: 25 m gives 3 equal steps and 4 points. Even a zero length yields two points.
std::vector<Vec3> Waypoints(Vec2 a, Vec2 b) {
  const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / kWaypointStep)));
  std::vector<Vec3> points;
  for (int i = 0; i <= steps; ++i) points.push_back(AtHeight(a + (b - a) * (static_cast<float>(i) / steps), 0.0f));
  return points;
}

// Everything about a lane's ends the links need.
struct LaneEnds {
  // Kept in the lane's own travel direction, so for a lane running against its edge the start node
  // is the edge's "to". Entry i belongs to city.lanes[i].
  Vec2 start, end, heading;
  int startNode, endNode;
};

// Expects unit vectors, so the dot product is the cosine of the turn: 1 for straight on, 0 for a
// right angle, -1 for turning back. The side is then read from the component to the right of the
// arriving direction.
RoadTurn TurnBetween(Vec2 in, Vec2 out) {
  const float straight = glm::dot(in, out);
  if (straight < -0.5f) return RoadTurn::UTurn;
  if (straight > 0.5f) return RoadTurn::Straight;
  return glm::dot(out, RightOf(in)) > 0.0f ? RoadTurn::Right : RoadTurn::Left;
}

// A cubic Bezier curve of nine points that leaves along d0 and arrives along d1, so cars enter and
// exit without a jerk in heading. For ends 10 m apart each handle is 4.5 m; the 1 m minimum keeps
// very short links from collapsing.
std::vector<Vec3> LinkPath(Vec2 p0, Vec2 d0, Vec2 p3, Vec2 d1) {
  const float handle = std::max(1.0f, glm::length(p3 - p0) * 0.45f);
  const Vec2 p1 = p0 + d0 * handle, p2 = p3 - d1 * handle;
  std::vector<Vec3> path;
  for (int i = 0; i <= 8; ++i) {
    const float t = static_cast<float>(i) / 8.0f, u = 1.0f - t;
    path.push_back(AtHeight(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t), 0.0f));
  }
  return path;
}

// Local coordinates of an edge: metres along it from its start, and metres across, positive to the
// right when looking from start to end.
struct EdgeFrame {
  Vec2 start, direction, right;
  float length;
  Vec2 At(float along, float across) const { return start + direction * along + right * across; }
};

// Divides by the length, so the edge must not have its start and end at the same point.
EdgeFrame FrameOf(const RoadEdge& e) {
  EdgeFrame f;
  f.start = Flat(e.start);
  const Vec2 d = Flat(e.end) - f.start;
  f.length = glm::length(d);
  f.direction = d / f.length;
  f.right = RightOf(f.direction);
  return f;
}

Quad Band(const EdgeFrame& f, float from, float to, float left, float right, float y) {
  return Upward({AtHeight(f.At(from, left), y), AtHeight(f.At(to, left), y), AtHeight(f.At(to, right), y),
                 AtHeight(f.At(from, right), y)});
}

}  // namespace

// A negative entry in edgeAt means that no street leaves on that side.
int RoadNode::approachCount() const {
  return static_cast<int>(std::count_if(edgeAt.begin(), edgeAt.end(), [](int e) { return e >= 0; }));
}

// Works in a fixed order: nodes and edges, signals, the details of each edge, links, then junction
// heads. Each stage uses indices set by the one before. city.nodes, city.edges and city.lanes must
// be empty on entry, as the local tables are matched to them by position.
void BuildRoads(const CityMap& map, const CityGrid& grid, const RiverShape& river, CityLayout& city) {
  const int columns = grid.columns(), rows = grid.rows();
  const MapStreets& st = map.streets;
  // Numbers the crossings row by row, with one more crossing than columns in a row. For 4 columns,
  // column 2 in row 1 has key 7, and ensureNode recovers them as 7 % 5 and 7 / 5.
  auto nodeKey = [&](int c, int r) { return r * (columns + 1) + c; };

  // Junctions standing in the river or on its banks are left out, and so is every street
  // segment that meets the water without being a bridge.
  std::vector<int> nodeIndex((columns + 1) * (rows + 1), -1);
  std::vector<char> nodeDry(nodeIndex.size(), 1);
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      // Three quarters of the wider street is a little more than half the diagonal of a square
      // junction, so its corners are covered too. A 14 m street gives 11.5 m.
      const float reach = std::max(grid.nsWidth(c), grid.ewWidth(r)) * 0.75f + 1.0f;
      nodeDry[nodeKey(c, r)] = !river.Near(grid.junction(c, r), reach);
    }

  struct Candidate {
    StreetAxis axis;
    int index, segment, a, b;  // a, b: node keys
  };
  // Node a always has the lower row or column, so an edge runs north or east from its start. The
  // edgeAt entries below depend on that.
  std::vector<Candidate> candidates;
  for (int c = 0; c <= columns; ++c)
    for (int r = 0; r < rows; ++r)
      candidates.push_back({StreetAxis::NorthSouth, c, r, nodeKey(c, r), nodeKey(c, r + 1)});
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c < columns; ++c)
      candidates.push_back({StreetAxis::EastWest, r, c, nodeKey(c, r), nodeKey(c + 1, r)});

  // Creates a junction the first time a street needs it, so crossings without a street get no
  // node. The result is an index into city.nodes, which is not the same as the key.
  auto ensureNode = [&](int key) {
    if (nodeIndex[key] >= 0) return nodeIndex[key];
    RoadNode n;
    n.column = key % (columns + 1);
    n.row = key / (columns + 1);
    n.position = AtHeight(grid.junction(n.column, n.row), 0.0f);
    n.boxMin = grid.junctionMin(n.column, n.row);
    n.boxMax = grid.junctionMax(n.column, n.row);
    nodeIndex[key] = static_cast<int>(city.nodes.size());
    city.nodes.push_back(n);
    return nodeIndex[key];
  };

  for (const Candidate& cand : candidates) {
    if (!nodeDry[cand.a] || !nodeDry[cand.b]) continue;
    const SegmentGeometry g = grid.Segment(cand.axis, cand.index, cand.segment);
    RoadEdge e;
    e.street = {cand.axis, cand.index};
    e.segment = cand.segment;
    e.width = g.width;
    e.lanesEachWay = g.lanesEachWay;
    e.start = AtHeight(g.start, 0.0f);
    e.end = AtHeight(g.end, 0.0f);
    if (river.present()) {
      // Distance from the river's centre line to the near edge of the street, not to its middle. A
      // 14 m street beside a river with half width 10 and banks of 4 is affected when its middle
      // comes closer than 21 m.
      const float clearance = SegmentDistanceToPolyline(g.start, g.end, river.centre) - g.width * 0.5f;
      if (clearance < river.halfWidth + river.bankWidth) {
        // A distance above 0 means that the street runs beside the centre line without crossing
        // it. Such a segment is dropped even if its street is listed as a bridge.
        if (!IsBridgeStreet(map, cand.axis, cand.index) ||
            SegmentDistanceToPolyline(g.start, g.end, river.centre) > 0.0f)
          continue;
        // The deck covers the stretch whose carriageway is over the water or the banks.
        const float length = glm::length(g.end - g.start);
        // Starts with the limits swapped so that the first sample near the river sets both.
        // Samples are 0.5 m apart, and the result is widened by 1 m each way within the segment:
        // hits from 30 to 62 give a deck from 29 to 63.
        float from = length, to = 0.0f;
        for (float s = 0.0f; s <= length; s += 0.5f)
          if (river.Near(g.start + g.direction * s, g.width * 0.5f)) from = std::min(from, s), to = std::max(to, s);
        e.bridge = true;
        e.bridgeFrom = std::max(0.0f, from - 1.0f);
        e.bridgeTo = std::min(length, to + 1.0f);
      }
    }
    // Done only after the river checks, so a dropped segment does not leave an unconnected
    // junction behind.
    e.from = ensureNode(cand.a);
    e.to = ensureNode(cand.b);
    const int edgeIndex = static_cast<int>(city.edges.size());
    const bool ns = cand.axis == StreetAxis::NorthSouth;
    // The same edge lies north or east of its start node and south or west of its end node.
    city.nodes[e.from].edgeAt[static_cast<int>(ns ? Side::North : Side::East)] = edgeIndex;
    city.nodes[e.to].edgeAt[static_cast<int>(ns ? Side::South : Side::West)] = edgeIndex;
    city.edges.push_back(e);
  }

  // Four-way junctions and the avenue's junctions get lights; quiet corners and T-junctions of
  // side streets give way without them.
  for (RoadNode& n : city.nodes) {
    bool avenue = false;
    for (int e : n.edgeAt)
      if (e >= 0 && city.edges[e].lanesEachWay > 1) avenue = true;
    // Needs the complete edgeAt tables, so it cannot be decided while the edges are still being
    // added.
    n.signalled = n.approachCount() == 4 || (n.approachCount() == 3 && avenue);
  }

  const float crossingFar = kCrossingGap + st.crossingWidth;
  // Measured from the junction border: with a 3 m crossing the zebra lies from 1 to 4 m and the
  // stop line at 4.8 m.
  const float stopBack = crossingFar + kStopLineBack;

  // Lanes, kerbs, markings, crossings and the carriageway soup of every edge.
  std::vector<LaneEnds> ends;
  for (size_t ei = 0; ei < city.edges.size(); ++ei) {
    RoadEdge& e = city.edges[ei];
    const EdgeFrame f = FrameOf(e);
    const float half = e.width * 0.5f;
    const bool startLit = city.nodes[e.from].signalled, endLit = city.nodes[e.to].signalled;
    e.kerbs[0] = {AtHeight(f.At(0, -half), 0.0f), AtHeight(f.At(f.length, -half), 0.0f)};
    e.kerbs[1] = {AtHeight(f.At(0, half), 0.0f), AtHeight(f.At(f.length, half), 0.0f)};

    for (int dir = 0; dir < 2; ++dir) {
      const bool forward = dir == 0;
      for (int k = 0; k < e.lanesEachWay; ++k) {
        // Index 0 is next to the centre line and higher ones lie further out. With 3.5 m lanes the
        // offsets are 1.75 and 5.25, negated for the opposite direction, so both keep to their own
        // right.
        const float across = (static_cast<float>(k) + 0.5f) * st.laneWidth * (forward ? 1.0f : -1.0f);
        const bool stopAtEnd = forward ? endLit : startLit;
        // Lanes start at the junction border and end at the stop line if the junction ahead has
        // signals. On a 100 m edge with a setback of 4.8, the forward lane runs from 0 to 95.2 and
        // the backward one from 100 to 4.8.
        float a = 0.0f, b = f.length - (stopAtEnd ? stopBack : 0.0f);
        Vec2 pa = f.At(a, across), pb = f.At(b, across);
        if (!forward) pa = f.At(f.length, across), pb = f.At(stopAtEnd ? stopBack : 0.0f, across);
        RoadLane lane;
        lane.edge = static_cast<int>(ei);
        lane.forward = forward;
        lane.index = k;
        lane.width = st.laneWidth;
        lane.waypoints = Waypoints(pa, pb);
        e.lanes.push_back(static_cast<int>(city.lanes.size()));
        city.lanes.push_back(lane);
        ends.push_back(
            {pa, pb, forward ? f.direction : -f.direction, forward ? e.from : e.to, forward ? e.to : e.from});
      }
    }

    // Zebra crossings just outside each signalled junction, and the pieces of carriageway between.
    // Long avenue blocks also get a crossing halfway, under stand-alone signal heads.
    const bool midCrossing = e.lanesEachWay > 1 && !e.bridge && f.length >= 40.0f;
    const float midFrom = (f.length - st.crossingWidth) * 0.5f, midTo = midFrom + st.crossingWidth;
    // Stretches taken out of the carriageway for crossings, pushed in order along the edge; the
    // cursor below relies on that order.
    std::vector<std::pair<float, float>> cuts;
    if (startLit) cuts.push_back({kCrossingGap, crossingFar});
    if (midCrossing) cuts.push_back({midFrom, midTo});
    if (endLit) cuts.push_back({f.length - crossingFar, f.length - kCrossingGap});
    float cursor = 0.0f;
    for (auto [from, to] : cuts) {
      if (from > cursor) AddQuad(city.nav.road, Band(f, cursor, from, -half, half, 0.0f));
      Crossing c;
      c.edge = static_cast<int>(ei);
      // The midway crossing belongs to no junction and gets -1. Comparing floats for equality
      // works because from is an unchanged copy of midFrom.
      c.node = from == midFrom ? -1 : from < f.length * 0.5f ? e.from : e.to;
      c.area = Band(f, from, to, -half, half, 0.0f);
      city.crossings.push_back(c);
      // Half-metre stripes, one per metre of width: a 14 m road has 14, centred from -6.5 to 6.5.
      for (float x = -half + 0.5f; x < half - 0.25f; x += 1.0f)
        city.markings.push_back(
            {MarkingKind::ZebraStripe, AtHeight(f.At(from + 0.2f, x), 0.0f), AtHeight(f.At(to - 0.2f, x), 0.0f), 0.5f});
      cursor = to;
    }
    // The rest of the carriageway after the last crossing, or the whole edge when there is none.
    AddQuad(city.nav.road, Band(f, cursor, f.length, -half, half, 0.0f));
    if (midCrossing)
      for (int dir = 0; dir < 2; ++dir) {
        const bool forward = dir == 0;
        const Vec2 travel = forward ? f.direction : -f.direction, right = RightOf(travel);
        // Each direction stops before the crossing as it arrives, so the two lines lie on opposite
        // sides of it.
        const Vec2 stop = f.At(forward ? midFrom - kStopLineBack : midTo + kStopLineBack, 0.0f);
        SignalHead h;
        h.approach = SideFacing(-travel);
        h.stopLineA = AtHeight(stop, 0.0f);
        h.stopLineB = AtHeight(stop + right * half, 0.0f);
        h.pose = {AtHeight(stop + right * (half + 0.8f), st.kerbHeight), YawOf(-travel)};
        h.stopVolume = StopVolumePast(stop, travel, half);
        // Only lanes running in this direction obey the head. These heads go to city.signalHeads,
        // while those at junctions are kept in their RoadJunction.
        for (int li : e.lanes)
          if (city.lanes[li].forward == forward) h.incomingLanes.push_back(li);
        city.markings.push_back({MarkingKind::StopLine, h.stopLineA, h.stopLineB, 0.4f});
        city.signalHeads.push_back(h);
      }
    // Lines break where the halfway crossing and its stop lines are.
    const float gapFrom = midCrossing ? midFrom - kStopLineBack - 0.5f : f.length,
                gapTo = midCrossing ? midTo + kStopLineBack + 0.5f : f.length;
    // True if the piece lies wholly before or wholly after the gap. Without a midway crossing both
    // limits equal the edge length, so no dash is held back.
    auto clear = [&](float a, float b) { return b <= gapFrom || a >= gapTo; };

    // Centre and lane lines stop short of the stop lines.
    const float m0 = startLit ? stopBack : 1.0f, m1 = f.length - (endLit ? stopBack : 1.0f);
    if (e.lanesEachWay == 1) {
      // Dashes of 3 m with 3 m between them; one that would pass the end limit is left out whole.
      for (float s = m0; s + 3.0f <= m1; s += 6.0f)
        if (clear(s, s + 3.0f))
          city.markings.push_back(
              {MarkingKind::CentreDashed, AtHeight(f.At(s, 0), 0.0f), AtHeight(f.At(s + 3.0f, 0), 0.0f)});
    } else {
      for (float off : {-0.15f, 0.15f})
        for (auto [a, b] : {std::pair{m0, std::min(m1, gapFrom)}, std::pair{std::max(m0, gapTo), m1}})
          if (b > a)
            city.markings.push_back(
                {MarkingKind::CentreSolid, AtHeight(f.At(a, off), 0.0f), AtHeight(f.At(b, off), 0.0f)});
      // One line between each pair of neighbouring lanes on both sides: three lanes each way give
      // offsets of one and two lane widths.
      for (int k = 1; k < e.lanesEachWay; ++k)
        for (float side : {-1.0f, 1.0f})
          for (float s = m0; s + 3.0f <= m1; s += 9.0f)
            if (clear(s, s + 3.0f))
              city.markings.push_back({MarkingKind::LaneDashed, AtHeight(f.At(s, side * k * st.laneWidth), 0.0f),
                                       AtHeight(f.At(s + 3.0f, side * k * st.laneWidth), 0.0f)});
    }

    if (e.bridge) {
      Bridge b;
      b.edge = static_cast<int>(ei);
      const float outer = half + kFootwayWidth;
      // The deck spans the footways as well as the carriageway and lies at road level, with the
      // footways raised by the kerb height. BuildRiver uses this quad to break its railings.
      b.deck = Band(f, e.bridgeFrom, e.bridgeTo, -outer, outer, 0.0f);
      b.footways[0] = Band(f, e.bridgeFrom, e.bridgeTo, -outer, -half, st.kerbHeight);
      b.footways[1] = Band(f, e.bridgeFrom, e.bridgeTo, half, outer, st.kerbHeight);
      for (int s = 0; s < 2; ++s) {
        const float x = s == 0 ? -outer : outer;
        b.railings[s] = {AtHeight(f.At(e.bridgeFrom, x), 0.0f), AtHeight(f.At(e.bridgeTo, x), 0.0f)};
      }
      city.bridges.push_back(b);
    }
  }

  // The edges stop at the junction borders, so these squares join their carriageways.
  for (const RoadNode& n : city.nodes) AddQuad(city.nav.road, RectQuad(n.boxMin, n.boxMax, 0.0f));

  // Links: every lane arriving at a junction continues into the lanes leaving it.
  for (size_t in = 0; in < city.lanes.size(); ++in) {
    const RoadLane& li = city.lanes[in];
    const LaneEnds& ie = ends[in];
    const RoadNode& node = city.nodes[ie.endNode];
    const int inCount = city.edges[li.edge].lanesEachWay;
    const bool deadEnd = node.approachCount() == 1;
    for (size_t out = 0; out < city.lanes.size(); ++out) {
      const RoadLane& lo = city.lanes[out];
      const LaneEnds& oe = ends[out];
      if (oe.startNode != ie.endNode) continue;
      // Turning back onto the same street is allowed only where no other street leaves the
      // junction; otherwise a car at a dead end would have nowhere to go.
      if (lo.edge == li.edge && !deadEnd) continue;
      const int outCount = city.edges[lo.edge].lanesEachWay;
      const RoadTurn turn = lo.edge == li.edge ? RoadTurn::UTurn : TurnBetween(ie.heading, oe.heading);
      bool allowed = false;
      switch (turn) {
        case RoadTurn::Straight:
        case RoadTurn::UTurn:
          // Cars keep their lane index, limited to what the next street has. Going from three
          // lanes to two, lanes 1 and 2 both lead into lane 1.
          allowed = lo.index == std::min(li.index, outCount - 1);
          break;
        case RoadTurn::Right:
          // Right turns go from the outermost lane to the outermost lane and left turns from the
          // innermost to the innermost, so turning cars do not cut across lanes beside them.
          allowed = li.index == inCount - 1 && lo.index == outCount - 1;
          break;
        case RoadTurn::Left:
          allowed = li.index == 0 && lo.index == 0;
          break;
      }
      if (!allowed) continue;
      city.links.push_back({ie.endNode, static_cast<int>(in), static_cast<int>(out), turn,
                            LinkPath(ie.end, ie.heading, oe.start, oe.heading)});
    }
  }

  // Signal heads, stop lines and stop volumes, and the two approach groups of each junction.
  for (size_t ni = 0; ni < city.nodes.size(); ++ni) {
    const RoadNode& n = city.nodes[ni];
    if (!n.signalled) continue;
    RoadJunction j;
    j.node = static_cast<int>(ni);
    // The slot number in edgeAt is also the value of Side, so the two must stay in step.
    for (int s = 0; s < 4; ++s) {
      const int ei = n.edgeAt[s];
      if (ei < 0) continue;
      const RoadEdge& e = city.edges[ei];
      const Side side = static_cast<Side>(s);
      const Vec2 travel = -SideDirection(side);  // arriving traffic heads into the junction
      const Vec2 right = RightOf(travel);
      // The middle of the junction's border on that side. position is a 3D point while boxMin and
      // boxMax are flat, so its z goes with their y.
      const Vec2 border = side == Side::North   ? Vec2(n.position.x, n.boxMax.y)
                          : side == Side::South ? Vec2(n.position.x, n.boxMin.y)
                          : side == Side::East  ? Vec2(n.boxMax.x, n.position.z)
                                                : Vec2(n.boxMin.x, n.position.z);
      // Steps back against the travel direction by the same setback that shortened the lanes, so
      // the line meets their ends. For a north border at z = 107 and a setback of 4.8 it lies at
      // 111.8.
      const Vec2 stop = border - travel * stopBack;
      const float half = e.width * 0.5f;
      SignalHead h;
      h.approach = side;
      h.stopLineA = AtHeight(stop, 0.0f);
      h.stopLineB = AtHeight(stop + right * half, 0.0f);
      h.pose = {AtHeight(stop + right * (half + 0.8f), st.kerbHeight), YawOf(-travel)};
      h.stopVolume = StopVolumePast(stop, travel, half);
      for (int li : e.lanes) {
        // An edge lists its lanes in both directions; just those ending at this node wait at the
        // head.
        const bool arriving = ends[li].endNode == static_cast<int>(ni);
        if (arriving) h.incomingLanes.push_back(li);
      }
      city.markings.push_back({MarkingKind::StopLine, h.stopLineA, h.stopLineB, 0.4f});
      j.heads.push_back(h);
    }
    // Opposite approaches are put in one group. At a T-junction one group holds a single approach,
    // and a group without any is not stored.
    for (auto group : {std::array{Side::North, Side::South}, std::array{Side::East, Side::West}}) {
      ApproachGroup g;
      for (Side side : group)
        for (const SignalHead& h : j.heads)
          if (h.approach == side) {
            g.approaches.push_back(side);
            g.incomingLanes.insert(g.incomingLanes.end(), h.incomingLanes.begin(), h.incomingLanes.end());
          }
      if (!g.approaches.empty()) j.groups.push_back(g);
    }
    city.junctions.push_back(j);
  }
}

}  // namespace ks
