/*
 * Gives a car object a child that draws a low-poly body in a randomly picked colour. The mesh and
 * material are built on first use and shared by all cars, so the colour goes on each car's own
 * renderer.
 */
#include "content/city_scene/traffic_car_looks.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {

// White paint (tinted per car), dark glass and tyres; +Z is the front.
const MeshPtr& CarBody() {
  static const MeshPtr mesh = [] {
    MeshBuilder b;
    const Vec4 paint(1.0f), glass = Rgb(40, 50, 66), tyre = Rgb(25, 25, 28), lamp = Rgb(250, 240, 200);
    // Boxes are given by centre and full size: the hull spans heights 0.29 to 0.95 m, and the
    // glass starts at 0.94 m, so no gap shows between them.
    b.AddBox({0.0f, 0.62f, 0.0f}, {1.78f, 0.66f, 4.1f}, paint);
    b.AddBox({0.0f, 1.2f, -0.25f}, {1.58f, 0.52f, 2.1f}, glass);
    b.AddBox({0.0f, 1.47f, -0.25f}, {1.5f, 0.04f, 1.9f}, paint);  // the roof over the glass
    // The hull's front face is at 4.1 / 2 = 2.05 m, so the lamps stand 2 cm proud of it.
    for (float x : {-0.62f, 0.62f}) b.AddBox({x, 0.7f, 2.05f}, {0.36f, 0.16f, 0.04f}, lamp);
    MeshBuilder wheel;
    // Starting half its 0.24 m width below the origin centres the wheel, so it stays centred when
    // turned onto its side.
    wheel.AddCylinder({0, -0.12f, 0}, 0.34f, 0.24f, 10, tyre);
    const Mat4 onSide = glm::rotate(Mat4(1.0f), glm::radians(90.0f), kForward);
    const MeshPtr w = wheel.Build();
    // The height equals the tyre radius, so the wheels touch y = 0.
    for (float x : {-0.84f, 0.84f})
      for (float z : {-1.3f, 1.3f}) b.AddMesh(*w, glm::translate(Mat4(1.0f), {x, 0.34f, z}) * onSide);
    return b.Build();
  }();
  return mesh;
}

const MaterialPtr& CarPaint() {
  static const MaterialPtr material = [] {
    auto m = Material::Create(Vec4(1.0f));
    m->SetFloat("_Glossiness", 0.6f);
    return m;
  }();
  return material;
}

constexpr std::array<std::array<int, 3>, 8> kColours = {{{200, 40, 40},
                                                         {30, 80, 180},
                                                         {235, 235, 235},
                                                         {40, 40, 44},
                                                         {60, 140, 90},
                                                         {240, 190, 30},
                                                         {150, 150, 158},
                                                         {120, 60, 140}}};

}  // namespace

void DressTrafficCar(GameObject& car) {
  GameObject& body = car.engine().CreateObject("Body", &car);
  MeshRenderer& r = body.AddComponent<MeshRenderer>(CarBody(), CarPaint());
  // The index must stay within 0 … 7, which relies on Range leaving out its upper end.
  const auto& c = kColours[static_cast<size_t>(car.engine().random().Range(0, static_cast<int>(kColours.size())))];
  r.tint = Rgb(c[0], c[1], c[2]);
}

}  // namespace ks
