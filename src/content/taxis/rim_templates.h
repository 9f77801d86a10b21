#pragma once
// The rims a taxi can wear, by rim index: the one list the garage sells from and the drive fits
// from, so a record's rim number means the same rim in both. Each is a low-poly design built in
// code, facing +X (the vehicle's right) with its back on the tyre's outer wall; fitting turns
// the left side's rims to face out. A rim sizes itself to the tyre on the anchor it is fitted to
// (the anchor's mesh), so one list fits every taxi; away from a tyre it takes a mid-size wheel.
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/template.h"

namespace ks {

inline constexpr int kRimCount = 7;
// The wheel a rim takes when there is no tyre to measure.
inline constexpr float kRimReferenceRadius = 0.33f;
inline constexpr float kRimReferenceTyreWidth = 0.21f;

// "Rim Classic", "Rim Dish", "Rim Mesh", "Rim Star", "Rim Turbine", "Rim Wire", "Rim Split".
std::vector<Template> RimTemplates();
std::string_view RimName(int rim);  // an index outside the list gives rim 0's name

// Rim `rim`'s mesh for a wheel of this radius and tyre width, in the anchor's space.
MeshPtr RimDesignMesh(int rim, float wheelRadius, float tyreWidth);

}  // namespace ks
