/*
 * Models a taxi from boxes, side outlines and lathed profiles, all measured from one TaxiFrame.
 * FrameOf comes first: it turns tuning and look into the heights, door position and wheel sizes
 * that the mesh builders read, so parts meet only if they are given the same frame and look. The
 * Greenhouse outline ties the upper body together: paint, glass, pillars and door window are all
 * derived from it, partly through RoofAt. LiveryDecal and SideUvs share one mapping of the body's
 * side, which is what lets the separately hinged door continue the livery. The builders keep no
 * state between calls.
 */
#include "content/taxis/taxi_model.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "packages/vehicle/vehicle_builder.h"

namespace ks {

namespace {

const Vec4 kGlass = Rgb(36, 46, 60), kDark = Rgb(26, 26, 28), kTail = Rgb(196, 26, 26), kAmber = Rgb(250, 150, 30);
const Vec4 kLamp = Rgb(255, 248, 226), kSign = Rgb(255, 238, 150), kTyre = Rgb(28, 28, 30);

// A side outline in (z, y) raised across the car's width, `halfWidth` each side of the middle.
void AddSide(MeshBuilder& b, const std::vector<Vec2>& zy, float halfWidth, Vec4 color) {
  MeshBuilder e;
  e.AddExtrusion(zy, -halfWidth, 2.0f * halfWidth, color);
  // The extrusion's x is our z, its height our x, its z our y (a turn, so faces keep facing out).
  const Mat4 m(Vec4(0, 0, 1, 0), Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 0, 1));
  // For example, the extrusion's point (2, 0.8, 1) lands at x 0.8, y 1, z 2.
  b.AddMesh(*e.Build(), m);
}

// The glass house's outline (z, y) from the windscreen's foot round to the rear screen's.
std::vector<Vec2> Greenhouse(const TaxiFrame& f, const TaxiLook& k) {
  // A rear screen at 0.995 or more is snapped to the tail, the same limit at which PaintMesh
  // leaves out the boot. The points run from nose to tail, and RoofAt, Inset's distances and the
  // screens in GlassMesh rely on that order.
  const float back = k.rearScreen >= 0.995f ? -f.length * 0.5f : f.Z(k.rearScreen);
  return {{f.Z(k.windscreen), f.belt}, {f.Z(k.roofFront), f.top}, {f.Z(k.roofBack), f.top}, {back, f.belt}};
}

// Moves each edge of a convex outline inwards by its distance (one per edge, edge i from point i).
std::vector<Vec2> Inset(const std::vector<Vec2>& p, const std::vector<float>& d) {
  const size_t n = p.size();
  float area = 0.0f;
  for (size_t i = 0; i < n; ++i) area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  // The sign of the area tells which way the outline winds, so the insets go inwards for either
  // direction. Neighbouring points must differ, or the normalising below divides by zero.
  const float inward = area > 0.0f ? 1.0f : -1.0f;
  std::vector<Vec2> origin(n), dir(n);
  for (size_t i = 0; i < n; ++i) {
    dir[i] = glm::normalize(p[(i + 1) % n] - p[i]);
    origin[i] = p[i] + Vec2(-dir[i].y, dir[i].x) * inward * d[i];
  }
  std::vector<Vec2> out(n);
  for (size_t i = 0; i < n; ++i) {
    const size_t j = (i + n - 1) % n;  // the edge before point i
    // origin[j] + s dir[j] = origin[i] + t dir[i]
    const float den = dir[j].x * dir[i].y - dir[j].y * dir[i].x;
    const Vec2 o = origin[i] - origin[j];
    // Each new corner is where two neighbouring shifted edges cross. For a unit square from (0,0)
    // inset by 0.1, corner 0 has den 1 and s 0.9, which gives (0.1, 0.1). Nearly parallel edges
    // have no usable crossing, so s stays 0 and the shifted start of the previous edge is taken.
    const float s = std::abs(den) < 1e-6f ? 0.0f : (o.x * dir[i].y - o.y * dir[i].x) / den;
    out[i] = origin[j] + dir[j] * s;
  }
  return out;
}

// A screen on the glass house's slope from `from` to `to` (z, y), standing just proud of it.
void AddScreen(MeshBuilder& b, Vec2 from, Vec2 to, float halfWidth) {
  const Vec2 dir = glm::normalize(to - from);
  // This normal points out of the car only when `from` to `to` follows the outline from nose to
  // tail: up the windscreen, down the rear screen. Swapping the ends would sink the glass behind
  // the paint.
  const Vec2 n(dir.y, -dir.x);
  const Vec2 p0 = from + dir * 0.05f + n * 0.006f, p1 = to - dir * 0.05f + n * 0.006f;
  b.AddPolygon({{-halfWidth, p0.y, p0.x}, {halfWidth, p0.y, p0.x}, {halfWidth, p1.y, p1.x}, {-halfWidth, p1.y, p1.x}},
               {0.0f, n.y, n.x}, kGlass);
}

// Side faces get UVs over the body's side (u from the nose, v from the roof down) so the livery
// decal lands where it was drawn; other faces look at the decal's clear corner.
void SideUvs(Mesh& mesh, const TaxiFrame& f, float zOffset) {
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    // zOffset brings a part's own z back to the body's; the door passes its hinge position. On a 4
    // m body, z 1 gives u 0.25. Both flanks measure u from the nose, so the livery runs the same
    // way on each.
    mesh.uvs[i] = std::abs(mesh.normals[i].x) > 0.7f
                      ? Vec2((f.length * 0.5f - (p.z + zOffset)) / f.length, (f.top - p.y) / (f.top - f.bottom))
                      : Vec2(0.0f);
  }
  mesh.MarkChanged();
}

// The door window's top edge: under the roof line over the whole door.
float DoorWindowTop(const TaxiFrame& f, const TaxiLook& k) {
  // The roof outline rises, runs level and falls, so its lowest point over the door is at one of
  // the two ends. If an end lies outside the glass house the result drops below the belt, and the
  // door then gets no window.
  return std::min(f.RoofAt(k, f.doorFrontZ - 0.07f), f.RoofAt(k, f.doorFrontZ - f.doorLength + 0.07f)) - 0.07f;
}

}  // namespace

float TaxiFrame::RoofAt(const TaxiLook& look, float z) const {
  const std::vector<Vec2> g = Greenhouse(*this, look);
  if (z >= g[0].x || z <= g[3].x) return belt;
  for (size_t i = 0; i < 3; ++i)
    if (z <= g[i].x && z >= g[i + 1].x) {
      const float span = g[i].x - g[i + 1].x;
      // Height is interpolated along the edge holding z: with the windscreen's foot at z 1.0,
      // height 0.55, and the roof's front at z 0.4, height 1.25, z 0.7 gives 0.9. A vertical edge
      // has no span to divide by, so its first point's height is used.
      const float s = span > 1e-4f ? (g[i].x - z) / span : 0.0f;
      return g[i].y + (g[i + 1].y - g[i].y) * s;
    }
  return belt;
}

TaxiFrame FrameOf(const vehicle::VehicleTuning& t, const TaxiLook& look) {
  TaxiFrame f;
  f.halfWidth = t.body.sizeM.x * 0.5f;
  f.length = t.body.sizeM.z;
  f.bottom = t.body.boxCenterM.y - t.body.sizeM.y * 0.5f;
  f.top = t.body.boxCenterM.y + t.body.sizeM.y * 0.5f;
  f.belt = f.bottom + (f.top - f.bottom) * look.belt;
  f.wheelRadius = t.wheels.radiusM;
  f.ground = -vehicle::RestHeight(t);
  f.hubY = f.ground + f.wheelRadius;
  // A radius of 0.32 m gives a tyre about 0.21 m wide; the clamp holds extreme wheels to between
  // 0.18 and 0.26.
  f.tyreWidth = std::clamp(0.16f + f.wheelRadius * 0.15f, 0.18f, 0.26f);
  f.doorFrontZ = f.Z(look.rearDoor);
  // The door has to end before the rear wheel arch. With the axle at -1.3 and a radius of 0.32 the
  // arch starts at -0.88, so a 0.9 m door hinged at z 0 is cut to 0.88. The half-metre minimum
  // takes precedence over this limit.
  const float archFront = t.wheels.rearAxleM + f.wheelRadius + 0.1f;
  f.doorLength = std::max(0.5f, std::min(look.doorLength, f.doorFrontZ - archFront));
  return f;
}

MeshPtr PaintMesh(const TaxiFrame& f, const TaxiLook& k, const vehicle::VehicleTuning& t) {
  MeshBuilder b;
  const Vec4 white(1.0f);
  const float half = f.length * 0.5f, a = f.wheelRadius + 0.07f;
  // The arch clears the tyre by 6 cm but stays 10 cm under the belt; where that leaves a cut of 3
  // cm or less above the sill, no arches are made.
  const float archTop = std::min(f.hubY + f.wheelRadius + 0.06f, f.belt - 0.1f);
  const bool arches = archTop > f.bottom + 0.03f;
  std::vector<Vec2> side{{half, f.bottom + 0.1f}, {half, f.belt - k.noseDrop}, {f.Z(k.windscreen), f.belt}};
  if (k.rearScreen < 0.995f && k.tailDrop > 0.005f) {
    side.push_back({f.Z(k.rearScreen), f.belt});
    side.push_back({-half, f.belt - k.tailDrop});
  } else {
    side.push_back({-half, f.belt});
  }
  side.push_back({-half, f.bottom + 0.1f});
  side.push_back({-half + 0.12f, f.bottom});
  // The outline is now coming back along the sill from tail to nose, so the rear axle must come
  // first; the other order would make the outline cross itself.
  for (float axle : {t.wheels.rearAxleM, t.wheels.frontAxleM}) {
    if (!arches) break;
    side.push_back({axle - a, f.bottom});
    side.push_back({axle - a * 0.75f, archTop});
    side.push_back({axle + a * 0.75f, archTop});
    side.push_back({axle + a, f.bottom});
  }
  side.push_back({half - 0.12f, f.bottom});
  AddSide(b, side, f.halfWidth, white);
  // The glass house in paint: what the windows leave showing are its pillars and roof.
  AddSide(b, Greenhouse(f, k), f.halfWidth - 0.1f, white);
  // The pillar between the doors, one behind the rear door, and the limousines' extra ones.
  std::vector<float> pillars{f.doorFrontZ + 0.05f, f.doorFrontZ - f.doorLength - 0.04f};
  const float firstZ = f.Z(k.roofFront) - 0.35f;
  // Extra pillars divide the stretch between the front of the cabin and the door pillar evenly:
  // one stands at the middle, three stand at the quarters.
  for (int i = 1; i <= k.extraPillars; ++i)
    pillars.push_back(firstZ +
                      (f.doorFrontZ + 0.05f - firstZ) * static_cast<float>(i) / static_cast<float>(k.extraPillars + 1));
  for (float z : pillars) {
    // The lower roof height of the pillar's two edges is used, so that no corner pokes through a
    // sloping screen. Where there is under 15 cm above the belt, the pillar is dropped.
    const float roof = std::min(f.RoofAt(k, z + 0.05f), f.RoofAt(k, z - 0.05f));
    if (roof - f.belt < 0.15f) continue;
    // Half a centimetre wider on each side than the glass in GlassMesh, so the pillar shows in
    // front of it.
    b.AddBox({0.0f, (f.belt + roof) * 0.5f - 0.01f, z}, {2.0f * (f.halfWidth - 0.085f), roof - f.belt - 0.02f, 0.1f},
             white);
  }
  MeshPtr mesh = b.Build();
  SideUvs(*mesh, f, 0.0f);
  return mesh;
}

TexturePtr LiveryDecal(const TaxiFrame& f, const TaxiLook& k) {
  constexpr int kW = 512, kH = 128;
  // Starts fully transparent; pixels the livery doesn't touch let the paint show.
  std::vector<uint8_t> px(static_cast<size_t>(kW * kH * 4), 0);
  const auto put = [&](int x, int y, Vec4 c) {
    uint8_t* p = &px[static_cast<size_t>((y * kW + x) * 4)];
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float fromNose = (static_cast<float>(x) + 0.5f) / kW * f.length;
      // Row 0 is the roof and column 0 the nose, matching SideUvs; changing one mapping without
      // the other shifts the livery.
      const float h = f.top - (static_cast<float>(y) + 0.5f) / kH * (f.top - f.bottom);
      // The clear margin at both ends also keeps the corner at UV (0, 0) empty, which the faces
      // that aren't sides sample.
      if (fromNose < 0.12f || fromNose > f.length - 0.12f) continue;
      switch (k.livery) {
        case TaxiLook::Livery::Checker: {
          constexpr float kSquare = 0.07f;
          // Two rows of 7 cm squares, from 20 cm to 6 cm below the belt; the parity of row plus
          // column picks the colour.
          const float low = f.belt - 0.2f;
          if (h < low || h >= low + 2.0f * kSquare) break;
          const int row = static_cast<int>((h - low) / kSquare), col = static_cast<int>(fromNose / kSquare);
          put(x, y, (row + col) % 2 ? k.decal : k.decalAlt);
          break;
        }
        case TaxiLook::Livery::Stripe:
          if ((h > f.belt - 0.17f && h < f.belt - 0.09f) || (h > f.belt - 0.06f && h < f.belt - 0.04f))
            put(x, y, k.decal);
          break;
        case TaxiLook::Livery::Pinstripe:
          if (h > f.belt - 0.05f && h < f.belt - 0.028f) put(x, y, k.decal);
          break;
      }
    }
  TexturePtr tex = Texture::FromPixels(kW, kH, std::move(px));
  tex->repeat = false;
  tex->smooth = false;
  return tex;
}

MeshPtr GlassMesh(const TaxiFrame& f, const TaxiLook& k) {
  MeshBuilder b;
  const std::vector<Vec2> g = Greenhouse(f, k);
  // The distances follow Greenhouse's edges: windscreen, roof, rear screen, belt. The block is 1
  // cm wider on each side than the painted house, so it covers the paint there and the inset
  // border remains as roof and pillars. Its sloping ends lie inside the paint, which is why the
  // two screens are added separately.
  AddSide(b, Inset(g, {0.07f, 0.06f, 0.07f, 0.04f}), f.halfWidth - 0.09f, kGlass);
  AddScreen(b, g[0], g[1], f.halfWidth - 0.17f);
  AddScreen(b, g[2], g[3], f.halfWidth - 0.17f);
  return b.Build();
}

MeshPtr TrimMesh(const TaxiFrame& f, const TaxiLook& k) {
  MeshBuilder b;
  const float half = f.length * 0.5f, w = f.halfWidth;
  // Darkens the trim while keeping it opaque: an alpha of 1 becomes 0.55 + 0.45. The hub and
  // spokes in RimMesh do likewise.
  const Vec4 grille = k.trim * 0.55f + Vec4(0, 0, 0, 0.45f);
  for (float s : {1.0f, -1.0f})
    b.AddBox({0.0f, f.bottom + 0.12f, s * (half - 0.04f)}, {2.0f * w + 0.04f, 0.18f, 0.16f}, k.trim);
  const float noseTop = f.belt - k.noseDrop;
  if (!k.lightBar)
    b.AddBox({0.0f, std::max(f.bottom + 0.3f, noseTop - 0.14f), half + 0.004f}, {w * 0.8f, 0.14f, 0.02f}, grille);
  // Tail lamps, and the front corner indicators.
  const float tailY = std::max(f.bottom + 0.32f, f.belt - k.tailDrop - 0.12f);
  if (k.lightBar) {
    b.AddBox({0.0f, tailY, -half - 0.006f}, {2.0f * w - 0.24f, 0.06f, 0.03f}, kTail);
  } else {
    for (float s : {-1.0f, 1.0f}) b.AddBox({s * (w - 0.2f), tailY, -half - 0.006f}, {0.3f, 0.12f, 0.03f}, kTail);
  }
  // Must stay the same height as in HeadlampMesh: the indicators begin 9 cm in from the side, just
  // where the headlamps end.
  const float lampY = std::max(f.bottom + 0.3f, noseTop - 0.1f);
  for (float s : {-1.0f, 1.0f}) b.AddBox({s * (w - 0.05f), lampY, half - 0.02f}, {0.08f, 0.06f, 0.06f}, kAmber);
  // Mirrors on stalks at the windscreen's foot.
  for (float s : {-1.0f, 1.0f}) {
    const float z = f.Z(k.windscreen) - 0.15f;
    b.AddBox({s * (w + 0.03f), f.belt + 0.05f, z}, {0.08f, 0.03f, 0.03f}, kDark);
    b.AddBox({s * (w + 0.1f), f.belt + 0.1f, z}, {0.1f, 0.1f, 0.05f}, kDark);
  }
  const float roofMid = f.Z((k.roofFront + k.roofBack) * 0.5f);
  if (k.roofSign) {
    b.AddBox({0.0f, f.top + 0.02f, roofMid}, {0.5f, 0.04f, 0.18f}, kDark);
    b.AddBox({0.0f, f.top + 0.15f, roofMid}, {0.74f, 0.22f, 0.26f}, kSign);
  }
  if (k.roofRails) {
    // The rails cover 85% of the flat roof, so they stop short of the screens. On a 4.4 m estate
    // with its roof from 0.38 to 0.97 that is about 2.2 m, with feet 1 m either side of the
    // middle.
    const float len = (k.roofBack - k.roofFront) * f.length * 0.85f;
    for (float s : {-1.0f, 1.0f}) {
      b.AddBox({s * (w - 0.22f), f.top + 0.07f, roofMid}, {0.05f, 0.04f, len}, kDark);
      for (float e : {-0.45f, 0.45f})
        b.AddBox({s * (w - 0.22f), f.top + 0.03f, roofMid + e * len}, {0.05f, 0.06f, 0.06f}, kDark);
    }
  }
  if (k.spoiler) {
    const float y = f.belt - k.tailDrop + 0.14f;
    b.AddBox({0.0f, y, -half + 0.16f}, {2.0f * w - 0.2f, 0.04f, 0.24f}, kDark);
    for (float s : {-1.0f, 1.0f}) b.AddBox({s * (w - 0.35f), y - 0.07f, -half + 0.16f}, {0.05f, 0.12f, 0.1f}, kDark);
  }
  if (k.cladding)
    for (float s : {-1.0f, 1.0f})
      b.AddBox({s * (w + 0.006f), f.bottom + 0.1f, 0.0f}, {0.02f, 0.18f, f.length - 0.5f}, kDark);
  return b.Build();
}

MeshPtr HeadlampMesh(const TaxiFrame& f, const TaxiLook& k) {
  MeshBuilder b;
  const float half = f.length * 0.5f, w = f.halfWidth;
  const float y = std::max(f.bottom + 0.3f, f.belt - k.noseDrop - 0.1f);
  if (k.lightBar) {
    b.AddBox({0.0f, y + 0.04f, half + 0.006f}, {2.0f * w - 0.2f, 0.05f, 0.03f}, kLamp);
  } else {
    for (float s : {-1.0f, 1.0f}) b.AddBox({s * (w - 0.26f), y, half + 0.006f}, {0.34f, 0.13f, 0.03f}, kLamp);
  }
  return b.Build();
}

MeshPtr DoorPanelMesh(const TaxiFrame& f, const TaxiLook& k) {
  MeshBuilder b;
  const Vec4 white(1.0f);
  const float low = f.bottom + 0.1f, len = f.doorLength;
  // One centimetre is left free at each end as the door's gap.
  b.AddBox({0.005f, (low + f.belt) * 0.5f, -len * 0.5f}, {0.04f, f.belt - low, len - 0.02f}, white);
  // The window frame, stepped in to the glass house's side so the open door carries its glass.
  const float top = DoorWindowTop(f, k);
  if (top - f.belt > 0.12f) {
    // This sill bridges the step from the outer panel in to the window frame, which would
    // otherwise float beside the door.
    b.AddBox({-0.04f, f.belt + 0.015f, -len * 0.5f}, {0.13f, 0.03f, len - 0.02f}, white);
    b.AddBox({-0.088f, top + 0.02f, -len * 0.5f}, {0.03f, 0.04f, len - 0.04f}, white);
    for (float z : {-0.045f, -len + 0.045f})
      b.AddBox({-0.088f, (f.belt + top) * 0.5f + 0.01f, z}, {0.03f, top - f.belt + 0.02f, 0.07f}, white);
  }
  MeshPtr mesh = b.Build();
  // The hinge's z is the offset: on a 4.4 m body with the hinge at z 0, the front edge gets u 0.5
  // and a point 0.88 m behind it 0.7, as on the flank.
  SideUvs(*mesh, f, f.doorFrontZ);
  return mesh;
}

MeshPtr DoorGlassMesh(const TaxiFrame& f, const TaxiLook& k) {
  MeshBuilder b;
  const float top = DoorWindowTop(f, k);
  // The same limit as in DoorPanelMesh, so glass and frame appear together. The pane is 16 cm
  // shorter than the door and just meets the frame's uprights; the handle below is added either
  // way.
  if (top - f.belt > 0.12f)
    b.AddBox({-0.088f, (f.belt + 0.03f + top) * 0.5f, -f.doorLength * 0.5f},
             {0.02f, top - f.belt - 0.03f, f.doorLength - 0.16f}, kGlass);
  b.AddBox({0.032f, f.belt - 0.08f, -0.18f}, {0.02f, 0.03f, 0.13f}, k.trim);
  return b.Build();
}

MeshPtr TyreMesh(const TaxiFrame& f) {
  const float r = f.wheelRadius, h = f.tyreWidth * 0.5f;
  MeshBuilder lathe;
  lathe.AddLathe({{0, -h},
                  {r * 0.6f, -h},
                  {r - 0.025f, -h},
                  {r, -h + 0.03f},
                  {r, h - 0.03f},
                  {r - 0.025f, h},
                  {r * 0.6f, h},
                  {0, h}},
                 14, kTyre);
  MeshBuilder b;
  // The lathe turns about Y; this quarter turn takes +Y to +X, laying the tyre on its axle.
  // RimMesh needs the same turn to make its dished face look outwards.
  b.AddMesh(*lathe.Build(), glm::rotate(Mat4(1.0f), glm::radians(-90.0f), Vec3(0, 0, 1)));
  return b.Build();
}

MeshPtr RimMesh(const TaxiFrame& f, const TaxiLook& k) {
  const float r = f.wheelRadius, h = f.tyreWidth * 0.5f;
  MeshBuilder lathe;
  // The disc sits 1.5 cm inside the tyre's side wall, but its lip rises 4 mm past it, so the two
  // surfaces don't coincide.
  lathe.AddLathe(
      {{0, h - 0.015f}, {r * 0.66f, h - 0.015f}, {r * 0.66f, h + 0.004f}, {r * 0.25f, h + 0.018f}, {0, h + 0.026f}}, 12,
      k.rim);
  lathe.AddCylinder({0, h + 0.02f, 0}, r * 0.13f, 0.02f, 8, k.rim * 0.7f + Vec4(0, 0, 0, 0.3f));
  MeshBuilder b;
  b.AddMesh(*lathe.Build(), glm::rotate(Mat4(1.0f), glm::radians(-90.0f), Vec3(0, 0, 1)));
  // Three bars across the hub make six spokes: the turning shows.
  MeshBuilder spoke;
  // The bar is 1.25 radii long against a rim face 1.32 across, so its ends stay within the rim. It
  // spans the whole diameter, which is why turns of 0, 60 and 120 degrees are enough.
  spoke.AddBox({h + 0.02f, 0.0f, 0.0f}, {0.016f, r * 1.25f, 0.055f}, k.rim * 0.55f + Vec4(0, 0, 0, 0.45f));
  const MeshPtr bar = spoke.Build();
  for (int i = 0; i < 3; ++i) b.AddMesh(*bar, glm::rotate(Mat4(1.0f), glm::radians(60.0f * i), Vec3(1, 0, 0)));
  return b.Build();
}

}  // namespace ks
