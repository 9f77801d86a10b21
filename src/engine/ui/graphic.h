#pragma once
// Something a canvas draws: an image or a text. The UI service calls Prepare on every visible
// graphic before making any geometry (text lays out and fills its glyph atlas there), then
// Populate in draw order. A graphic with raycastTarget takes pointer hits for its object.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace ks {

struct UiPaint {
  UiRect screenRect;   // window pixels, y down
  float scale = 1.0f;  // window pixels per canvas unit
  Vec4 color{1.0f};    // this graphic's colour with tints and group alpha applied
};

class Graphic : public Component {
 public:
  Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;

  virtual void Prepare(const UiPaint&) {}
  virtual void Populate(UiMeshBuilder& mesh, const UiPaint& paint) = 0;

  // A multiplier a selectable sets for its looks (hover, pressed, disabled ...).
  void SetTint(Vec4 tint) { tint_ = tint; }
  Vec4 tint() const { return tint_; }

 private:
  Vec4 tint_{1.0f};
};

}  // namespace ks
