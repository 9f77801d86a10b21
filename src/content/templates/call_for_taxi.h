#pragma once
// A waiting passenger calls out for a taxi when one comes near: the call plays when the taxi is
// within `hearingDistance`, at most once every `every` seconds, while the passenger still waits.
#include "engine/core/ref.h"
#include "engine/scene/component.h"

namespace ks {

class AudioSource;
class CustomerData;

class CallForTaxi : public Component {
 public:
  float hearingDistance = 30.0f;  // m
  float every = 9.0f;             // s
  Ref<AudioSource> call;
  Ref<CustomerData> waiting;

  void Update() override;

 private:
  double lastCall_ = -1e9;
};

}  // namespace ks
