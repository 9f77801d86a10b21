/*
 * Draws a city layout as one SVG string seen from above, and can write that string to disk. A
 * small writer class turns world positions into picture coordinates and appends each shape to a
 * text stream. The drawing function feeds it the layout's parts from the ground up, because SVG
 * paints in document order and later shapes cover earlier ones. The file writer only wraps that
 * string, so both give the same picture.
 */
#include "content/city/city_svg.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "content/city/city_geometry.h"

namespace ks {

namespace {

class Svg {
 public:
  // The viewBox is in world units while width and height are doubled, giving two pixels per unit:
  // a 400 by 300 city opens at 800 by 600. The layout's bounds are flat, so their y is world z.
  explicit Svg(const CityLayout& c) : maxZ_(c.max.y), minX_(c.min.x) {
    out_ << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << (c.max.x - c.min.x) * 2 << "\" height=\""
         << (c.max.y - c.min.y) * 2 << "\" viewBox=\"0 0 " << (c.max.x - c.min.x) << " " << (c.max.y - c.min.y)
         << "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#cfe3b4\"/>\n";
  }
  // North up: SVG's y grows downwards, our z upwards.
  std::string P(Vec3 v) const { return Num(v.x - minX_) + "," + Num(maxZ_ - v.z); }
  // Height is dropped, so the points must already run in order around the outline. `extra` goes
  // into the tag verbatim and must be complete attributes.
  void Poly(const Vec3* pts, size_t n, const char* fill, const char* extra = "") {
    out_ << "<polygon points=\"";
    for (size_t i = 0; i < n; ++i) out_ << P(pts[i]) << ' ';
    out_ << "\" fill=\"" << fill << "\" " << extra << "/>\n";
  }
  void Quad4(const Quad& q, const char* fill, const char* extra = "") { Poly(q.data(), 4, fill, extra); }
  void Line(const std::vector<Vec3>& pts, const char* stroke, float width, const char* extra = "") {
    out_ << "<polyline points=\"";
    for (const Vec3& p : pts) out_ << P(p) << ' ';
    out_ << "\" fill=\"none\" stroke=\"" << stroke << "\" stroke-width=\"" << width << "\" " << extra << "/>\n";
  }
  void Circle(Vec3 c, float r, const char* fill) {
    // P returns "x,y" as one string, which is cut at its comma because a circle needs the two as
    // separate attributes.
    const std::string p = P(c);
    const size_t comma = p.find(',');
    out_ << "<circle cx=\"" << p.substr(0, comma) << "\" cy=\"" << p.substr(comma + 1) << "\" r=\"" << r << "\" fill=\""
         << fill << "\"/>\n";
  }
  void Text(Vec3 at, const std::string& text, const char* fill, float size) {
    const std::string p = P(at);
    const size_t comma = p.find(',');
    out_ << "<text x=\"" << p.substr(0, comma) << "\" y=\"" << p.substr(comma + 1) << "\" font-size=\"" << size
         << "\" font-family=\"sans-serif\" fill=\"" << fill << "\">" << text << "</text>\n";
  }
  // Closes the root element, so it must be called once, after the last shape.
  std::string Done() {
    out_ << "</svg>\n";
    return out_.str();
  }

 private:
  static std::string Num(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    return buffer;
  }
  std::ostringstream out_;
  // Together these put the north-west corner at 0,0: with maxZ_ 200, a point at z 150 lands at y
  // 50.
  float maxZ_, minX_;
};

std::string Hex(Colour c) {
  char buffer[8];
  // Clamping keeps each channel within two hex digits, so the text plus its terminator fits the 8
  // bytes; adding 0.5 rounds, so 0.5 becomes 128, or 80 in hex.
  auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buffer;
}

}  // namespace

std::string CitySvg(const CityLayout& city) {
  Svg svg(city);
  for (const Quad& q : city.greens) svg.Quad4(q, "#9ccc7a");
  for (const Block& b : city.blocks)
    if (b.use == BlockUse::Plaza) svg.Quad4(RectQuad(b.min, b.max, 0.0f), "#e6dcc8");
  for (const River& r : city.rivers) {
    for (const Quad& q : r.promenade) svg.Quad4(q, "#d9cdb0");
    // A thin stroke in the fill's own colour covers the hairline gaps a renderer leaves between
    // adjoining shapes; pavements and road triangles do the same.
    for (const Quad& q : r.water) svg.Quad4(q, "#5b9bd5", "stroke=\"#5b9bd5\" stroke-width=\"0.3\"");
    for (const auto& run : r.railings) svg.Line(run, "#6b6b6b", 0.6f);
  }
  for (const Pavement& p : city.pavements) svg.Quad4(p.area, "#d8d8d0", "stroke=\"#d8d8d0\" stroke-width=\"0.2\"");
  // Testing t + 2 rather than subtracting from the unsigned size copes with an empty list and
  // ignores an incomplete last triangle.
  for (size_t t = 0; t + 2 < city.nav.road.indices.size(); t += 3) {
    const Vec3 tri[3] = {city.nav.road.vertices[city.nav.road.indices[t]],
                         city.nav.road.vertices[city.nav.road.indices[t + 1]],
                         city.nav.road.vertices[city.nav.road.indices[t + 2]]};
    svg.Poly(tri, 3, "#55585e", "stroke=\"#55585e\" stroke-width=\"0.2\"");
  }
  // Drawn after water and road so that the footways stay visible on top of both.
  for (const Bridge& b : city.bridges) {
    for (const Quad& q : b.footways) svg.Quad4(q, "#b59f7a");
    for (const auto& rail : b.railings) svg.Line({rail[0], rail[1]}, "#333", 0.6f);
  }
  for (const Crossing& c : city.crossings) svg.Quad4(c.area, "#8a8d93");
  for (const Marking& m : city.markings) {
    const char* colour = m.kind == MarkingKind::CentreSolid ? "#f2d14b" : "#ffffff";
    svg.Line({m.a, m.b}, colour, m.width);
  }
  for (const Building& b : city.buildings) {
    const Quad q = QuadOf(b.footprint, 0.0f);
    // The temporary strings live until the call ends, which is long enough because the text is
    // copied into the stream.
    svg.Quad4(q, Hex(b.colour).c_str(), ("stroke=\"" + Hex(b.roofColour) + "\" stroke-width=\"0.8\"").c_str());
  }
  for (const Tree& t : city.trees)
    svg.Circle(t.position, t.crownRadius, t.kind == 2 ? "#e8a0c0" : t.kind == 1 ? "#2f6b3a" : "#4f9a45");
  for (const Prop& p : city.props)
    if (p.kind == PropKind::Fountain)
      svg.Circle(p.pose.position, 3.0f, "#7fb8e8");
    else if (p.kind == PropKind::StreetLamp)
      svg.Circle(p.pose.position, 0.5f, "#f6e27a");
  for (const RoadJunction& j : city.junctions)
    for (const SignalHead& h : j.heads) svg.Circle(h.pose.position, 0.7f, "#e53935");
  for (const SignalHead& h : city.signalHeads) svg.Circle(h.pose.position, 0.7f, "#e53935");
  // Volumes with other tags, such as water, draw nothing here. The zone and station fills are
  // translucent so the road beneath can still be checked.
  for (const TaggedVolume& v : city.volumes) {
    const Quad q = QuadOf(v.box, 0.0f);
    if (v.tag == "FinalPositionPath")
      svg.Quad4(q, "#ffb300", "fill-opacity=\"0.55\" stroke=\"#a06b00\" stroke-width=\"0.4\"");
    else if (v.tag == "GasStation")
      svg.Quad4(q, "#e53935", "fill-opacity=\"0.7\"");
    else if (v.tag == "ServiceStation")
      svg.Quad4(q, "#1e88e5", "fill-opacity=\"0.7\"");
    else if (v.tag == "Hurdles")
      svg.Quad4(q, "#ff6f00", "stroke=\"#000\" stroke-width=\"0.3\"");
    if (v.tag == "GasStation" || v.tag == "ServiceStation") svg.Text(v.box.center, v.name, "#0d1b2a", 6.0f);
  }
  // Point markers come last and have fixed radii, so no area can hide them.
  for (const Zone& z : city.zones) svg.Circle(z.finalPosition.position, 1.2f, "#7b1fa2");
  for (const Placement& p : city.pickPoints) svg.Circle(p.position, 1.2f, "#00897b");
  for (const Placement& p : city.taxiStarts) svg.Circle(p.position, 2.0f, "#fdd835");
  return svg.Done();
}

bool WriteCitySvg(const CityLayout& city, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << CitySvg(city);
  // Flushing before testing the stream also catches a write that fails only when buffered data
  // reaches the disk.
  return static_cast<bool>(out.flush());
}

}  // namespace ks
