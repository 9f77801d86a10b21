#pragma once
// A sound on an object: music, an effects channel, a waiting passenger's call, the taxi's engine.
// With spatialBlend above 0 it fades with distance from the listener (full volume within
// minDistance, then minDistance / distance, silent beyond maxDistance) and pans to its side.
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace ks {

class Audio;

class AudioSource : public Component {
 public:
  LazyClip clip;
  bool loop = false;
  bool playOnAwake = false;   // plays each time it is enabled
  float spatialBlend = 0.0f;  // 0: heard the same everywhere; 1: fully 3D
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

  // Plays `clip`, replacing what this source's main sound was.
  void Play();
  void Stop();
  // Plays `c` once on top of whatever this source plays; `volumeScale` multiplies the volume.
  void PlayOneShot(const LazyClip& c, float volumeScale = 1.0f);
  bool isPlaying() const;

  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1; applies to what is playing
  // Silences the source beneath its volume (a switch reading Off), which is kept for unmuting.
  void SetMuted(bool muted);
  bool muted() const { return muted_; }

 private:
  Audio* audio() const;
  float Attenuation() const;
  void PushVolume();

  int voice_ = 0;
  float volume_ = 1.0f;
  bool muted_ = false;
};

}  // namespace ks
