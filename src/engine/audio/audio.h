#pragma once
// The engine's audio service: one device (the mixer on a desktop, the recording null device in
// headless runs), the master volume, and the listener that 3D sources are heard from.
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/scene/service.h"

namespace ks {

class Engine;
class AudioListener;
class NullAudioDevice;

class Audio : public Service {
 public:
  Audio(Engine& engine, std::unique_ptr<AudioDevice> device);
  ~Audio() override;

  AudioDevice& device() { return *device_; }
  // Starts a sound on the device and tells clipStarted (subtitles listen for voice lines).
  void Play(const PlayRequest& request);
  Event<const AudioClip&> clipStarted;
  // The null device's record of what played; nullptr when a real device plays.
  NullAudioDevice* recorder() const { return recorder_; }

  // The master volume (0..1) every sound is scaled by.
  float masterVolume() const { return device_->masterVolume(); }
  void SetMasterVolume(float volume) { device_->SetMasterVolume(volume); }

  // The listener 3D sources are heard from: the most recently enabled one.
  AudioListener* listener() const { return listener_.get(); }
  void SetListener(AudioListener* listener);

  void EndFrame() override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioDevice> device_;
  NullAudioDevice* recorder_ = nullptr;
  Ref<AudioListener> listener_;
};

// The audio service a run uses: the null device when headless, else the mixer (or the null
// device after all, with a log line, when not even SDL's dummy driver opens).
Audio& InstallAudio(Engine& engine, bool headless);

}  // namespace ks
