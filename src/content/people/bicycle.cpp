/*
 * Builds a bicycle and seats a rider on it. Wheels, tubes and saddle all go into one MeshBuilder
 * as vertex-coloured shapes, so the whole bicycle is a single mesh on one object. The rider comes
 * from BuildPersonLeaning as a sibling of the bicycle under the same root, then is moved so that
 * the pelvis meets the saddle once the "sit" pose plays. Positions are in metres from the root,
 * with the ground at y = 0 and the front wheel towards +z.
 */
#include "content/people/bicycle.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

// The hubs are placed at this same height, so the tyres touch y = 0 whatever the radius.
constexpr float kWheelRadius = 0.34f;
constexpr float kAxle = 0.52f;    // m from the crank to each hub, along z
constexpr float kSaddle = 0.93f;  // m, the saddle's top
constexpr float kSaddleZ = -0.2f;

// A square bar from `a` to `b`.
void Bar(MeshBuilder& mb, const MeshPtr& unit, Vec3 a, Vec3 b, float thickness, Vec4 color) {
  const Vec3 d = b - a;
  const float length = glm::length(d);
  // Ends that coincide give no direction, and the division below would be by zero.
  if (length < 1e-4f) return;
  Mat4 m = glm::translate(Mat4(1.0f), 0.5f * (a + b));
  // The unit box is stretched along z, and this turns z onto the bar. A nearly upright bar takes
  // kForward as its up hint, since kUp would be almost parallel to it and leave the roll
  // undefined.
  m *= glm::mat4_cast(LookRotation(d / length, std::fabs(d.y / length) > 0.95f ? kForward : kUp));
  m = glm::scale(m, Vec3(thickness, thickness, length));
  mb.AddMesh(*unit, m, color);
}

void Wheel(MeshBuilder& mb, Vec3 hub) {
  // A tyre and a rim turned about the x axis, a hub, and a few spokes.
  const MeshPtr ring = MeshBuilder()
                           .AddLathe({{kWheelRadius - 0.04f, -0.02f},
                                      {kWheelRadius, -0.02f},
                                      {kWheelRadius, 0.02f},
                                      {kWheelRadius - 0.04f, 0.02f},
                                      {kWheelRadius - 0.04f, -0.02f}},
                                     16, Vec4(0.12f, 0.12f, 0.13f, 1.0f))
                           .AddCylinder(Vec3(0, -0.04f, 0), 0.03f, 0.08f, 8, Vec4(0.7f, 0.7f, 0.72f, 1.0f))
                           .Build();
  Mat4 m = glm::translate(Mat4(1.0f), hub);
  m = glm::rotate(m, glm::radians(90.0f), kForward);
  mb.AddMesh(*ring, m);
  const MeshPtr unit = MeshBuilder().AddBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f)).Build();
  // Each bar runs right through the hub, so four at 0, 45, 90 and 135 degrees look like eight
  // spokes.
  for (int i = 0; i < 4; ++i) {
    const float a = glm::radians(45.0f * static_cast<float>(i));
    const Vec3 r = Vec3(0.0f, std::cos(a), std::sin(a)) * (kWheelRadius - 0.04f);
    Bar(mb, unit, hub - r, hub + r, 0.01f, Vec4(0.75f, 0.75f, 0.78f, 1.0f));
  }
}

}  // namespace

GameObject& BuildCyclist(Engine& e, const PersonLook& rider, Vec4 frameColor, GameObject* parent) {
  Engine::ConstructionScope scope(e);
  GameObject& root = e.CreateObject("Cyclist", parent);
  GameObject& bike = e.CreateObject("Bicycle", &root);
  MeshBuilder mb;
  const MeshPtr unit = MeshBuilder().AddBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f)).Build();
  const Vec3 rear(0, kWheelRadius, -kAxle), front(0, kWheelRadius, kAxle);
  const Vec3 crank(0, 0.32f, 0), seat(0, kSaddle - 0.06f, kSaddleZ + 0.02f), head(0, 0.82f, 0.4f);
  Wheel(mb, rear);
  Wheel(mb, front);
  Bar(mb, unit, crank, seat, 0.04f, frameColor);
  Bar(mb, unit, seat, head, 0.04f, frameColor);
  Bar(mb, unit, crank, head, 0.045f, frameColor);
  Bar(mb, unit, crank, rear, 0.03f, frameColor);
  Bar(mb, unit, seat, rear, 0.03f, frameColor);
  Bar(mb, unit, head, front, 0.035f, Vec4(0.7f, 0.7f, 0.72f, 1.0f));                          // fork
  Bar(mb, unit, head, head + Vec3(0, 0.18f, -0.02f), 0.035f, Vec4(0.7f, 0.7f, 0.72f, 1.0f));  // stem
  Bar(mb, unit, head + Vec3(-0.25f, 0.18f, 0), head + Vec3(0.25f, 0.18f, 0), 0.03f, Vec4(0.2f, 0.2f, 0.2f, 1.0f));
  mb.AddBox({0, kSaddle - 0.025f, kSaddleZ}, {0.14f, 0.05f, 0.24f}, Vec4(0.15f, 0.12f, 0.1f, 1.0f));
  mb.AddBox({0, 0.32f, 0}, {0.2f, 0.05f, 0.05f}, Vec4(0.3f, 0.3f, 0.32f, 1.0f));  // pedals
  bike.AddComponent<MeshRenderer>(mb.Build(), Material::Create());

  // Seated: "sit" lowers the hips 0.45 m and puts the thighs level; the pelvis rests on the saddle.
  const float s = rider.height / 1.78f;
  GameObject& person = BuildPersonLeaning(e, rider, &root, 28.0f, 65.0f);
  // "sit" leaves the hips at 0.92 * s - 0.45 above the person's origin, so this puts them 0.12 * s
  // above the saddle. At s = 1 the origin is at 0.58 and the hips at 1.05. The 0.92 and the 1.78
  // above repeat kHipHeight and kReference in person_builder.cpp and must change with them.
  person.transform().SetLocalPosition({0.0f, kSaddle + 0.12f * s - (0.92f * s - 0.45f), kSaddleZ});
  person.GetComponent<Animator>()->Play("sit");
  return root;
}

}  // namespace ks
