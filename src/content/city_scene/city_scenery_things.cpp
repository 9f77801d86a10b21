// What stands on the ground: houses and shops with their roofs, windows, doors and awnings,
// trees, street lamps, benches, fountains, the stations' pumps and the road works' barriers.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/city/city_geometry.h"
#include "content/city_scene/city_scenery.h"

namespace ks {

namespace {

constexpr float kFloor = 3.0f;
constexpr float kShopFloor = 4.0f;  // shops' ground floor is one metre taller
// Windows and doors stand this far off the wall, since panes in the wall's own plane would
// flicker.
constexpr float kWindowLift = 0.04f;

Vec4 Rgba(Colour c) { return Vec4(c, 1.0f); }

// Scale acts first, then the turn, then the move, so `scale` is measured along the object's own
// axes. The yaw is in degrees.
Mat4 Pose(Vec3 position, float yawDegrees, Vec3 scale = Vec3(1.0f)) {
  return glm::translate(Mat4(1.0f), position) * glm::rotate(Mat4(1.0f), glm::radians(yawDegrees), kUp) *
         glm::scale(Mat4(1.0f), scale);
}

// The box measures one metre each way about its centre, so the scale given to Pose is the size in
// metres and the position is the middle: a post 4 high needs a y of 2.
MeshPtr UnitBox() {
  MeshBuilder b;
  b.AddBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  return b.Build();
}

// A building's own frame: x along its front, z out of its front, y up from the ground.
struct Frame {
  Vec3 origin;
  Vec3 right, forward;
  // For places: heights count from the ground at 0, whatever the height of the box's centre. Dir
  // gives the same offset without the origin, for directions and steps from another point.
  Vec3 At(float x, float y, float z) const { return origin + right * x + forward * z + Vec3(0.0f, y, 0.0f); }
  Vec3 Dir(float x, float y, float z) const { return right * x + forward * z + Vec3(0.0f, y, 0.0f); }
};

Frame FrameOf(const OrientedBox& box) {
  const float yaw = glm::radians(box.yaw);
  // This must agree with the turn in Pose, as both are used on the same building. At yaw 0 the
  // front looks along +z with x to +x; at 90 the front looks along +x and x runs to -z.
  return {Vec3(box.center.x, 0.0f, box.center.z), Vec3(std::cos(yaw), 0.0f, -std::sin(yaw)),
          Vec3(std::sin(yaw), 0.0f, std::cos(yaw))};
}

void Poly(MeshBuilder& b, std::vector<Vec3> corners, Vec3 outward, Vec4 colour) {
  // The normal comes from the first three corners, so they must not lie on one line. `outward`
  // merely chooses between its two directions, which lets callers list corners either way round.
  const Vec3 n = FacingNormal(corners[0], corners[1], corners[2], outward);
  b.AddPolygon(corners, n, colour);
}

// Either a flat slab or a pitched roof, placed on the wall top. Stations get the slab whatever
// their roof style says.
void AddRoof(CityBatches& batches, const Frame& f, const Building& h, Vec4 wall, const MeshPtr& box) {
  const float hx = h.footprint.halfExtents.x, hz = h.footprint.halfExtents.z, top = h.height;
  const Vec4 roof = Rgba(h.roofColour);
  if (h.roof == RoofStyle::Flat || h.use == BuildingUse::Station) {
    const Vec4 slab = Vec4(glm::mix(Vec3(0.55f, 0.54f, 0.52f), h.roofColour, 0.35f), 1.0f);
    {
      // Far off the slab's top alone shows.
      const CityLodScope far(batches, CityLod::FarOnly);
      // The same height and overhang as the near slab below, which is 0.3 thick and 0.3 wider than
      // the house, so the roof does not jump when the meshes change over.
      const float y = top + 0.3f, x = hx + 0.15f, z = hz + 0.15f;
      batches.At(CityMaterial::Solid, f.origin)
          .AddPolygon({f.At(-x, y, -z), f.At(x, y, -z), f.At(x, y, z), f.At(-x, y, z)}, kUp, slab);
    }
    const CityLodScope near(batches, CityLod::NearOnly);
    // The builder is fetched after the scope opens, because the scope decides which mesh it
    // belongs to. One taken earlier would put these details in the wrong mesh.
    MeshBuilder& b = batches.At(CityMaterial::Solid, f.origin);
    const Mat4 yaw =
        Pose(f.At(0.0f, top + 0.15f, 0.0f), h.footprint.yaw, Vec3(2.0f * hx + 0.3f, 0.3f, 2.0f * hz + 0.3f));
    b.AddMesh(*box, yaw, slab);
    if (h.floors >= 3) {
      // A stair house and a tank on the taller blocks.
      b.AddMesh(*box, Pose(f.At(hx * 0.35f, top + 0.9f, -hz * 0.3f), h.footprint.yaw, Vec3(2.6f, 1.8f, 2.2f)), wall);
      b.AddMesh(*box, Pose(f.At(-hx * 0.4f, top + 0.6f, hz * 0.2f), h.footprint.yaw, Vec3(1.4f, 1.2f, 1.4f)),
                Vec4(0.45f, 0.47f, 0.50f, 1.0f));
    }
    return;
  }
  MeshBuilder& b = batches.At(CityMaterial::Solid, f.origin);
  constexpr float o = 0.35f;  // eaves
  // The ridge runs along the longer side, which keeps the span across it short and the roof low. A
  // square house takes x.
  const bool alongX = hx >= hz;
  // Work in (u along the ridge, v across it) and map to the frame.
  const float hu = (alongX ? hx : hz) + o, hv = (alongX ? hz : hx) + o;
  // The height follows the half span within limits: 4.35 gives about 3.26, while 5.35 would give
  // 4.01 and is held at 3.6.
  const float rise = std::clamp(hv * 0.75f, 1.4f, 3.6f);
  // Hides which way the ridge runs: u and v swap places for a house deeper than it is wide. That
  // reverses the corner order, which Poly allows for by its outward direction.
  auto at = [&](float u, float y, float v) { return alongX ? f.At(u, top + y, v) : f.At(v, top + y, u); };
  const Vec3 centre = f.At(0.0f, top, 0.0f);
  // A hip roof's ridge is shorter by the half span at each end, so the ends slope like the sides.
  // With hu 6.35 and hv 4.35 it reaches 2; on a square house it shrinks to a point and the roof is
  // a pyramid.
  const float ridge = h.roof == RoofStyle::Hip ? std::max(0.0f, hu - hv) : hu;
  for (float s : {-1.0f, 1.0f}) {
    // The two long slopes.
    Poly(b, {at(-hu, 0.0f, s * hv), at(hu, 0.0f, s * hv), at(ridge, rise, 0.0f), at(-ridge, rise, 0.0f)},
         at(0.0f, 0.0f, s * hv) - centre + Vec3(0.0f, 1.0f, 0.0f), roof);
    if (h.roof == RoofStyle::Hip) {
      Poly(b, {at(s * hu, 0.0f, -hv), at(s * hu, 0.0f, hv), at(s * ridge, rise, 0.0f)},
           at(s * hu, 0.0f, 0.0f) - centre + Vec3(0.0f, 1.0f, 0.0f), roof);
    } else {
      // Gable end in the wall's colour, set back under the eaves.
      const float e = s * (hu - o);
      Poly(b, {at(e, 0.0f, -(hv - o)), at(e, 0.0f, hv - o), at(e, rise, 0.0f)}, at(e, 0.0f, 0.0f) - centre, wall);
    }
  }
  // Underside of the eaves, so the roof is not see-through from below (from near by).
  const CityLodScope near(batches, CityLod::NearOnly);
  Poly(batches.At(CityMaterial::Solid, f.origin),
       {at(-hu, -0.01f, -hv), at(hu, -0.01f, -hv), at(hu, -0.01f, hv), at(-hu, -0.01f, hv)}, -kUp,
       roof * Vec4(0.7f, 0.7f, 0.7f, 1.0f));
}

// The windows of one face: `count` per floor spread along its width, at `offset` in the lit mask.
struct Face {
  Vec3 centre;   // on the wall, at ground level
  Vec3 along;    // unit, along the wall
  Vec3 outward;  // unit, out of the wall
  float width;
  int count;
  int maskOffset;  // index of the face's first window in a floor's part of the mask
};

void AddWindows(CityBatches& batches, const Building& h, const Face& face, int perFloor, bool front) {
  const bool shop = h.use != BuildingUse::House;
  // The count must not be zero here; AddBuildings leaves out faces without windows.
  const float slot = face.width / static_cast<float>(face.count);
  for (int floor = 0; floor < h.floors; ++floor) {
    const bool shopFront = shop && floor == 0 && front;
    // Sills lie 0.9 above their floor, or 0.5 for a shop front. On the first floor that makes 3.9
    // in a house and 3 + 1 + 0.9 = 4.9 above a shop.
    const float base =
        floor == 0 ? (shopFront ? 0.5f : 0.9f) : (shop ? kShopFloor : kFloor) + (floor - 1) * kFloor + 0.9f;
    const float height = shopFront ? 2.4f : 1.4f;
    // A shop window takes 0.8 of its slot. Other windows are 1.2 wide unless the slot is tight: a
    // slot of 1.5 allows 0.9, so there is always wall between two.
    const float w = std::min(shopFront ? slot * 0.8f : 1.2f, slot * (shopFront ? 0.85f : 0.6f));
    for (int i = 0; i < face.count; ++i) {
      // The house door takes the middle window of the ground floor.
      const bool door = h.use == BuildingUse::House && floor == 0 && front && i == face.count / 2;
      // Windows sit in the middle of equal slots: a wall of 10 with four windows has them at
      // -3.75, -1.25, 1.25 and 3.75.
      const float u = -face.width * 0.5f + slot * (static_cast<float>(i) + 0.5f);
      const Vec3 c = face.centre + face.along * u + face.outward * kWindowLift;
      if (door) {
        const CityLodScope near(batches, CityLod::NearOnly);
        const Vec3 a = c - face.along * 0.55f, b = c + face.along * 0.55f;
        batches.Quad(CityMaterial::Solid, a, b, b + Vec3(0.0f, 2.1f, 0.0f), a + Vec3(0.0f, 2.1f, 0.0f), face.outward,
                     Vec4(0.36f, 0.22f, 0.14f, 1.0f));
        continue;
      }
      // The mask runs floor by floor, and the door still uses up its place in it. With 3 windows
      // in front and 2 at the side a floor has 10, so on floor 1 the second window of the face at
      // offset 6 is 10 + 6 + 1 = 17. Beyond the mask's end windows are dark.
      const size_t index = static_cast<size_t>(floor * perFloor + face.maskOffset + i);
      const bool lit = index < h.litWindows.size() && h.litWindows[index] != 0;
      const Vec3 a = c - face.along * (w * 0.5f) + Vec3(0.0f, base, 0.0f),
                 b = c + face.along * (w * 0.5f) + Vec3(0.0f, base, 0.0f);
      const Vec3 up(0.0f, height, 0.0f);
      batches.Quad(lit ? CityMaterial::WindowsLit : CityMaterial::WindowsDark, a, b, b + up, a + up, face.outward,
                   Vec4(1.0f));
    }
  }
}

// Trees are modelled about 7 high with a crown of about 2.2, the numbers AddTrees divides by;
// change them together. Lathe points are pairs of radius and height.
MeshPtr TreeMesh(int kind) {
  MeshBuilder b;
  const Vec4 bark{0.42f, 0.30f, 0.20f, 1.0f};
  b.AddCylinder(Vec3(0.0f), 0.2f, 2.6f, 6, bark);
  if (kind == 1) {
    const Vec4 pine{0.20f, 0.44f, 0.30f, 1.0f};
    // The three skirts overlap, each starting below the tip of the one before, so no trunk shows
    // between them. They get lighter towards the top.
    b.AddLathe({{1.9f, 1.4f}, {0.0f, 4.6f}}, 7, pine);
    b.AddLathe({{1.5f, 3.3f}, {0.0f, 6.2f}}, 7, pine * Vec4(1.1f, 1.1f, 1.1f, 1.0f));
    b.AddLathe({{1.0f, 5.0f}, {0.0f, 7.2f}}, 7, pine * Vec4(1.2f, 1.2f, 1.2f, 1.0f));
  } else {
    const Vec4 leaf = kind == 2 ? Vec4(0.95f, 0.66f, 0.75f, 1.0f) : Vec4(0.33f, 0.58f, 0.28f, 1.0f);
    b.AddLathe({{0.0f, 2.0f}, {1.6f, 2.6f}, {2.2f, 4.1f}, {1.8f, 5.7f}, {0.0f, 7.0f}}, 8, leaf);
  }
  return b.Build();
}

// A tree past the lod distance: its crown as one coarse cone or ball in the same colours.
MeshPtr FarTreeMesh(int kind) {
  MeshBuilder b;
  if (kind == 1) {
    // Inside the near tree's seven-sided skirt, whatever way it is turned.
    b.AddLathe({{1.7f, 1.4f}, {0.0f, 7.2f}}, 4, Vec4(0.22f, 0.48f, 0.33f, 1.0f));
  } else {
    const Vec4 leaf = kind == 2 ? Vec4(0.95f, 0.66f, 0.75f, 1.0f) : Vec4(0.33f, 0.58f, 0.28f, 1.0f);
    // Four sides and no trunk, but the widest point and the tip match the near crown, so the
    // outline holds when the meshes change over.
    b.AddLathe({{0.2f, 1.0f}, {2.2f, 4.1f}, {0.0f, 7.0f}}, 4, leaf);
  }
  return b.Build();
}

// Far off the post's foot is under a pixel.
MeshPtr LampPostMesh(bool withFoot = true) {
  MeshBuilder b;
  const Vec4 iron{0.22f, 0.26f, 0.30f, 1.0f};
  if (withFoot) b.AddBox({0.0f, 0.3f, 0.0f}, {0.26f, 0.6f, 0.26f}, iron);
  // The shaft runs from 0.6, where the foot ends, to 5.2, where the arm starts. The arm reaches
  // out along +z, so a lamp's yaw says where its light hangs.
  b.AddBox({0.0f, 2.9f, 0.0f}, {0.12f, 4.6f, 0.12f}, iron);
  b.AddBox({0.0f, 5.25f, 0.55f}, {0.1f, 0.1f, 1.2f}, iron);
  return b.Build();
}

MeshPtr BenchMesh() {
  MeshBuilder b;
  const Vec4 wood{0.62f, 0.40f, 0.22f, 1.0f}, iron{0.2f, 0.22f, 0.24f, 1.0f};
  b.AddBox({0.0f, 0.45f, 0.0f}, {1.7f, 0.07f, 0.45f}, wood);
  // The back rest is on the -z side, so whoever sits here looks along the prop's +z.
  b.AddBox({0.0f, 0.78f, -0.22f}, {1.7f, 0.36f, 0.06f}, wood);
  for (float x : {-0.7f, 0.7f}) b.AddBox({x, 0.22f, 0.0f}, {0.08f, 0.44f, 0.42f}, iron);
  return b.Build();
}

}  // namespace

void AddBuildings(const CityLayout& city, CityBatches& batches) {
  const MeshPtr box = UnitBox();
  for (const Building& h : city.buildings) {
    const Frame f = FrameOf(h.footprint);
    const float hx = h.footprint.halfExtents.x, hz = h.footprint.halfExtents.z;
    MeshBuilder& b = batches.At(CityMaterial::Solid, f.origin);
    const Vec4 wall = Rgba(h.colour);
    std::vector<Vec2> outline;
    for (Vec3 p : {f.At(-hx, 0, -hz), f.At(hx, 0, -hz), f.At(hx, 0, hz), f.At(-hx, 0, hz)}) outline.push_back(Flat(p));
    // The walls and the roof's main shape are added before the near scope below opens, so the
    // house still stands when seen from far off.
    b.AddExtrusion(outline, 0.0f, h.height, wall);
    AddRoof(batches, f, h, wall, box);
    // Near by, a darker plinth grounds the house on its yard.
    const CityLodScope near(batches, CityLod::NearOnly);
    MeshBuilder& detail = batches.At(CityMaterial::Solid, f.origin);
    detail.AddMesh(*box,
                   Pose(f.At(0.0f, 0.3f, 0.0f), h.footprint.yaw, Vec3(2.0f * hx + 0.12f, 0.6f, 2.0f * hz + 0.12f)),
                   Vec4(Vec3(wall) * 0.72f, 1.0f));
    if (h.use != BuildingUse::House) {
      // An awning over the shop front, or the station's canopy.
      const float depth = h.use == BuildingUse::Station ? 2.6f : 1.3f, y = h.use == BuildingUse::Station ? 3.6f : 3.1f;
      // The cloth falls half a metre from the wall to its outer edge and stops 0.3 short of the
      // house's corners.
      const Vec3 w0 = f.At(-hx + 0.3f, y + 0.5f, hz), w1 = f.At(hx - 0.3f, y + 0.5f, hz);
      const Vec3 o0 = f.At(-hx + 0.3f, y, hz + depth), o1 = f.At(hx - 0.3f, y, hz + depth);
      const Vec4 awning = Rgba(h.awningColour);
      detail.AddPolygon({w0, w1, o1, o0}, FacingNormal(w0, w1, o1, f.Dir(0, 1, 1)), awning);
      // The same corners again with the normal reversed and a darker colour, since the awning is
      // also seen from beneath.
      detail.AddPolygon({w0, w1, o1, o0}, -FacingNormal(w0, w1, o1, f.Dir(0, 1, 1)),
                        awning * Vec4(0.75f, 0.75f, 0.75f, 1.0f));
      detail.AddPolygon({o0, o1, o1 - Vec3(0, 0.35f, 0), o0 - Vec3(0, 0.35f, 0)}, f.forward, awning);
    }
    const int perFloor = 2 * h.windowsFront + 2 * h.windowsSide;
    // The offsets follow the order of the lit mask within a floor: front, back, then the two
    // sides. With 3 and 2 windows they are 0, 3, 6 and 8 of 10, and AddWindows relies on them.
    const Face faces[4] = {
        {f.At(0, 0, hz), f.right, f.forward, 2.0f * hx, h.windowsFront, 0},
        {f.At(0, 0, -hz), -f.right, -f.forward, 2.0f * hx, h.windowsFront, h.windowsFront},
        {f.At(hx, 0, 0), -f.forward, f.right, 2.0f * hz, h.windowsSide, 2 * h.windowsFront},
        {f.At(-hx, 0, 0), f.forward, -f.right, 2.0f * hz, h.windowsSide, 2 * h.windowsFront + h.windowsSide},
    };
    // Windows keep their own reach (marks on the walls), in both meshes.
    const CityLodScope both(batches, CityLod::Both);
    // Skipping faces without windows also protects the division by the count in AddWindows.
    for (int i = 0; i < 4; ++i)
      if (faces[i].count > 0) AddWindows(batches, h, faces[i], perFloor, i == 0);
  }
}

void AddTrees(const CityLayout& city, CityBatches& batches) {
  const MeshPtr kinds[3] = {TreeMesh(0), TreeMesh(1), TreeMesh(2)};
  const MeshPtr far[3] = {FarTreeMesh(0), FarTreeMesh(1), FarTreeMesh(2)};
  for (size_t i = 0; i < city.trees.size(); ++i) {
    const Tree& t = city.trees[i];
    // Height and crown scale separately from the modelled 7 and 2.2: a tree 10.5 high with a crown
    // of 2.2 is stretched 1.5 times upwards and not widened.
    const float s = t.height / 7.0f, r = t.crownRadius / 2.2f;
    // Shade and turn come from the tree's index, so they are the same on every build. The shade
    // runs from 0.9 to 1.1; tree 1 gets 37 % 11 = 4 and so 0.98.
    const float shade = 0.9f + 0.2f * static_cast<float>((i * 37) % 11) / 10.0f;
    const Mat4 pose = Pose(t.position, static_cast<float>((i * 53) % 360), Vec3(r, s, r));
    // A kind outside the three meshes falls back to the nearest one instead of reading past the
    // arrays.
    const int kind = std::clamp(t.kind, 0, 2);
    {
      const CityLodScope near(batches, CityLod::NearOnly);
      batches.Mesh(CityMaterial::Solid, *kinds[kind], pose, Vec4(shade, shade, shade, 1.0f));
    }
    const CityLodScope farOnly(batches, CityLod::FarOnly);
    // Pose and shade are those of the near tree, so the change of mesh is hard to notice.
    batches.Mesh(CityMaterial::Solid, *far[kind], pose, Vec4(shade, shade, shade, 1.0f));
  }
}

void AddProps(const CityLayout& city, CityBatches& batches, LampBulbs& bulbs) {
  const MeshPtr post = LampPostMesh(), farPost = LampPostMesh(/*withFoot=*/false), bench = BenchMesh();
  MeshBuilder headBuilder;
  // The head is kept apart from the post because it has a material of its own, which can glow
  // without the iron doing so. It hangs just under the end of the arm.
  headBuilder.AddBox({0.0f, 5.12f, 1.05f}, {0.36f, 0.14f, 0.55f}, Vec4(1.0f));
  const MeshPtr head = headBuilder.Build();
  MeshBuilder basin, jet;
  const Vec4 stone{0.80f, 0.77f, 0.72f, 1.0f};
  basin.AddLathe({{3.0f, 0.0f}, {3.0f, 0.6f}, {2.7f, 0.6f}, {2.7f, 0.3f}, {0.0f, 0.3f}}, 14, stone);
  basin.AddLathe({{0.35f, 0.3f}, {0.25f, 1.6f}, {1.1f, 1.8f}, {1.0f, 2.0f}, {0.15f, 2.0f}, {0.1f, 2.6f}, {0.0f, 2.7f}},
                 10, stone);
  // The water disc has the radius of the basin's inner wall and lies 0.2 above its floor.
  jet.AddCylinder(Vec3(0.0f, 0.5f, 0.0f), 2.7f, 0.02f, 14, Vec4(0.30f, 0.58f, 0.82f, 1.0f));
  jet.AddCylinder(Vec3(0.0f, 1.95f, 0.0f), 0.95f, 0.02f, 10, Vec4(0.30f, 0.58f, 0.82f, 1.0f));
  const MeshPtr fountain = basin.Build(), water = jet.Build();
  for (const Prop& p : city.props) {
    const Mat4 at = Pose(p.pose.position, p.pose.yaw);
    switch (p.kind) {
      case PropKind::StreetLamp: {
        {
          const CityLodScope near(batches, CityLod::NearOnly);
          batches.Mesh(CityMaterial::Props, *post, at);
        }
        const CityLodScope farOnly(batches, CityLod::FarOnly);
        batches.Mesh(CityMaterial::Props, *farPost, at);
      }
        // This comes after the braces that end the far scope, so the head is not confined to the
        // far mesh as the plain post is.
        batches.Mesh(CityMaterial::LampHeads, *head, at);
        // The light's place is 0.2 below the head's underside, so the head does not enclose it.
        // One point is added per lamp, in the order of the props, as LampBulbs promises.
        bulbs.points.push_back(Vec3(at * Vec4(0.0f, 4.85f, 1.05f, 1.0f)));
        break;
      case PropKind::Bench: {
        const CityLodScope near(batches, CityLod::NearOnly);  // knee-high: a pixel or two far off
        batches.Mesh(CityMaterial::Props, *bench, at);
        break;
      }
      case PropKind::Fountain: {
        const CityLodScope near(batches, CityLod::NearOnly);
        batches.Mesh(CityMaterial::Solid, *fountain, at);
        batches.Mesh(CityMaterial::Water, *water, at);
        break;
      }
    }
  }
}

void AddStationsAndRoadWorks(const CityLayout& city, CityBatches& batches) {
  const MeshPtr box = UnitBox();
  MeshBuilder coneBuilder;
  coneBuilder.AddBox({0.0f, 0.03f, 0.0f}, {0.4f, 0.06f, 0.4f}, Vec4(0.15f, 0.15f, 0.15f, 1.0f));
  coneBuilder.AddLathe({{0.16f, 0.06f}, {0.03f, 0.75f}, {0.0f, 0.75f}}, 8, Vec4(1.0f, 0.45f, 0.08f, 1.0f));
  coneBuilder.AddLathe({{0.11f, 0.3f}, {0.075f, 0.45f}, {0.0f, 0.45f}}, 8, Vec4(0.95f, 0.95f, 0.92f, 1.0f));
  const MeshPtr cone = coneBuilder.Build();
  MeshBuilder barrierBuilder;
  const Vec4 red{0.85f, 0.15f, 0.12f, 1.0f}, white{0.96f, 0.96f, 0.94f, 1.0f};
  // Five boards of 0.4 side by side span exactly -1 to 1, red at both ends. That half width of one
  // is what lets the road works below scale the barrier by hx.
  for (int i = 0; i < 5; ++i)
    barrierBuilder.AddBox({-0.8f + 0.4f * static_cast<float>(i), 0.85f, 0.0f}, {0.4f, 0.22f, 0.05f},
                          i % 2 ? white : red);
  for (float x : {-0.9f, 0.9f})
    barrierBuilder.AddBox({x, 0.45f, 0.0f}, {0.06f, 0.9f, 0.35f}, Vec4(0.3f, 0.3f, 0.3f, 1.0f));
  const MeshPtr barrier = barrierBuilder.Build();

  for (const TaggedVolume& v : city.volumes) {
    const Frame f = FrameOf(v.box);
    const float hx = v.box.halfExtents.x, hz = v.box.halfExtents.z;
    if (v.tag == "Hurdles") {
      // A barrier closes each end of the volume and is stretched to its full width: with hx 3 it
      // is 6 metres long.
      for (float s : {-1.0f, 1.0f})
        batches.Mesh(CityMaterial::Props, *barrier,
                     Pose(f.At(0.0f, 0.0f, s * hz), v.box.yaw, Vec3(hx / 1.0f, 1.0f, 1.0f)));
      const CityLodScope near(batches, CityLod::NearOnly);  // the cones; the barriers show far off
      // Cones line both long sides at 85 percent of the half width and keep clear of the barriers.
      // With hz 4 they stand at -3, -1.5, 0, 1.5 and 3.
      for (float z = -hz + 1.0f; z < hz - 0.5f; z += 1.5f)
        for (float s : {-1.0f, 1.0f})
          batches.Mesh(CityMaterial::Props, *cone, Pose(f.At(s * hx * 0.85f, 0.0f, z), 0.0f));
      continue;
    }
    if (v.tag != "GasStation" && v.tag != "ServiceStation") continue;
    // The station's kiosk is one of the layout's buildings; the forecourt lies between it and
    // the pavement, the pumps (or the service bay's tyre stacks) beside it.
    const Building* kiosk = nullptr;
    float best = 1e9f;
    for (const Building& b : city.buildings)
      if (b.use == BuildingUse::Station) {
        const float d = glm::length(Flat(b.footprint.center) - Flat(v.box.center));
        if (d < best) best = d, kiosk = &b;
      }
    // A volume with no station building within 30 metres gets no forecourt, which also keeps a
    // distant station from being furnished twice.
    if (!kiosk || best > 30.0f) continue;
    const Frame k = FrameOf(kiosk->footprint);
    const float kerb = city.streets.kerbHeight;
    const bool gas = v.tag == "GasStation";
    // The forecourt is set out in the kiosk's frame and not the volume's, so it lines up with the
    // building. It lies 0.04 over kerb height to show above the yard.
    const Vec3 c0 = k.At(-9.0f, kerb + 0.04f, -4.0f), c1 = k.At(9.0f, kerb + 0.04f, -4.0f),
               c2 = k.At(9.0f, kerb + 0.04f, 5.0f), c3 = k.At(-9.0f, kerb + 0.04f, 5.0f);
    batches.Quad(CityMaterial::Ground, c0, c1, c2, c3, kUp, Vec4(0.58f, 0.58f, 0.57f, 1.0f));
    const Vec4 brand = Rgba(kiosk->roofColour);
    // Pumps, canopies and the sign are small beside the houses: near by only.
    const CityLodScope near(batches, CityLod::NearOnly);
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 spot = k.At(s * 7.2f, kerb, 0.5f);
      if (gas) {
        for (float dz : {-1.2f, 1.2f}) {
          batches.Mesh(CityMaterial::Solid, *box,
                       Pose(spot + k.Dir(0, 0.8f, dz), kiosk->footprint.yaw, Vec3(0.6f, 1.6f, 0.5f)), white);
          // The coloured band covers the pump's top 0.3 and is 0.04 larger in width and depth, so
          // its faces do not fall in the pump's own.
          batches.Mesh(CityMaterial::Solid, *box,
                       Pose(spot + k.Dir(0, 1.45f, dz), kiosk->footprint.yaw, Vec3(0.64f, 0.3f, 0.54f)), brand);
        }
        for (float px : {-1.0f, 1.0f})
          batches.Mesh(CityMaterial::Solid, *box,
                       Pose(spot + k.Dir(px * 1.2f, 2.1f, 0), kiosk->footprint.yaw, Vec3(0.2f, 4.2f, 0.2f)), white);
        // The canopy's underside is at 4.15 and the posts are 4.2 high, so they end inside it and
        // leave no gap.
        batches.Mesh(CityMaterial::Solid, *box,
                     Pose(spot + k.Dir(0, 4.35f, 0), kiosk->footprint.yaw, Vec3(3.4f, 0.4f, 4.4f)), brand);
      } else {
        // Each layer is 0.26 thick on a step of 0.28 and turned 20 degrees further than the one
        // below, so the pile looks stacked by hand.
        for (int t = 0; t < 3; ++t)
          batches.Mesh(CityMaterial::Solid, *box,
                       Pose(spot + k.Dir(0, 0.14f + 0.28f * static_cast<float>(t), 0), kiosk->footprint.yaw + 20.0f * t,
                            Vec3(0.7f, 0.26f, 0.7f)),
                       Vec4(0.12f, 0.12f, 0.13f, 1.0f));
      }
    }
    // A sign board on a post at the forecourt's corner, in the station's colour.
    const Vec3 post = k.At(-8.3f, kerb, 4.3f);
    batches.Mesh(CityMaterial::Solid, *box,
                 Pose(post + Vec3(0, 2.0f, 0), kiosk->footprint.yaw, Vec3(0.18f, 4.0f, 0.18f)), white);
    // The board spans 3.8 to 5.0 above the kerb and so overlaps the top of the 4 metre post.
    batches.Mesh(CityMaterial::Solid, *box, Pose(post + Vec3(0, 4.4f, 0), kiosk->footprint.yaw, Vec3(1.6f, 1.2f, 0.2f)),
                 brand);
  }
}

}  // namespace ks
