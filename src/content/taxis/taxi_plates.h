#pragma once
// Keeps the number plates' lettering in the plate material's "_FaceColor", so repainting the
// plate (the garage's colour picker) shows on both plates.
#include <array>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace ks {

class WorldText;

class TaxiPlates : public Component {
 public:
  MaterialPtr plateMaterial;
  std::array<Ref<WorldText>, 2> plates;  // front, back

  void Update() override;
};

}  // namespace ks
