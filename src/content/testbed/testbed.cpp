#include "content/testbed/testbed.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/day_night.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rain_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {

constexpr float kBlock = 32.0f;  // block pitch, metres
constexpr float kRoad = 10.0f;   // road width
constexpr int kBlocksX = 8;      // blocks across (x)
constexpr int kBlocksZ = 7;      // blocks ahead (z)
// The grid is centred on x and starts at z = -30. Street centre lines run at x = -128, -96 … 128
// and at z = -30, 2 … 194; block positions below are measured from the crossing at the block's
// lower x and z.
constexpr float kCityLeft = -kBlock * kBlocksX * 0.5f;
constexpr float kCityNear = -30.0f;

// Position, scale and yaw are relative to the parent, so a child of a scaled object is stretched
// with it. The renderer is returned so that callers can set its tint or turn off its shadow.
MeshRenderer& Place(Engine& e, GameObject* parent, const char* name, const MeshPtr& mesh, const MaterialPtr& material,
                    Vec3 position, Vec3 scale = Vec3(1.0f), float yaw = 0.0f) {
  GameObject& o = e.CreateObject(name, parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(scale);
  o.transform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
  auto& r = o.AddComponent<MeshRenderer>(mesh, material);
  r.isStatic = true;
  return r;
}

// Ground, asphalt and lane marks as one static batch, topmost layer first: seen from above,
// each layer then hides the one under it before that is shaded.
MeshPtr StreetsMesh() {
  MeshBuilder b;
  const float w = kBlock * kBlocksX + 80.0f, d = kBlock * kBlocksZ + 120.0f;
  const Vec3 mid(0.0f, 0.0f, kCityNear + kBlock * kBlocksZ * 0.5f);
  const Vec4 asphalt = Rgb(58, 60, 66), mark = Rgb(230, 226, 200);
  // The bound is inclusive because seven blocks have eight streets around them. Dashes are 2.5 m
  // long every 6 m, which leaves gaps of 3.5 m. Marks and asphalt of the two street directions
  // each get their own height, 1 cm apart, so that they don't flicker where they cross.
  for (int j = 0; j <= kBlocksZ; ++j) {
    const float z = kCityNear + static_cast<float>(j) * kBlock;
    for (float x = -w * 0.5f; x < w * 0.5f; x += 6.0f) b.AddPlane({x, 0.05f, z}, {2.5f, 0.25f}, mark);
  }
  for (int i = 0; i <= kBlocksX; ++i) {
    const float x = kCityLeft + static_cast<float>(i) * kBlock;
    for (float z = mid.z - d * 0.5f; z < mid.z + d * 0.5f; z += 6.0f) b.AddPlane({x, 0.04f, z}, {0.25f, 2.5f}, mark);
  }
  for (int j = 0; j <= kBlocksZ; ++j)
    b.AddPlane({0.0f, 0.03f, kCityNear + static_cast<float>(j) * kBlock}, {w, kRoad}, asphalt);
  for (int i = 0; i <= kBlocksX; ++i)
    b.AddPlane({kCityLeft + static_cast<float>(i) * kBlock, 0.02f, mid.z}, {kRoad, d}, asphalt);
  // The extra 2400 m carries the ground 1200 m past the streets on each side, so from the camera's
  // starting place its edges lie beyond the 900 m far plane.
  b.AddPlane(mid, {w + 2400.0f, d + 2400.0f}, Rgb(96, 128, 84));
  return b.Build();
}

MeshPtr LampPostMesh() {
  MeshBuilder b;
  b.AddLathe({{0.18f, 0.0f}, {0.12f, 0.4f}, {0.07f, 0.5f}, {0.06f, 5.2f}, {0.0f, 5.3f}}, 8, Rgb(70, 74, 80));
  // The arm runs from z = -0.05 to 1.25, so the lamp head and the bulb, both at z = 1.15, sit
  // under its end. Moving one means moving all three.
  b.AddBox({0.0f, 5.3f, 0.6f}, {0.12f, 0.1f, 1.3f}, Rgb(70, 74, 80));
  return b.Build();
}

MeshPtr TreeMesh() {
  MeshBuilder b;
  b.AddCylinder({0, 0, 0}, 0.22f, 2.2f, 7, Rgb(110, 80, 52));
  // The crown starts at 1.6 m, below the trunk's top at 2.2 m, so no gap shows between them.
  b.AddLathe({{0.0f, 1.6f}, {1.9f, 2.4f}, {1.4f, 4.0f}, {0.0f, 6.0f}}, 9, Rgb(60, 128, 62));
  return b.Build();
}

MeshPtr CarMesh() {
  MeshBuilder b;
  // White paint lets each car's tint set the body colour.
  const Vec4 paint(1.0f), glass = Rgb(40, 50, 66), tyre = Rgb(25, 25, 28);
  b.AddBox({0.0f, 0.65f, 0.0f}, {1.8f, 0.7f, 4.2f}, paint);
  b.AddBox({0.0f, 1.25f, -0.2f}, {1.6f, 0.55f, 2.2f}, glass);
  MeshBuilder wheel;
  // Starting at -0.12 with a length of 0.24 centres the wheel on its own origin. It is then laid
  // on its side first and moved second; lifted by its radius of 0.36, it just touches the ground.
  wheel.AddCylinder({0, -0.12f, 0}, 0.36f, 0.24f, 10, tyre);
  const Mat4 onSide = glm::rotate(Mat4(1.0f), glm::radians(90.0f), kForward);
  for (float x : {-0.85f, 0.85f})
    for (float z : {-1.35f, 1.35f}) b.AddMesh(*wheel.Build(), glm::translate(Mat4(1.0f), {x, 0.36f, z}) * onSide);
  return b.Build();
}

// A hipped roof: a four-sided lathe turned so its edges line up with the walls.
MeshPtr RoofMesh() {
  MeshBuilder lathe;
  // 0.7071 is half the diagonal of a unit square, so after the 45 degree turn the eaves measure 1
  // by 1, the same as the unit box they cover.
  lathe.AddLathe({{0.7071f, 0.0f}, {0.0f, 1.0f}}, 4, Vec4(1.0f));
  MeshBuilder b;
  b.AddMesh(*lathe.Build(), glm::rotate(Mat4(1.0f), glm::radians(45.0f), kUp));
  return b.Build();
}

}  // namespace

Testbed BuildRenderTestbed(Engine& e, const TestbedOptions& options) {
  Testbed t;
  Random random(options.seed);
  Engine::ConstructionScope scope(e);
  GameObject& root = e.CreateObject("Testbed");

  GameObject& env = e.CreateObject("Environment", &root);
  t.environment = &env.AddComponent<Environment>();

  GameObject& sun = e.CreateObject("Sun", &root);
  t.sun = &sun.AddComponent<Light>();
  t.sun->type = Light::Type::Directional;
  t.sun->shadows = true;

  GameObject& cam = e.CreateObject("Main Camera", &root);
  cam.tag = "MainCamera";
  cam.transform().SetPosition({0.0f, 24.0f, -72.0f});
  cam.transform().LookAt({0.0f, 0.0f, 30.0f});
  t.camera = &cam.AddComponent<Camera>();
  t.camera->farClipPlane = 900.0f;

  const auto lit = Material::Create();
  Place(e, &root, "Streets", StreetsMesh(), lit, Vec3(0.0f)).castShadows = false;

  // Houses: one unit box and one roof mesh for all of them, scaled and tinted per house.
  MeshBuilder unit;
  unit.AddBox({0.0f, 0.5f, 0.0f}, Vec3(1.0f), Vec4(1.0f));
  const MeshPtr unitBox = unit.Build();
  const MeshPtr roof = RoofMesh();
  MeshBuilder pane;
  pane.AddBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.08f}, Vec4(1.0f));
  const MeshPtr windowPane = pane.Build();
  const auto walls = Material::Create();
  const auto roofs = Material::Create(Rgb(150, 70, 56));
  const auto windows = Material::Create(Rgb(40, 48, 60));
  windows->castShadows = false;
  t.windows = windows.get();
  const Vec4 wallColors[] = {Rgb(222, 206, 180), Rgb(200, 170, 140), Rgb(170, 180, 196),
                             Rgb(236, 232, 220), Rgb(190, 120, 96),  Rgb(150, 160, 130)};
  GameObject& houses = e.CreateObject("Houses", &root);
  int placed = 0;
  // The house limit is tested in all three loops, so the build stops in the middle of a block once
  // it is reached. The grid has room for 8 * 7 * 6 = 336 houses; a larger option gives no more.
  for (int bz = 0; bz < kBlocksZ && placed < options.houses; ++bz)
    for (int bx = 0; bx < kBlocksX && placed < options.houses; ++bx) {
      // The building plot starts 1 m behind the road edge. For the first block x0 is -128 + 5 + 1
      // = -122, and the plot is 32 - 10 - 2 = 20 m wide.
      const float x0 = kCityLeft + bx * kBlock + kRoad * 0.5f + 1.0f;
      const float z0 = kCityNear + bz * kBlock + kRoad * 0.5f + 1.0f;
      const float inner = kBlock - kRoad - 2.0f;
      // Houses along the four sides of the block, facing the street.
      for (int k = 0; k < 6 && placed < options.houses; ++k) {
        const float w = random.Range(5.0f, 8.0f), d = random.Range(6.0f, 8.0f);
        // The two nearest rows of blocks stay below 9 m, while those behind may rise to 16 m.
        const float h = random.Range(4.0f, bz > 1 ? 16.0f : 9.0f);
        // Three houses share each row, centred at 1/6, 1/2 and 5/6 of the plot: about 3.3, 10 and
        // 16.7 m along it.
        const float u = (static_cast<float>(k % 3) + 0.5f) / 3.0f;
        const bool front = k < 3;
        // Half the depth is added or taken off so that the street face stays on the plot's edge
        // whatever the depth. The far row is turned by 180 degrees, which keeps local -Z the
        // street side for both rows.
        const Vec3 pos(x0 + u * inner, 0.0f, front ? z0 + d * 0.5f : z0 + inner - d * 0.5f);
        const float yaw = front ? 0.0f : 180.0f;
        MeshRenderer& house = Place(e, &houses, "House", unitBox, walls, pos, {w, h, d}, yaw);
        house.tint = wallColors[random.Range(0, 5)];
        // The roof inherits the house's scale, so 2.5 / h cancels the height: for h = 10 it is
        // 0.25, and 0.25 * 10 gives a roof 2.5 m high. The factor 1.05 makes the eaves overhang
        // the walls.
        Place(e, &house.gameObject(), "Roof", roof, roofs, {0.0f, 1.0f, 0.0f}, {1.05f, 2.5f / h, 1.05f});
        // Windows on the street side, one row per floor.
        for (float y = 1.6f; y + 1.0f < h; y += 3.0f)
          for (float wx = -w * 0.5f + 1.5f; wx < w * 0.5f - 1.0f; wx += 2.0f) {
            // Windows hang under the group, not the house, whose scale would stretch them.
            // Dividing by w and h turns metres on the wall into the unit box's space. A house 7 m
            // wide and 9 m high gets columns at -2, 0 and 2 and rows at 1.6, 4.6 and 7.6, nine
            // windows in all.
            GameObject& win = e.CreateObject("Window", &houses);
            win.transform().SetPosition(house.transform().TransformPoint({wx / w, y / h, -0.5f}));
            win.transform().SetRotation(house.transform().rotation());
            win.transform().SetLocalScale({1.0f, 1.3f, 1.0f});
            auto& r = win.AddComponent<MeshRenderer>(windowPane, windows);
            r.isStatic = true;
            r.castShadows = false;
          }
        ++placed;
      }
    }

  // Trees in the block yards, cars at the kerb.
  const MeshPtr tree = TreeMesh();
  for (int i = 0; i < options.trees; ++i) {
    const int bx = random.Range(0, kBlocksX - 1), bz = random.Range(0, kBlocksZ - 1);
    // The z range of 14 to 18 m is the strip left between the rows: the near houses reach at most
    // 6 + 8 = 14 m and the far ones begin at 26 - 8 = 18 m or later, so no trunk stands inside a
    // house.
    const Vec3 p(kCityLeft + bx * kBlock + random.Range(11.0f, 21.0f), 0.0f,
                 kCityNear + bz * kBlock + random.Range(14.0f, 18.0f));
    Place(e, &root, "Tree", tree, lit, p, Vec3(random.Range(0.8f, 1.2f)), random.Range(0.0f, 360.0f));
  }
  const MeshPtr car = CarMesh();
  const auto paint = Material::Create();
  paint->SetFloat("_Glossiness", 0.6f);
  const Vec4 carColors[] = {Rgb(240, 190, 20), Rgb(200, 30, 30), Rgb(30, 80, 190), Rgb(235, 235, 235), Rgb(30, 30, 30)};
  for (int i = 0; i < options.cars; ++i) {
    const int bx = i % kBlocksX;
    // One car goes to each block along a street before the next street is used. Its centre is 3.4
    // m from the centre line, so with a width of 1.8 m it stays 0.7 m inside the road edge. The 90
    // degree yaw lines it up with the street.
    const Vec3 p(kCityLeft + bx * kBlock + 8.0f + random.Range(0.0f, 14.0f), 0.0f,
                 kCityNear + (i / kBlocksX) * kBlock + kRoad * 0.5f - 1.6f);
    Place(e, &root, "Car", car, paint, p, Vec3(1.0f), 90.0f).tint = carColors[i % 5];
  }

  // Street lamps along the first two streets ahead, each with its light.
  const MeshPtr post = LampPostMesh();
  MeshBuilder head;
  head.AddBox({0.0f, 5.18f, 1.15f}, {0.45f, 0.14f, 0.6f}, Vec4(1.0f));
  const MeshPtr lampHead = head.Build();
  const auto heads = Material::Create(Rgb(240, 236, 220));
  t.lampHeads = heads.get();
  for (int i = 0; i < options.lamps; ++i) {
    // Lamps alternate between the two streets, and each pair moves 16 m along: lamp 5 is on the
    // second street at x = -122 + 2 * 16 = -90.
    const int row = i % 2;
    const float x = kCityLeft + 6.0f + static_cast<float>(i / 2) * 16.0f;
    // The first row stands on the near side of its street and the second on the far side of its
    // own, each 0.6 m off the asphalt. The half turn given to the second row points its arms back
    // over the road.
    const float z = kCityNear + static_cast<float>(row) * kBlock + (row ? 1.0f : -1.0f) * (kRoad * 0.5f + 0.6f);
    MeshRenderer& p = Place(e, &root, "Lamp", post, lit, {x, 0.0f, z}, Vec3(1.0f), row ? 180.0f : 0.0f);
    Place(e, &p.gameObject(), "Head", lampHead, heads, Vec3(0.0f)).castShadows = false;
    GameObject& bulb = e.CreateObject("Bulb", &p.gameObject());
    bulb.transform().SetLocalPosition({0.0f, 4.9f, 1.15f});
    Light& l = bulb.AddComponent<Light>();
    l.type = Light::Type::Point;
    l.color = {1.0f, 0.82f, 0.55f};
    l.range = 16.0f;
    l.intensity = 3.0f;
    t.lampLights.push_back(&l);
  }

  // Benchmark boxes: a field of one mesh, one material, many tints.
  if (options.extraBoxes > 0) {
    GameObject& field = e.CreateObject("Boxes", &root);
    // The smallest square that holds all the boxes sets the column count: 10 boxes give 4 columns,
    // filled as rows of 4, 4 and 2.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(options.extraBoxes))));
    for (int i = 0; i < options.extraBoxes; ++i) {
      const float x = (static_cast<float>(i % side) - side * 0.5f) * 3.0f;
      const float z = 4.0f + static_cast<float>(i / side) * 3.0f;
      const float h = 0.6f + static_cast<float>((i * 7) % 5) * 0.5f;
      Place(e, &field, "Box", unitBox, walls, {x, 0.0f, z}, {1.6f, h, 1.6f}).tint = wallColors[i % 6];
    }
  }

  // The marker stands on the near street, right of centre.
  MeshBuilder markerMesh;
  markerMesh.AddBox({0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, Vec4(1.0f));
  t.marker = &Place(e, &root, "Marker", markerMesh.Build(),
                    Material::Create(Testbed::kMarkerColor, Material::Shading::Unlit), {12.0f, 0.0f, -34.0f})
                  .gameObject();

  {
    constexpr int kSize = 64;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Distance from the middle of the image to the pixel's centre, as a share of the radius:
        // up to 0.78 is the face, from there to 1 the dark ring.
        const float r = glm::length(Vec2(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f)) / (kSize / 2.0f);
        const bool ring = r > 0.78f && r <= 1.0f;
        const uint8_t a = r <= 1.0f ? 255 : 0;
        // Pixels outside the disc keep the icon colour at zero alpha, so texture filtering doesn't
        // bleed a dark fringe into the rim.
        const Vec4 c = ring ? Vec4(0.1f, 0.1f, 0.1f, 1.0f) : Testbed::kIconColor;
        pixels.insert(pixels.end(), {static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                                     static_cast<uint8_t>(c.b * 255), a});
      }
    GameObject& icon = e.CreateObject("Passenger Icon", &root);
    icon.transform().SetPosition({-6.0f, 5.0f, -34.0f});
    auto& sprite = icon.AddComponent<SpriteRenderer>();
    sprite.texture = Texture::FromPixels(kSize, kSize, std::move(pixels));
    sprite.size = {2.5f, 2.5f};
    t.icon = &icon;
  }

  if (options.routeLine) {
    GameObject& route = e.CreateObject("Route", &root);
    t.route = &route.AddComponent<LineRenderer>();
    t.route->alignment = LineRenderer::Alignment::Flat;
    t.route->width = 1.6f;
    t.route->glow = true;
    t.route->color = {0.2f, 0.85f, 1.0f, 0.9f};
    // This is the middle street, x = 0. The route follows street centre lines from (-40, -30) to
    // (0, -30), up to (0, 66) and across to (64, 66), at 0.1 m, above the highest lane marks.
    const float street = kCityLeft + 4 * kBlock;
    t.route->points = {{-40.0f, 0.1f, kCityNear},
                       {street, 0.1f, kCityNear},
                       {street, 0.1f, kCityNear + 3 * kBlock},
                       {street + 2 * kBlock, 0.1f, kCityNear + 3 * kBlock}};
  }

  if (options.minimap) {
    // A top-down camera drawing into a texture, shown on a sign by the road.
    auto target = Texture::RenderTarget(256, 256);
    GameObject& mapCam = e.CreateObject("Minimap Camera", &root);
    mapCam.transform().SetPosition({0.0f, 150.0f, 60.0f});
    mapCam.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    t.minimapCamera = &mapCam.AddComponent<Camera>();
    t.minimapCamera->projection = Camera::Projection::Orthographic;
    t.minimapCamera->orthographicSize = 110.0f;
    t.minimapCamera->clearFlags = Camera::ClearFlags::SolidColor;
    t.minimapCamera->backgroundColor = {0.1f, 0.1f, 0.12f, 1.0f};
    t.minimapCamera->targetTexture = target;
    t.minimapCamera->renderShadows = false;
    t.minimapCamera->renderEffects = false;
    MeshBuilder sign;
    sign.AddPolygon({{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {3.0f, 6.0f, 0.0f}, {-3.0f, 6.0f, 0.0f}}, -kForward,
                    Vec4(1.0f));
    MeshPtr signMesh = sign.Build();
    // UVs across the board: 0..1 left to right, bottom to top.
    for (size_t i = 0; i < signMesh->uvs.size(); ++i)
      signMesh->uvs[i] = {(signMesh->positions[i].x + 3.0f) / 6.0f, signMesh->positions[i].y / 6.0f};
    signMesh->MarkChanged();
    auto screen = Material::Create(Vec4(1.0f), Material::Shading::Unlit);
    // The sign samples the same texture that the minimap camera draws into, so it shows that
    // camera's picture without any copying.
    screen->SetTexture("_MainTex", target);
    Place(e, &root, "Minimap Sign", signMesh, screen, {-14.0f, 2.0f, -30.0f}).castShadows = false;
    MeshBuilder legs;
    legs.AddBox({-2.6f, 1.0f, 0.1f}, {0.2f, 2.0f, 0.2f}, Rgb(70, 74, 80));
    legs.AddBox({2.6f, 1.0f, 0.1f}, {0.2f, 2.0f, 0.2f}, Rgb(70, 74, 80));
    // The backing board is 6.3 m against the picture's 6 m, which leaves a border of 0.15 m all
    // round. Its front face lies 0.07 m behind the picture, so it doesn't cover it.
    legs.AddBox({0.0f, 5.0f, 0.12f}, {6.3f, 6.3f, 0.1f}, Rgb(70, 74, 80));
    Place(e, &root, "Minimap Legs", legs.Build(), lit, {-14.0f, 0.0f, -30.0f});
    GameObject& title = e.CreateObject("Minimap Title", &root);
    title.transform().SetPosition({-14.0f, 8.75f, -30.05f});
    WorldText& label = title.AddComponent<WorldText>();
    label.text = "Kerbside Taxis";
    label.lineHeight = 0.8f;
    label.color = {1.0f, 0.85f, 0.1f, 1.0f};
    label.background = {0.08f, 0.1f, 0.25f, 1.0f};
  }

  GameObject& rain = e.CreateObject("Rain", &root);
  t.rain = &rain.AddComponent<RainEffect>();
  // Must stay after the lamp loop and the rain, because the look is applied to what the Testbed
  // holds at this moment.
  ApplyTestbedLook(t, options.night);
  return t;
}

// Creates no scene objects itself, only passes on the parts stored in the Testbed, so it takes one
// that BuildRenderTestbed has filled.
void ApplyTestbedLook(Testbed& t, bool night) {
  ApplyDayNight({t.environment, t.sun, t.lampLights, t.lampHeads, t.windows, t.rain}, night);
}

}  // namespace ks
