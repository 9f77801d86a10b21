#pragma once
// Draws a sprite (or a plain colour) in its rectangle: stretched, sliced, or filled part way
// horizontally, vertically or radially (a countdown ring, a boarding indicator).
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace ks {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Fill origins: Horizontal Left = 0, Right = 1; Vertical Bottom = 0, Top = 1;
  // Radial360 Bottom = 0, Right = 1, Top = 2, Left = 3.
  enum FillOrigin {
    kLeft = 0,
    kRight = 1,
    kBottom = 0,
    kTop = 1,
    kRadialBottom = 0,
    kRadialRight = 1,
    kRadialTop = 2,
    kRadialLeft = 3
  };

  Sprite sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Sliced borders are sprite pixels per canvas unit times this.
  float pixelsPerUnitMultiplier = 1.0f;

  void Populate(UiMeshBuilder& mesh, const UiPaint& paint) override;
  // A swap of the sprite a selectable asks for; cleared with an empty sprite.
  void SetOverrideSprite(const Sprite& s) { override_ = s; }
  const Sprite& activeSprite() const { return override_ ? override_ : sprite; }

 private:
  void PopulateSliced(UiMeshBuilder& mesh, const UiPaint& paint, const Sprite& s);
  void PopulateFilled(UiMeshBuilder& mesh, const UiPaint& paint, const Sprite& s);
  Sprite override_;
};

}  // namespace ks
