#pragma once
// Base of every component the renderer draws or reads (cameras, mesh renderers, lights, lines,
// effects, environment). While enabled and shown it is on the renderer's lists; without a
// renderer (headless runs) it simply holds its settings. A subclass that overrides OnEnable or
// OnDisable calls these as well.
#include "engine/scene/component.h"

namespace ks {

class Renderer;

class RenderComponent : public Component {
 public:
  ~RenderComponent() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer;
  Renderer* renderer_ = nullptr;
  int slot_ = -1;
};

}  // namespace ks
