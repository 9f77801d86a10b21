/*
 * Both builders open a construction scope on the engine, create their objects under it and hand
 * back the root by reference. Positions are local to the parent, so a joint's place relative to
 * the root is the sum of the offsets above it. Bone goes the other way, from a root down a path of
 * child names to one transform.
 */
#pragma once
// A tiny articulated figure to pose: a root with Hips > Spine > Head, arms and legs in two parts
// each, and optionally a door hinge. Limbs carry no meshes; the tests read their transforms.
#include <string>

#include "engine/scene/engine.h"

namespace ks::test {

// With no rotation applied, heights above the root come out as hips 1.0, spine 1.25 and head 1.7,
// with the lower legs at 1.0 - 0.05 - 0.45 = 0.5.
inline GameObject& MakeRig(Engine& engine, const std::string& name = "person") {
  Engine::ConstructionScope scope(engine);
  GameObject& root = engine.CreateObject(name);
  GameObject& hips = engine.CreateObject("Hips", &root);
  hips.transform().SetLocalPosition(Vec3(0, 1.0f, 0));
  GameObject& spine = engine.CreateObject("Spine", &hips);
  spine.transform().SetLocalPosition(Vec3(0, 0.25f, 0));
  engine.CreateObject("Head", &spine).transform().SetLocalPosition(Vec3(0, 0.45f, 0));
  for (const char* side : {"Left", "Right"}) {
    // The left side lies at negative x, so LeftUpperArm sits at -0.22 and RightUpperArm at 0.22.
    const float x = side[0] == 'L' ? -1.0f : 1.0f;
    GameObject& upperArm = engine.CreateObject(std::string(side) + "UpperArm", &spine);
    upperArm.transform().SetLocalPosition(Vec3(0.22f * x, 0.4f, 0));
    engine.CreateObject(std::string(side) + "LowerArm", &upperArm).transform().SetLocalPosition(Vec3(0, -0.3f, 0));
    GameObject& upperLeg = engine.CreateObject(std::string(side) + "UpperLeg", &hips);
    upperLeg.transform().SetLocalPosition(Vec3(0.1f * x, -0.05f, 0));
    engine.CreateObject(std::string(side) + "LowerLeg", &upperLeg).transform().SetLocalPosition(Vec3(0, -0.45f, 0));
  }
  return root;
}

inline GameObject& MakeDoor(Engine& engine) {
  Engine::ConstructionScope scope(engine);
  GameObject& door = engine.CreateObject("door");
  engine.CreateObject("Hinge", &door);
  return door;
}

// Splits the path at slashes and looks up one name per step, so "Hips/Spine/Head" takes three Find
// calls. A name must exist under the one before it.
inline Transform& Bone(GameObject& root, const std::string& path) {
  Transform* t = &root.transform();
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    t = t->Find(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (!t || slash == std::string::npos) break;
    start = slash + 1;
  }
  return *t;
}

}  // namespace ks::test
