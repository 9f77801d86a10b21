#include "content/taxis/taxi_body.h"

#include <string>

#include "content/anim/builtin_animations.h"
#include "content/taxis/taxi_lineup.h"
#include "content/taxis/taxi_look.h"
#include "content/taxis/taxi_model.h"
#include "content/taxis/taxi_plates.h"
#include "content/taxis/taxi_wheels.h"
#include "content/vehicles/vehicle_presets.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

const Vec4 kLampGlow = Rgb(255, 240, 200);

// `at` is in the parent's space. Body and Door sit at the root's origin, so positions taken from
// the frame hold for their direct children too.
GameObject& Child(Engine& engine, const std::string& name, GameObject& parent, Vec3 at) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  return o;
}

WorldText& Lettering(GameObject& o, const std::string& text, float lineHeight, Vec4 color, Vec4 background) {
  WorldText& w = o.AddComponent<WorldText>();
  w.text = text;
  w.lineHeight = lineHeight;
  w.color = color;
  w.background = background;
  return w;
}

// Gives each index its own number: taxi 0 gets "KB 1024" and taxi 3 gets "KB 1435". Numbers stay
// at four digits up to index 65.
std::string PlateText(int index) { return "KB " + std::to_string(1024 + 137 * index); }

void BuildWheels(Engine& engine, TaxiParts& p, const TaxiFrame& f, const TaxiLook& look,
                 const vehicle::VehicleTuning& t) {
  const MeshPtr tyre = TyreMesh(f), rim = RimMesh(f, look);
  auto rubber = Material::Create();
  auto metal = Material::Create();
  metal->SetFloat("_Glossiness", 0.6f);
  // The order front left, front right, rear left, rear right is shared by the names, the mounts
  // and both anchor arrays. Even indices are the left side, which the rim's turn below relies on.
  static const char* kNames[4] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
  const float halfTrack = t.wheels.trackM * 0.5f;
  const Vec3 mounts[4] = {{-halfTrack, f.hubY, t.wheels.frontAxleM},
                          {halfTrack, f.hubY, t.wheels.frontAxleM},
                          {-halfTrack, f.hubY, t.wheels.rearAxleM},
                          {halfTrack, f.hubY, t.wheels.rearAxleM}};
  auto& wheels = p.root->AddComponent<TaxiWheels>();
  for (int i = 0; i < 4; ++i) {
    GameObject& anchor = Child(engine, kNames[i], *p.root, mounts[i]);
    // The tyre's mesh goes on the anchor itself, because a rim from RimTemplates() measures the
    // mesh on its parent to find its size.
    anchor.AddComponent<MeshRenderer>(tyre, rubber);
    // The rim is built facing the right; the left side's rims are turned to face out.
    GameObject& fitted = Child(engine, "Rim", anchor, Vec3(0.0f));
    if (i % 2 == 0) fitted.transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
    // A rim sits inside its tyre, whose shadow covers the rim's.
    fitted.AddComponent<MeshRenderer>(rim, metal).castShadows = false;
    p.wheelAnchors[static_cast<size_t>(i)] = &anchor.transform();
    wheels.anchors[static_cast<size_t>(i)] = &anchor;
  }
}

void BuildDoor(Engine& engine, TaxiParts& p, const TaxiFrame& f, const TaxiLook& look, const MaterialPtr& paint,
               const MaterialPtr& glass) {
  GameObject& door = Child(engine, "Door", *p.root, Vec3(0.0f));
  // The hinge stands at the door's front edge on the right side, just outside the body. Panel and
  // glass both hang from it, so turning this one transform swings them together.
  GameObject& hinge = Child(engine, "Hinge", door, {f.halfWidth + 0.005f, 0.0f, f.doorFrontZ});
  hinge.AddComponent<MeshRenderer>(DoorPanelMesh(f, look), paint);
  Child(engine, "Door Glass", hinge, Vec3(0.0f)).AddComponent<MeshRenderer>(DoorGlassMesh(f, look), glass);
  Animator& animator = door.AddComponent<Animator>();
  animator.SetController(BuiltInAnimations().Controller("Door"));
  p.door = &door;
  p.doorAnimator = &animator;
  p.doorHinge = &hinge.transform();
}

void BuildPlates(Engine& engine, TaxiParts& p, const TaxiFrame& f) {
  auto plate = Material::Create();
  plate->SetColor("_FaceColor", Rgb(18, 18, 22));
  const float y = f.bottom + 0.12f, z = f.length * 0.5f + 0.045f;
  GameObject& front = Child(engine, "Front Plate", *p.root, {0.0f, y, z});
  front.transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));  // lettering reads from the front
  GameObject& back = Child(engine, "Back Plate", *p.root, {0.0f, y, -z});
  // Read back from the material, so the lettering starts in the same colour as the plate material.
  const Vec4 face = plate->GetColor("_FaceColor");
  auto& plates = p.root->AddComponent<TaxiPlates>();
  plates.plateMaterial = plate;
  plates.plates = {&Lettering(front, PlateText(p.index), 0.1f, face, Rgb(245, 245, 240)),
                   &Lettering(back, PlateText(p.index), 0.1f, face, Rgb(250, 214, 40))};
  // A raw pointer that doesn't keep the material alive; TaxiPlates is given the shared one.
  p.plateMaterial = plate.get();
  p.frontPlate = &front;
  p.backPlate = &back;
}

void BuildRoofSign(Engine& engine, GameObject& body, const TaxiFrame& f, const TaxiLook& look) {
  // Centred between the roof's front and back edges, with one text on either side of that middle.
  const float z = f.Z((look.roofFront + look.roofBack) * 0.5f), y = f.top + 0.15f;
  GameObject& front = Child(engine, "Sign Front", body, {0.0f, y, z + 0.135f});
  front.transform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
  Lettering(front, "TAXI", 0.14f, Rgb(20, 20, 20), Vec4(0.0f));
  Lettering(Child(engine, "Sign Back", body, {0.0f, y, z - 0.135f}), "TAXI", 0.14f, Rgb(20, 20, 20), Vec4(0.0f));
}

void BuildPlaces(Engine& engine, TaxiParts& p, const TaxiFrame& f) {
  const float doorZ = f.doorCentreZ();
  GameObject& wait = Child(engine, "DoorPosition", *p.root, {f.halfWidth + 1.0f, f.ground, doorZ});
  wait.transform().SetLocalRotation(Euler(0.0f, -90.0f, 0.0f));  // facing the door
  // Right of the centre line, on the door's side, and slightly behind the middle of the door.
  GameObject& seat = Child(engine, "SittingPosition", *p.root, {f.halfWidth * 0.4f, f.floorY(), doorZ - 0.05f});
  // Seated at this scale a grown-up's hips reach the cushion and the head stays under the roof.
  seat.transform().SetLocalScale(Vec3(0.8f));
  GameObject& out = Child(engine, "ExitPosition", *p.root, {f.halfWidth + 1.6f, f.ground, doorZ - 0.9f});
  out.transform().SetLocalRotation(Euler(0.0f, 90.0f, 0.0f));  // stepping away from the car
  // Placed at the seat but parented to the root, so the seat's 0.8 scale doesn't shrink it: it
  // stays at 0.1 rather than 0.08.
  GameObject& cube = Child(engine, "SittingCube", *p.root, seat.transform().localPosition());
  cube.transform().SetLocalScale(Vec3(0.1f));
  p.doorPosition = &wait.transform();
  p.sittingPosition = &seat.transform();
  p.exitPosition = &out.transform();
  p.sittingCube = &cube;
}

void BuildCameraPoints(Engine& engine, TaxiParts& p, const TaxiFrame& f) {
  GameObject& com = Child(engine, "Com", *p.root, {0.0f, f.top + 0.35f, 0.0f});
  // The fixed view rides close behind and just over the roof, looking down the road ahead, so
  // it differs from the chase and the car shows whole above the dashboard.
  const Vec3 fixedAt{0.0f, f.top + 1.1f, -(f.length * 0.5f + 2.4f)};
  const Vec3 fixedLook{0.0f, f.top - 0.6f, f.length * 0.5f + 6.0f};
  GameObject& fixed = Child(engine, "FixedPos", *p.root, fixedAt);
  fixed.transform().SetLocalRotation(LookRotation(fixedLook - fixedAt));
  p.com = &com.transform();
  p.fixedPos = &fixed.transform();
  // Longer and taller cars want the camera further back to keep them in frame.
  p.cameraDistance = 4.0f + 0.75f * f.length;
  p.cameraHeight = f.top + 1.3f + 0.15f * f.length;
}

void BuildHeadlights(Engine& engine, TaxiParts& p, const TaxiFrame& f) {
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? -1.0f : 1.0f;
    // Ahead of the lamps, so the pool of light falls on the road rather than the bonnet.
    GameObject& o = Child(engine, i == 0 ? "Headlight L" : "Headlight R", *p.root,
                          {side * (f.halfWidth - 0.3f), f.belt, f.length * 0.5f + 2.5f});
    Light& light = o.AddComponent<Light>();
    light.type = Light::Type::Point;
    light.color = Vec3(1.0f, 0.94f, 0.8f);
    light.intensity = 1.6f;
    light.range = 14.0f;
    // Starts off, in step with the black emission that BuildTaxiInto() gives the lamp material.
    light.SetEnabled(false);
    p.headlights[static_cast<size_t>(i)] = &light;
  }
}

}  // namespace

TaxiParts BuildTaxiBody(Engine& engine, int index, Vec3 position, Quat rotation) {
  Engine::ConstructionScope scope(engine);
  // Used just for the name and the lift. The index as given goes on to BuildTaxiInto(), which logs
  // the warning for a bad one and falls back to taxi 0 as well.
  const int valid = IsTaxiIndex(index) ? index : 0;
  GameObject& root = engine.CreateObject("Taxi" + std::to_string(valid));
  const float lift = vehicle::RestHeight(VehiclePreset(TaxiAt(valid).preset, engine.log()));
  // `position` is the point on the ground. The lift runs along the taxi's own up axis, so a taxi
  // placed on a slope is raised at right angles to the slope.
  root.transform().SetPosition(position + rotation * kUp * lift);
  root.transform().SetRotation(rotation);
  return BuildTaxiInto(root, index);
}

TaxiParts BuildTaxiInto(GameObject& root, int index) {
  Engine& engine = root.engine();
  if (!IsTaxiIndex(index)) {
    engine.log().Warning("taxis: no taxi " + std::to_string(index) + "; building taxi 0");
    index = 0;
  }
  Engine::ConstructionScope scope(engine);
  const TaxiInfo& info = TaxiAt(index);
  const TaxiLook& look = TaxiLookAt(index);
  const vehicle::VehicleTuning tuning = VehiclePreset(info.preset, engine.log());
  const TaxiFrame f = FrameOf(tuning, look);

  TaxiParts p;
  p.index = index;
  p.root = &root;
  // Must come before the lookup of the controller on the next line, which finds what this call
  // added to the root.
  vehicle::AddVehicleParts(root, tuning);
  p.controller = p.root->GetComponent<vehicle::VehicleController>();

  // Body and door panel share this one material, so a change made through bodyMaterial shows on
  // both.
  auto paint = Material::Create(look.paint);
  paint->SetFloat("_Glossiness", info.vip ? 0.8f : 0.55f);
  paint->SetTexture("_1Decal", LiveryDecal(f, look));
  auto trim = Material::Create();
  trim->SetFloat("_Glossiness", 0.3f);
  auto glass = Material::Create();
  glass->SetFloat("_Glossiness", 0.9f);
  auto lamps = Material::Create();
  lamps->SetColor("_EmissionColor", Vec4(0.0f));

  GameObject& body = Child(engine, "Body", *p.root, Vec3(0.0f));
  body.AddComponent<MeshRenderer>(PaintMesh(f, look, tuning), paint);
  Child(engine, "Glass", body, Vec3(0.0f)).AddComponent<MeshRenderer>(GlassMesh(f, look), glass);
  Child(engine, "Trim", body, Vec3(0.0f)).AddComponent<MeshRenderer>(TrimMesh(f, look), trim);
  Child(engine, "Headlamps", body, Vec3(0.0f)).AddComponent<MeshRenderer>(HeadlampMesh(f, look), lamps);
  if (look.roofSign) BuildRoofSign(engine, body, f, look);
  p.body = &body;
  p.bodyMaterial = paint.get();
  p.lampMaterial = lamps.get();

  BuildWheels(engine, p, f, look, tuning);
  BuildDoor(engine, p, f, look, paint, glass);
  BuildPlates(engine, p, f);
  BuildPlaces(engine, p, f);
  BuildCameraPoints(engine, p, f);
  BuildHeadlights(engine, p, f);

  auto& obstacle = p.root->AddComponent<NavMeshObstacle>();
  obstacle.shape = NavMeshObstacle::Shape::Box;
  obstacle.center = tuning.body.boxCenterM;
  // The margin is split between two sides: a body 1.8 wide gives an obstacle 2.0 wide, 0.1 more on
  // each side. The height is unchanged.
  obstacle.size = tuning.body.sizeM + Vec3(0.2f, 0.0f, 0.2f);  // a hand's breadth to spare
  p.obstacle = &obstacle;
  return p;
}

// Switches the point lights and the glow of the lamp mesh together. Each build creates its own
// lamp material, so other taxis keep their state. Null entries are skipped, so a partly filled
// TaxiParts is accepted.
void SetHeadlights(TaxiParts& taxi, bool on) {
  for (Light* light : taxi.headlights)
    if (light) light->SetEnabled(on);
  if (taxi.lampMaterial) taxi.lampMaterial->SetColor("_EmissionColor", on ? kLampGlow : Vec4(0.0f));
}

}  // namespace ks
