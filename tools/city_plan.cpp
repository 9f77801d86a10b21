// Generates the city from the built-in map (or a map file), prints what it holds and any
// validation faults, and writes a top-down SVG plan.
// With --png it also paints a small raster of the same plan (no SVG renderer needed to look).
//   city_plan [--map FILE] [--seed N] [--png FILE [--window X0 Z0 X1 Z1]] OUT.svg
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "content/city/city_geometry.h"
#include "content/city/city_layout.h"
#include "content/city/city_svg.h"
#include "content/city/city_validation.h"

namespace {

using ks::Vec2;
using ks::Vec3;

// A plan painter for a window of the town, north up.
class Raster {
 public:
  // Members are initialised in declaration order, so w_ and h_ are ready when rgb_ is sized from
  // them. Sizes truncate to whole pixels: a 100 by 50 window at scale 2 gives 200 by 100 pixels
  // and 60000 bytes.
  Raster(Vec2 lo, Vec2 hi, float scale)
      : min_(lo),
        scale_(scale),
        w_(static_cast<int>((hi.x - lo.x) * scale)),
        h_(static_cast<int>((hi.y - lo.y) * scale)),
        rgb_(static_cast<size_t>(w_) * h_ * 3, 0) {
    // Two triangles sharing the lo-hi diagonal cover the window with the background colour, so
    // later shapes simply paint over it.
    Fill({lo, {hi.x, lo.y}, hi}, {207, 227, 180});
    Fill({lo, hi, {lo.x, hi.y}}, {207, 227, 180});
  }
  // Triangle in world (x, z).
  void Fill(std::array<Vec2, 3> t, std::array<uint8_t, 3> colour) {
    // The corners arrive by value, so converting them to pixels here leaves the caller's points
    // alone. Row 0 holds the lowest z; WritePng flips the rows.
    for (Vec2& p : t) p = Vec2((p.x - min_.x) * scale_, (p.y - min_.y) * scale_);
    // Clamping the bounding box to the image is what keeps Put within the buffer. A triangle
    // wholly outside ends up with a start past its end, and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({t[0].x, t[1].x, t[2].x}))));
    const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max({t[0].x, t[1].x, t[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({t[0].y, t[1].y, t[2].y}))));
    const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(std::max({t[0].y, t[1].y, t[2].y}))));
    // Twice the signed area of triangle a, b, p: the sign tells on which side of the line a-b the
    // point lies.
    auto edge = [](Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p(x + 0.5f, y + 0.5f);
        const float e0 = edge(t[0], t[1], p), e1 = edge(t[1], t[2], p), e2 = edge(t[2], t[0], p);
        // Either sign is accepted as long as the three agree, so callers need not care about
        // winding. Zero counts as inside, so two triangles sharing an edge leave no gap along it.
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Put(x, y, colour);
      }
  }
  // Splits the quad along the diagonal from corner 0 to corner 2, so the corners must run in order
  // around its outline.
  void Fill(const ks::Quad& q, std::array<uint8_t, 3> c) {
    Fill({ks::Flat(q[0]), ks::Flat(q[1]), ks::Flat(q[2])}, c);
    Fill({ks::Flat(q[0]), ks::Flat(q[2]), ks::Flat(q[3])}, c);
  }
  void Dot(Vec3 p, float radius, std::array<uint8_t, 3> c) {
    for (int i = 0; i < 8; ++i) {
      // 0.785398 is a quarter of pi, so eight wedges close into an octagon whose corners lie on
      // the circle. The radius is in world units, since Fill does the scaling.
      const float a = i * 0.785398f, b = (i + 1) * 0.785398f;
      const Vec2 o = ks::Flat(p);
      Fill({o, o + Vec2(std::cos(a), std::sin(a)) * radius, o + Vec2(std::cos(b), std::sin(b)) * radius}, c);
    }
  }
  void Line(Vec3 a, Vec3 b, float width, std::array<uint8_t, 3> c) {
    const Vec2 d = ks::Flat(b) - ks::Flat(a);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A segment this short has no usable direction, and dividing by its length below would blow
    // up.
    if (len < 1e-4f) return;
    // The perpendicular, scaled to half the width. For a segment from (0,0) to (4,0) with width 1,
    // d is (4,0), len is 4 and n becomes (0,0.5).
    const Vec2 n = Vec2(-d.y, d.x) * (width * 0.5f / len);
    Fill(ks::Quad{Vec3(a.x + n.x, 0, a.z + n.y), Vec3(b.x + n.x, 0, b.z + n.y), Vec3(b.x - n.x, 0, b.z - n.y),
                  Vec3(a.x - n.x, 0, a.z - n.y)},
         c);
  }
  // PNG with stored (uncompressed) deflate blocks: big, but needs no zlib.
  bool WritePng(const std::string& path) const {
    std::vector<uint8_t> raw;
    for (int y = h_ - 1; y >= 0; --y) {  // north at the top
      // PNG puts a filter byte before each row; 0 means the row is stored as it is.
      raw.push_back(0);
      raw.insert(raw.end(), rgb_.begin() + static_cast<long>(y) * w_ * 3,
                 rgb_.begin() + static_cast<long>(y + 1) * w_ * 3);
    }
    // The zlib header for deflate without a preset dictionary. Read as one 16-bit number it must
    // divide by 31: 0x7801 is 30721, or 31 times 991.
    std::vector<uint8_t> z{0x78, 0x01};
    uint32_t a = 1, b = 0;
    // Adler-32 over the uncompressed bytes. The step for b uses the a just updated, so the two
    // assignments can't swap places.
    for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
    // A stored block has a 16-bit length, which limits it to 65535 bytes. 100000 bytes become
    // blocks of 65535 and 34465.
    for (size_t i = 0; i < raw.size(); i += 65535) {
      const size_t n = std::min<size_t>(65535, raw.size() - i);
      // The low bit marks the last block and the next two bits, both zero, mean stored. Stored
      // data starts on a byte boundary, so the header takes a whole byte.
      z.push_back(i + n == raw.size() ? 1 : 0);
      // The length goes low byte first, followed by its complement: 65535 is written as FF FF 00
      // 00.
      z.push_back(n & 0xFF), z.push_back(n >> 8), z.push_back(~n & 0xFF), z.push_back((~n >> 8) & 0xFF);
      z.insert(z.end(), raw.begin() + static_cast<long>(i), raw.begin() + static_cast<long>(i + n));
    }
    // The checksum goes high byte first, unlike the block lengths above.
    for (int s = 24; s >= 0; s -= 8) z.push_back(((b << 16 | a) >> s) & 0xFF);
    std::ofstream out(path, std::ios::binary);
    out.write("\x89PNG\r\n\x1a\n", 8);
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {static_cast<uint32_t>(w_), static_cast<uint32_t>(h_)})
      for (int s = 24; s >= 0; s -= 8) ihdr.push_back((v >> s) & 0xFF);
    // Eight bits per channel, colour type 2 (RGB without alpha), then the standard compression and
    // filter methods and no interlacing. This must agree with the three bytes per pixel in rgb_.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    // A file that could not be opened leaves the stream failed through all the writes, so that
    // case is reported here too.
    return static_cast<bool>(out);
  }

 private:
  // Does no bounds check of its own; it relies on the clamping in Fill.
  void Put(int x, int y, std::array<uint8_t, 3> c) {
    std::copy(c.begin(), c.end(), rgb_.begin() + (static_cast<long>(y) * w_ + x) * 3);
  }
  // Writes length, type, data and checksum. The length counts the data alone, while the checksum
  // covers the type as well, which is why the two are joined in body first.
  static void Chunk(std::ofstream& out, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t v : body) {
      crc ^= v;
      // Reflected CRC-32, one bit at a time. The subtraction yields all ones when the low bit is
      // set and zero otherwise, so the polynomial is applied without a branch.
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    const uint32_t n = static_cast<uint32_t>(data.size());
    for (uint32_t v : {n})
      for (int s = 24; s >= 0; s -= 8) out.put(static_cast<char>((v >> s) & 0xFF));
    out.write(reinterpret_cast<const char*>(body.data()), static_cast<long>(body.size()));
    for (int s = 24; s >= 0; s -= 8) out.put(static_cast<char>((crc >> s) & 0xFF));
  }
  Vec2 min_;
  // Pixels per world unit.
  float scale_;
  int w_, h_;
  // Three bytes per pixel, rows running from low z to high z.
  std::vector<uint8_t> rgb_;
};

std::array<uint8_t, 3> Rgb(ks::Colour c) {
  return {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255), static_cast<uint8_t>(c.b * 255)};
}

// Later shapes cover earlier ones, so the order of the loops is the stacking order: ground, water,
// roads, markings, buildings, trees, tagged volumes, then the dots.
bool Paint(const ks::CityLayout& city, const std::string& path, Vec2 lo, Vec2 hi, float scale) {
  Raster r(lo, hi, scale);
  for (const ks::Quad& q : city.greens) r.Fill(q, {156, 204, 122});
  for (const ks::Block& b : city.blocks)
    if (b.use == ks::BlockUse::Plaza) r.Fill(ks::RectQuad(b.min, b.max, 0.0f), {230, 220, 200});
  for (const ks::River& river : city.rivers) {
    for (const ks::Quad& q : river.promenade) r.Fill(q, {217, 205, 176});
    for (const ks::Quad& q : river.water) r.Fill(q, {91, 155, 213});
  }
  for (const ks::Pavement& p : city.pavements) r.Fill(p.area, {216, 216, 208});
  const ks::TriangleSoup& road = city.nav.road;
  // Indices come in threes. Comparing t + 2 with the size skips an incomplete last triple and
  // copes with an empty list, where subtracting from an unsigned size would wrap.
  for (size_t t = 0; t + 2 < road.indices.size(); t += 3)
    r.Fill({ks::Flat(road.vertices[road.indices[t]]), ks::Flat(road.vertices[road.indices[t + 1]]),
            ks::Flat(road.vertices[road.indices[t + 2]])},
           {85, 88, 94});
  for (const ks::Bridge& b : city.bridges)
    for (const ks::Quad& q : b.footways) r.Fill(q, {181, 159, 122});
  for (const ks::Crossing& c : city.crossings) r.Fill(c.area, {138, 141, 147});
  // Thin markings are widened to 0.5 units, which is one pixel at the whole-town scale of 2.
  for (const ks::Marking& m : city.markings)
    r.Line(m.a, m.b, std::max(m.width, 0.5f),
           m.kind == ks::MarkingKind::CentreSolid ? std::array<uint8_t, 3>{242, 209, 75}
                                                  : std::array<uint8_t, 3>{255, 255, 255});
  // Height sets the brightness: a building of height 4 gets 0.8 of its colour, one of height 20
  // the full colour.
  for (const ks::Building& b : city.buildings)
    r.Fill(ks::QuadOf(b.footprint, 0.0f), Rgb(b.colour * (0.75f + b.height / 80.0f)));
  for (const ks::Tree& t : city.trees)
    r.Dot(t.position, t.crownRadius,
          t.kind == 2 ? std::array<uint8_t, 3>{232, 160, 192} : std::array<uint8_t, 3>{60, 130, 60});
  // Volumes with other tags are left out of the picture.
  for (const ks::TaggedVolume& v : city.volumes) {
    if (v.tag == "FinalPositionPath")
      r.Fill(ks::QuadOf(v.box, 0.0f), {255, 179, 0});
    else if (v.tag == "GasStation")
      r.Fill(ks::QuadOf(v.box, 0.0f), {229, 57, 53});
    else if (v.tag == "ServiceStation")
      r.Fill(ks::QuadOf(v.box, 0.0f), {30, 136, 229});
    else if (v.tag == "Hurdles")
      r.Fill(ks::QuadOf(v.box, 0.0f), {255, 111, 0});
  }
  for (const ks::Zone& z : city.zones) r.Dot(z.finalPosition.position, 1.5f, {123, 31, 162});
  for (const ks::Placement& p : city.taxiStarts) r.Dot(p.position, 2.5f, {253, 216, 53});
  return r.WritePng(path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string mapPath, out, png;
  float window[4] = {0, 0, 0, 0};  // x0 z0 x1 z1; all zero: the whole town
  // Kept apart from the value so that --seed 0 differs from giving no seed, which falls back to
  // the map's own.
  bool haveSeed = false;
  uint64_t seed = 0;
  // An option lacking its value falls through to the usage message, as does a second output name.
  // Exit code 2 means bad arguments, 1 a failed load or write.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--map" && i + 1 < argc)
      mapPath = argv[++i];
    else if (arg == "--png" && i + 1 < argc)
      png = argv[++i];
    else if (arg == "--window" && i + 4 < argc)
      for (float& v : window) v = std::strtof(argv[++i], nullptr);
    else if (arg == "--seed" && i + 1 < argc)
      haveSeed = true, seed = std::strtoull(argv[++i], nullptr, 10);
    else if (out.empty() && arg[0] != '-')
      out = arg;
    else {
      std::fprintf(stderr, "usage: city_plan [--map FILE] [--seed N] [--png FILE [--window X0 Z0 X1 Z1]] OUT.svg\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: city_plan [--map FILE] [--seed N] [--png FILE [--window X0 Z0 X1 Z1]] OUT.svg\n");
    return 2;
  }
  ks::CityMap map;
  if (mapPath.empty()) {
    map = ks::ShippedCityMap();
  } else {
    ks::CityMapResult loaded = ks::LoadCityMapFile(mapPath);
    if (!loaded.map) {
      std::fprintf(stderr, "city_plan: %s\n", loaded.error.c_str());
      return 1;
    }
    map = *loaded.map;
  }
  const ks::CityLayout city = ks::GenerateCity(map, haveSeed ? seed : map.seed);
  std::printf("%s: %zu junctions (%zu signalled), %zu streets, %zu bridges, %zu lanes, %zu links\n", city.name.c_str(),
              city.nodes.size(), city.junctions.size(), city.edges.size(), city.bridges.size(), city.lanes.size(),
              city.links.size());
  std::printf("%zu buildings, %zu trees, %zu props, %zu volumes, %zu zones, %zu pick points, %zu levels\n",
              city.buildings.size(), city.trees.size(), city.props.size(), city.volumes.size(), city.zones.size(),
              city.pickPoints.size(), city.levels.size());
  std::printf("nav: %zu road and %zu walkable triangles, hash %016llx\n", city.nav.road.triangleCount(),
              city.nav.walkable.triangleCount(), static_cast<unsigned long long>(city.navHash));
  // Faults are reported but do not stop the run or change the exit code, so the plan can still be
  // drawn and looked at.
  for (const std::string& fault : ks::ValidateCity(city)) std::printf("fault: %s\n", fault.c_str());
  if (!ks::WriteCitySvg(city, out)) {
    std::fprintf(stderr, "city_plan: cannot write %s\n", out.c_str());
    return 1;
  }
  // An empty or inverted window also means the whole town, so the width divided by below is above
  // zero.
  const bool whole = window[2] <= window[0] || window[3] <= window[1];
  const Vec2 lo = whole ? city.min : Vec2(window[0], window[1]), hi = whole ? city.max : Vec2(window[2], window[3]);
  // A window is drawn about 1200 pixels wide, but at no more than 8 pixels per unit: 400 units
  // give scale 3, while 100 units would give 12 and are held to 8.
  if (!png.empty() && !Paint(city, png, lo, hi, whole ? 2.0f : std::min(8.0f, 1200.0f / (hi.x - lo.x)))) {
    std::fprintf(stderr, "city_plan: cannot write %s\n", png.c_str());
    return 1;
  }
  return 0;
}
