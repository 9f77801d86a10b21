#include "content/taxis/rim_templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"

namespace ks {

namespace {

struct Wheel {
  float r;  // tyre radius
  float h;  // half the tyre's width: the rim's back sits on x = h
};

// Lathes are turned about +Y; this lays them on +X, facing out of the wheel.
const Mat4 kOnX = glm::rotate(Mat4(1.0f), glm::radians(-90.0f), Vec3(0, 0, 1));

Mat4 AboutAxle(float degrees) { return glm::rotate(Mat4(1.0f), glm::radians(degrees), Vec3(1, 0, 0)); }

// The face of the rim: a profile of (radius, height above the tyre wall) turned round the axle.
void Face(MeshBuilder& b, const Wheel& w, std::vector<Vec2> profile, int segments, Vec4 color) {
  for (Vec2& p : profile) p = {p.x * w.r, w.h + p.y};
  MeshBuilder lathe;
  lathe.AddLathe(profile, segments, color);
  b.AddMesh(*lathe.Build(), kOnX);
}

// The lip round the edge that every design keeps, so the tyre always reads as fitted.
// `outer` is a share of the radius.
void Lip(MeshBuilder& b, const Wheel& w, float outer, Vec4 color) {
  Face(b, w, {{outer - 0.08f, 0.0f}, {outer, 0.0f}, {outer, 0.012f}, {outer - 0.08f, 0.016f}}, 18, color);
}

void HubCap(MeshBuilder& b, const Wheel& w, float radius, float height, int segments, Vec4 color) {
  MeshBuilder cap;
  cap.AddCylinder({0.0f, w.h, 0.0f}, radius * w.r, height, segments, color);
  b.AddMesh(*cap.Build(), kOnX);
}

// A bar from `inner` to `outer` (shares of the radius) at `angle` round the axle, `width` wide
// and standing `depth` off the tyre wall; `twist` turns it about its own length (blades).
void Spoke(MeshBuilder& b, const Wheel& w, float angle, float inner, float outer, float width, float depth, Vec4 color,
           float twist = 0.0f) {
  MeshBuilder bar;
  bar.AddBox({0.0f, 0.0f, 0.0f}, {depth, (outer - inner) * w.r, width * w.r}, color);
  const Mat4 place = AboutAxle(angle) *
                     glm::translate(Mat4(1.0f), {w.h + depth * 0.5f, (inner + outer) * 0.5f * w.r, 0.0f}) *
                     glm::rotate(Mat4(1.0f), glm::radians(twist), Vec3(0, 1, 0));
  b.AddMesh(*bar.Build(), place);
}

const Vec4 kSilver = Rgb(200, 202, 206);
const Vec4 kWhite = Rgb(236, 236, 238);
const Vec4 kGold = Rgb(212, 172, 72);
const Vec4 kGunmetal = Rgb(74, 78, 86);
const Vec4 kBlack = Rgb(34, 34, 38);
const Vec4 kChrome = Rgb(226, 228, 234);
const Vec4 kBronze = Rgb(150, 104, 60);

// The taxi's own six-spoke rim: a shallow disc and three bars across the hub.
void Classic(MeshBuilder& b, const Wheel& w) {
  Face(b, w, {{0, -0.015f}, {0.66f, -0.015f}, {0.66f, 0.004f}, {0.25f, 0.018f}, {0, 0.026f}}, 12, kSilver);
  HubCap(b, w, 0.13f, 0.02f, 8, kSilver * 0.7f + Vec4(0, 0, 0, 0.3f));
  for (int i = 0; i < 6; ++i)
    Spoke(b, w, 60.0f * i, 0.1f, 0.64f, 0.17f, 0.016f, kSilver * 0.55f + Vec4(0, 0, 0, 0.45f));
}

// A closed dish with a ring of vents.
void Dish(MeshBuilder& b, const Wheel& w) {
  Face(b, w, {{0, -0.01f}, {0.72f, -0.01f}, {0.72f, 0.006f}, {0.5f, 0.02f}, {0.2f, 0.03f}, {0, 0.032f}}, 20, kWhite);
  for (int i = 0; i < 8; ++i) Spoke(b, w, 45.0f * i, 0.5f, 0.62f, 0.1f, 0.024f, kBlack);
  HubCap(b, w, 0.1f, 0.036f, 10, kSilver);
}

// A lattice of thin bars under a lip.
void Lattice(MeshBuilder& b, const Wheel& w) {
  Face(b, w, {{0, -0.012f}, {0.7f, -0.012f}, {0.7f, 0.0f}, {0, 0.0f}}, 16, kGold * 0.45f + Vec4(0, 0, 0, 0.55f));
  for (int i = -3; i <= 3; ++i) {
    const float off = 0.18f * static_cast<float>(i) * w.r;
    for (const float angle : {45.0f, -45.0f}) {
      MeshBuilder bar;
      const float half = std::sqrt(std::max(0.0f, 0.68f * 0.68f * w.r * w.r - off * off));
      bar.AddBox({0.0f, 0.0f, 0.0f}, {0.012f, half * 2.0f, 0.03f * w.r}, kGold);
      b.AddMesh(*bar.Build(), AboutAxle(angle) * glm::translate(Mat4(1.0f), {w.h + 0.008f, 0.0f, off}));
    }
  }
  Lip(b, w, 0.72f, kGold);
  HubCap(b, w, 0.14f, 0.024f, 8, kGold);
}

// Five broad spokes tapering to the lip.
void Star(MeshBuilder& b, const Wheel& w) {
  Face(b, w, {{0, -0.014f}, {0.7f, -0.014f}, {0.7f, 0.0f}, {0, 0.0f}}, 15, kBlack);
  for (int i = 0; i < 5; ++i) {
    Spoke(b, w, 72.0f * i, 0.12f, 0.42f, 0.26f, 0.026f, kGunmetal);
    Spoke(b, w, 72.0f * i, 0.4f, 0.68f, 0.14f, 0.02f, kGunmetal);
  }
  Lip(b, w, 0.72f, kGunmetal);
  HubCap(b, w, 0.15f, 0.03f, 5, kGunmetal * 0.8f + Vec4(0, 0, 0, 0.2f));
}

// Twelve blades set at an angle, like a fan.
void Turbine(MeshBuilder& b, const Wheel& w) {
  Face(b, w, {{0, -0.012f}, {0.7f, -0.012f}, {0.7f, 0.0f}, {0, 0.0f}}, 24, kBlack);
  for (int i = 0; i < 12; ++i) Spoke(b, w, 30.0f * i, 0.16f, 0.66f, 0.12f, 0.014f, kChrome, 35.0f);
  Lip(b, w, 0.72f, kChrome);
  HubCap(b, w, 0.16f, 0.03f, 12, kChrome);
}

// The classic wire wheel: many thin spokes, a bright lip and a domed cap.
void Wire(MeshBuilder& b, const Wheel& w) {
  Face(b, w, {{0, -0.016f}, {0.7f, -0.016f}, {0.7f, -0.008f}, {0, -0.008f}}, 18, kBlack);
  for (int i = 0; i < 16; ++i)
    Spoke(b, w, 22.5f * i, 0.12f, 0.68f, 0.025f, 0.008f, kChrome, i % 2 == 0 ? 20.0f : -20.0f);
  Lip(b, w, 0.72f, kChrome);
  Face(b, w, {{0, 0.0f}, {0.18f, 0.0f}, {0.15f, 0.02f}, {0.08f, 0.034f}, {0, 0.038f}}, 10, kChrome);
}

// Five pairs of thin spokes.
void Split(MeshBuilder& b, const Wheel& w) {
  Face(b, w, {{0, -0.014f}, {0.7f, -0.014f}, {0.7f, 0.0f}, {0, 0.0f}}, 15, kBronze * 0.5f + Vec4(0, 0, 0, 0.5f));
  for (int i = 0; i < 5; ++i)
    for (const float side : {-8.0f, 8.0f}) Spoke(b, w, 72.0f * i + side, 0.14f, 0.68f, 0.07f, 0.02f, kBronze);
  Lip(b, w, 0.72f, kBronze);
  HubCap(b, w, 0.15f, 0.026f, 10, kBronze);
}

using Design = void (*)(MeshBuilder&, const Wheel&);

struct RimDesign {
  std::string_view name;
  Design build;
  float glossiness;
};

constexpr std::array<RimDesign, kRimCount> kDesigns = {{
    {"Rim Classic", Classic, 0.6f},
    {"Rim Dish", Dish, 0.5f},
    {"Rim Mesh", Lattice, 0.7f},
    {"Rim Star", Star, 0.45f},
    {"Rim Turbine", Turbine, 0.75f},
    {"Rim Wire", Wire, 0.85f},
    {"Rim Split", Split, 0.6f},
}};

// The tyre the rim is fitted in: the mesh on the anchor it hangs from.
Wheel MeasureTyre(const GameObject& rim) {
  const GameObject* anchor = rim.parent();
  const MeshRenderer* tyre = anchor ? anchor->GetComponent<MeshRenderer>() : nullptr;
  if (!tyre || !tyre->mesh || tyre->mesh->vertexCount() == 0)
    return {kRimReferenceRadius, kRimReferenceTyreWidth * 0.5f};
  const Vec3 e = tyre->mesh->bounds().extents;
  return {std::max(e.y, e.z), e.x};
}

}  // namespace

std::string_view RimName(int rim) { return kDesigns[rim >= 0 && rim < kRimCount ? static_cast<size_t>(rim) : 0].name; }

MeshPtr RimDesignMesh(int rim, float wheelRadius, float tyreWidth) {
  const RimDesign& design = kDesigns[rim >= 0 && rim < kRimCount ? static_cast<size_t>(rim) : 0];
  MeshBuilder b;
  design.build(b, {wheelRadius, tyreWidth * 0.5f});
  return b.Build();
}

std::vector<Template> RimTemplates() {
  std::vector<Template> out;
  for (int i = 0; i < kRimCount; ++i) {
    out.push_back(Template{std::string(kDesigns[static_cast<size_t>(i)].name), [i](GameObject& root) {
                             const Wheel w = MeasureTyre(root);
                             auto metal = Material::Create();
                             metal->SetFloat("_Glossiness", kDesigns[static_cast<size_t>(i)].glossiness);
                             // Inside the tyre, whose shadow covers the rim's.
                             root.AddComponent<MeshRenderer>(RimDesignMesh(i, w.r, w.h * 2.0f), metal).castShadows =
                                 false;
                           }});
  }
  return out;
}

}  // namespace ks
