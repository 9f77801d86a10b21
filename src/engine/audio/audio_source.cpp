#include "engine/audio/audio_source.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/audio_listener.h"
#include "engine/scene/engine.h"

namespace ks {

Audio* AudioSource::audio() const { return engine().Get<Audio>(); }

void AudioSource::Awake() {
  if (Audio* a = audio()) voice_ = a->device().OpenVoice();
  // Sends any volume set before the voice existed, which was only stored until now.
  PushVolume();
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (Audio* a = audio(); a && voice_) a->device().CloseVoice(voice_);
  voice_ = 0;
}

void AudioSource::LateUpdate() {
  if (spatialBlend > 0.0f) PushVolume();
}

// At spatialBlend 0.5, minDistance 1 and distance 4, gain is 0.25 and the result 1 - 0.5 + 0.5 ×
// 0.25 = 0.625.
float AudioSource::Attenuation() const {
  if (spatialBlend <= 0.0f) return 1.0f;
  Audio* a = audio();
  AudioListener* listener = a ? a->listener() : nullptr;
  if (!listener) return 1.0f;
  const float d = glm::distance(transform().position(), listener->transform().position());
  float gain = 1.0f;
  if (d > maxDistance) {
    gain = 0.0f;
  } else if (d > minDistance) {
    gain = minDistance / d;
  }
  return 1.0f - spatialBlend + spatialBlend * gain;
}

void AudioSource::PushVolume() {
  Audio* a = audio();
  if (!a || !voice_) return;
  a->device().SetVolume(voice_, muted_ ? 0.0f : volume_ * Attenuation());
  float pan = 0.0f;
  if (spatialBlend > 0.0f) {
    if (AudioListener* listener = a->listener()) {
      const Vec3 toSource = transform().position() - listener->transform().position();
      const float length = glm::length(toSource);
      if (length > 1e-4f) pan = spatialBlend * glm::dot(toSource / length, listener->transform().right());
    }
  }
  a->device().SetPan(voice_, pan);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  PushVolume();
}

void AudioSource::SetMuted(bool muted) {
  muted_ = muted;
  PushVolume();
}

void AudioSource::Play() {
  Audio* a = audio();
  if (!a || !voice_ || !clip) return;
  a->Play({voice_, clip.get(), 1.0f, loop, false, gameObject().name, engine().time().time});
}

void AudioSource::Stop() {
  if (Audio* a = audio(); a && voice_) a->device().Stop(voice_);
}

void AudioSource::PlayOneShot(const LazyClip& c, float volumeScale) {
  Audio* a = audio();
  if (!a || !voice_ || !c) return;
  a->Play({voice_, c.get(), volumeScale, false, true, gameObject().name, engine().time().time});
}

bool AudioSource::isPlaying() const {
  Audio* a = audio();
  return a && voice_ && a->device().IsPlaying(voice_);
}

}  // namespace ks
