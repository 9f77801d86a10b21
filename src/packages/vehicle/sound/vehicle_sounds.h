#pragma once
// The vehicle's sounds, made in code: an engine note that follows the rpm, tyre squeal while the
// tyres slide, and a thud on impacts. The audio sources have no pitch control, so the engine
// is three looped notes (idle, middle and top of the rev range) cross-faded by rpm.
#include <array>

#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {
class AudioSource;
}

namespace ks::vehicle {

class VehicleSounds : public Component {
 public:
  static constexpr int kEngineLayers = 3;
  float engineVolume = 0.6f;
  float squealVolume = 0.5f;
  float thudVolume = 0.9f;
  float thudSpeed = 1.5f;  // m/s: gentler contacts make no sound

  AudioSource* engineLayer(int i) const { return engine_[static_cast<size_t>(i)].get(); }
  AudioSource* squeal() const { return squeal_.get(); }
  AudioSource* impacts() const { return impacts_.get(); }

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  std::array<Ref<AudioSource>, kEngineLayers> engine_;
  Ref<AudioSource> squeal_, impacts_;
};

}  // namespace ks::vehicle
