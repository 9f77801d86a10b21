// Content hashes of a layout. The nav hash keys the navmesh cache, so it covers exactly what the
// navigation build reads; the road hash lets tests tell a seed's scenery from the network.
#include <bit>
#include <cstring>

#include "content/city/city_stages.h"

namespace ks {

namespace {

// Folds values into one running 64-bit FNV-1a hash. Structs are fed field by field, since their
// raw memory may hold padding bytes of no fixed value. The order of Add calls is part of the
// result, and each struct overload lists all its fields: a field added to a struct must be added
// here too, or changes to it leave the hash as it was.
class Hasher {
 public:
  uint64_t value() const { return h_; }
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Unsigned overflow wraps, and multiplying by an odd number loses nothing, so changing one
    // byte of the input always changes the result. Larger values are read as they lie in memory,
    // so the hash depends on the machine's byte order.
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001B3ull;
  }
  void Add(float f) {
    if (f == 0.0f) f = 0.0f;  // −0 and +0 hash alike
    Add(std::bit_cast<uint32_t>(f));
  }
  void Add(uint32_t v) { Bytes(&v, sizeof v); }
  void Add(uint64_t v) { Bytes(&v, sizeof v); }
  void Add(int v) { Add(static_cast<uint32_t>(v)); }
  void Add(bool v) { Add(static_cast<uint32_t>(v)); }
  void Add(uint8_t v) { Add(static_cast<uint32_t>(v)); }
  void Add(const std::string& s) {
    // The length goes first so that neighbouring strings cannot run together: "ab", "c" and "a",
    // "bc" feed different bytes. The cast fixes it at eight bytes whatever the width of size_t.
    Add(static_cast<uint64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Add(Vec2 v) { Add(v.x), Add(v.y); }
  void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
  // Enumerators count by their number, so reordering an enum changes the hashes.
  template <typename E>
  requires std::is_enum_v<E>
  void Add(E e) { Add(static_cast<int>(e)); }
  void Add(const Placement& p) { Add(p.position), Add(p.yaw); }
  void Add(const OrientedBox& b) { Add(b.center), Add(b.halfExtents), Add(b.yaw); }
  template <typename T, size_t N>
  void Add(const std::array<T, N>& a) {
    // No length is added, as N is fixed by the type; a Quad feeds 12 floats, 48 bytes.
    for (const T& x : a) Add(x);
  }
  template <typename T>
  void Add(const std::vector<T>& v) {
    Add(static_cast<uint64_t>(v.size()));
    // Element order counts. Elements go back through the overloads, so in a list of lists each
    // inner list brings its own length.
    for (const T& x : v) Add(x);
  }
  void Add(const StreetRef& s) { Add(s.axis), Add(s.index); }
  void Add(const RoadNode& n) {
    Add(n.position), Add(n.column), Add(n.row), Add(n.edgeAt), Add(n.boxMin), Add(n.boxMax), Add(n.signalled);
  }
  void Add(const RoadEdge& e) {
    Add(e.from), Add(e.to), Add(e.street), Add(e.segment), Add(e.width), Add(e.lanesEachWay), Add(e.start), Add(e.end);
    Add(e.lanes), Add(e.kerbs), Add(e.bridge), Add(e.bridgeFrom), Add(e.bridgeTo);
  }
  void Add(const RoadLane& l) { Add(l.edge), Add(l.forward), Add(l.index), Add(l.width), Add(l.waypoints); }
  void Add(const RoadLink& l) { Add(l.node), Add(l.fromLane), Add(l.toLane), Add(l.turn), Add(l.path); }
  void Add(const SignalHead& h) {
    Add(h.approach), Add(h.pose), Add(h.stopLineA), Add(h.stopLineB), Add(h.stopVolume), Add(h.incomingLanes);
  }
  void Add(const ApproachGroup& g) { Add(g.approaches), Add(g.incomingLanes); }
  void Add(const RoadJunction& j) { Add(j.node), Add(j.heads), Add(j.groups); }
  void Add(const Marking& m) { Add(m.kind), Add(m.a), Add(m.b), Add(m.width); }
  void Add(const Crossing& c) { Add(c.edge), Add(c.node), Add(c.area); }
  void Add(const Pavement& p) { Add(p.area), Add(p.kerbHeight); }
  void Add(const Block& b) { Add(b.column), Add(b.row), Add(b.min), Add(b.max), Add(b.use), Add(b.riverside); }
  void Add(const Building& b) {
    Add(b.footprint), Add(b.height), Add(b.colour), Add(b.roofColour), Add(b.awningColour), Add(b.roof), Add(b.use);
    Add(b.floors), Add(b.windowsFront), Add(b.windowsSide), Add(b.litWindows);
  }
  void Add(const Tree& t) { Add(t.position), Add(t.height), Add(t.crownRadius), Add(t.kind); }
  void Add(const Prop& p) { Add(p.kind), Add(p.pose); }
  void Add(const River& r) {
    Add(r.centre), Add(r.width), Add(r.bankWidth), Add(r.waterLevel), Add(r.bedDepth), Add(r.water), Add(r.embankment);
    Add(r.railings), Add(r.promenade);
  }
  void Add(const Bridge& b) { Add(b.edge), Add(b.deck), Add(b.railings), Add(b.footways); }
  void Add(const TaggedVolume& v) {
    Add(v.name), Add(v.tag), Add(v.pose), Add(v.box), Add(v.serviceStationNumber), Add(v.waterScript), Add(v.zone);
  }
  void Add(const Zone& z) { Add(z.name), Add(z.volume), Add(z.destinationZone), Add(z.finalPosition), Add(z.aimPoint); }
  void Add(const WalkerArea& w) { Add(w.area), Add(w.weight); }
  void Add(const LevelRoot& l) { Add(l.kind), Add(l.number), Add(l.start), Add(l.customers), Add(l.reachPoints); }
  void Add(const TriangleSoup& s) { Add(s.vertices), Add(s.indices), Add(s.crossing); }

 private:
  // Must not be zero: from zero, leading zero bytes would leave the state at zero and go
  // uncounted.
  uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace

// Needs the finished layout, nav soups included, as a later change would leave the hashes stale.
// Road and nav come first because the content hash folds in their values instead of walking those
// parts again.
void HashLayout(CityLayout& c) {
  Hasher road;
  road.Add(c.nodes), road.Add(c.edges), road.Add(c.lanes), road.Add(c.links), road.Add(c.junctions);
  road.Add(c.signalHeads);
  road.Add(c.markings), road.Add(c.crossings), road.Add(c.bridges);
  c.roadHash = road.value();

  Hasher nav;
  // The crossing flags count as well as the shapes, so flagging a triangle differently changes
  // this hash.
  nav.Add(c.nav.road), nav.Add(c.nav.walkable);
  c.navHash = nav.value();

  Hasher all;
  // The seed enters here but not in the road hash, so two seeds can share a roadHash while their
  // content hashes differ.
  all.Add(c.roadHash), all.Add(c.navHash), all.Add(c.name), all.Add(c.seed), all.Add(c.min), all.Add(c.max);
  all.Add(c.streets.laneWidth), all.Add(c.streets.pavementWidth), all.Add(c.streets.kerbHeight),
      all.Add(c.streets.crossingWidth);
  all.Add(c.pavements), all.Add(c.blocks), all.Add(c.greens), all.Add(c.buildings), all.Add(c.trees), all.Add(c.props);
  all.Add(c.rivers), all.Add(c.volumes), all.Add(c.zones), all.Add(c.pickPoints), all.Add(c.taxiStarts);
  all.Add(c.walkerAreas), all.Add(c.levels);
  c.contentHash = all.value();
}

}  // namespace ks
