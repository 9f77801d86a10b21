/*
 * Synthesises the clips from simple tones, then shapes what is heard through volume alone. Awake
 * hangs a child audio source on the vehicle for each engine layer, the squeal and the impacts, and
 * leaves the loops running silently. Update reads rpm and engine state from the controller and
 * slip from the chassis wheels, both on the same object, and turns them into loop volumes.
 * OnCollisionEnter plays the thud as a one-shot outside that mixing.
 */
#include "packages/vehicle/sound/vehicle_sounds.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "packages/vehicle/vehicle_chassis.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks::vehicle {

namespace {

using namespace ks::synth;

constexpr float kLoopSeconds = 0.5f;

// A four-cylinder note fires twice a turn: `rpm` / 30 Hz, rounded so the loop closes cleanly.
ClipPtr EngineNote(float rpm, const std::string& name) {
  // The firing rate snaps to whole cycles per loop: 5800 rpm is 193.3 Hz, or 96.67 cycles in half
  // a second, which rounds to 97 cycles and so 194 Hz.
  const float hz = std::round(rpm / 30.0f * kLoopSeconds) / kLoopSeconds;
  Buffer b = Tone({Wave::Saw, hz}, kLoopSeconds);
  MixInto(b, Tone({Wave::Square, hz * 2.0f, 0, 0.3f}, kLoopSeconds), 0.0f, 0.35f);
  MixInto(b, Tone({Wave::Sine, hz * 0.5f}, kLoopSeconds), 0.0f, 0.5f);
  LowPass(b, 900.0f, 2);
  Saturate(b, 1.5f);
  return std::make_shared<const AudioClip>(ToClip(b, name, 0.8f));
}

ClipPtr Squeal() {
  Buffer b = Tone({Wave::Triangle, 1760.0f, 0, 0.5f, 6.0f, 40.0f}, kLoopSeconds);
  MixInto(b, Tone({Wave::Noise, 0, 0, 0.5f, 0, 0, 7}, kLoopSeconds), 0.0f, 0.25f);
  HighPass(b, 900.0f);
  return std::make_shared<const AudioClip>(ToClip(b, "vehicle squeal", 0.6f));
}

ClipPtr Thud() {
  Buffer b = Tone({Wave::Sine, 110.0f, 40.0f}, 0.4f);
  MixInto(b, Tone({Wave::Noise, 0, 0, 0.5f, 0, 0, 3}, 0.4f), 0.0f, 0.6f);
  LowPass(b, 400.0f, 2);
  Pluck(b, 0.07f);
  return std::make_shared<const AudioClip>(ToClip(b, "vehicle thud", 0.9f));
}

// Gives the source a child object of its own. Nothing is played here: the caller sets the volume
// and starts the loops.
Ref<AudioSource> MakeSource(GameObject& parent, const char* name, ClipPtr clip, bool loop) {
  GameObject& o = parent.engine().CreateObject(name, &parent);
  auto& s = o.AddComponent<AudioSource>();
  s.clip = LazyClip(std::move(clip));
  s.loop = loop;
  return Ref<AudioSource>(&s);
}

}  // namespace

void VehicleSounds::Awake() {
  // The notes are made once and shared by every vehicle.
  static const ClipPtr notes[kEngineLayers] = {EngineNote(900, "vehicle engine low"),
                                               EngineNote(3000, "vehicle engine mid"),
                                               EngineNote(5800, "vehicle engine high")};
  static const ClipPtr squeal = Squeal();
  static const ClipPtr thud = Thud();
  static const char* names[kEngineLayers] = {"EngineLow", "EngineMid", "EngineHigh"};
  for (int i = 0; i < kEngineLayers; ++i) {
    engine_[static_cast<size_t>(i)] = MakeSource(gameObject(), names[i], notes[i], true);
    // Silent before Play, so no layer is heard at full volume until Update has worked out its
    // share.
    engine_[static_cast<size_t>(i)]->SetVolume(0.0f);
    engine_[static_cast<size_t>(i)]->Play();
  }
  squeal_ = MakeSource(gameObject(), "TyreSqueal", squeal, true);
  squeal_->SetVolume(0.0f);
  squeal_->Play();
  // Not started: this source sounds only through PlayOneShot.
  impacts_ = MakeSource(gameObject(), "Impacts", thud, false);
}

void VehicleSounds::Update() {
  const auto* controller = gameObject().GetComponent<VehicleController>();
  const auto* chassis = gameObject().GetComponent<VehicleChassis>();
  if (!controller || !chassis) return;
  // Each layer is loudest at its own rpm and fades out towards its neighbours'.
  const float rpm = controller->rpm();
  const float centres[kEngineLayers] = {900.0f, 3000.0f, 5800.0f};
  for (int i = 0; i < kEngineLayers; ++i) {
    float w = 0.0f;
    if (controller->engineRunning()) {
      const float lo = i > 0 ? centres[i - 1] : 0.0f;
      const float hi = i + 1 < kEngineLayers ? centres[i + 1] : 1e9f;
      if (rpm <= centres[i])
        w = i == 0 ? 1.0f : std::clamp((rpm - lo) / (centres[i] - lo), 0.0f, 1.0f);
      else
        w = i + 1 == kEngineLayers ? 1.0f : std::clamp((hi - rpm) / (hi - centres[i]), 0.0f, 1.0f);
    }
    if (AudioSource* s = engine_[static_cast<size_t>(i)].get()) s->SetVolume(w * engineVolume);
  }
  float slip = 0.0f;
  // The worst wheel on the ground sets the squeal; a wheel in the air is skipped. A slip of 0.5
  // already gives full volume.
  for (int i = 0; i < VehicleChassis::kWheelCount; ++i)
    if (chassis->wheel(i).grounded()) slip = std::max(slip, chassis->wheel(i).slip());
  // speedKmh counts sideways motion too, so a car sliding broadside still squeals with hardly any
  // forward speed.
  const bool moving = std::fabs(controller->forwardSpeed()) > 2.0f || controller->speedKmh() > 7.0f;
  if (AudioSource* s = squeal_.get()) s->SetVolume(moving ? std::clamp(slip * 2.0f, 0.0f, 1.0f) * squealVolume : 0.0f);
}

void VehicleSounds::OnCollisionEnter(const Collision& c) {
  if (c.relativeSpeed < thudSpeed) return;
  // An impact at 7.5 m/s plays at half of thudVolume; from 15 m/s up it plays at all of it.
  if (AudioSource* s = impacts_.get())
    s->PlayOneShot(s->clip, std::clamp(c.relativeSpeed / 15.0f, 0.1f, 1.0f) * thudVolume);
}

}  // namespace ks::vehicle
