/*
 * Compares each plate's text colour with the material's every frame and writes only on a
 * difference; opaque black is the fallback.
 */
#include "content/taxis/taxi_plates.h"

#include "engine/render/world_text.h"

namespace ks {

void TaxiPlates::Update() {
  if (!plateMaterial) return;
  const Vec4 face = plateMaterial->GetColor("_FaceColor", Vec4(0, 0, 0, 1));
  for (const Ref<WorldText>& plate : plates)
    if (plate && plate->color != face) plate->color = face;
}

}  // namespace ks
