#include "engine/audio/audio.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/mixer_audio_device.h"
#include "engine/audio/null_audio_device.h"
#include "engine/scene/engine.h"

namespace ks {

Audio::Audio(Engine& engine, std::unique_ptr<AudioDevice> device) : engine_(engine), device_(std::move(device)) {
  // Stays null unless the device is the recording one.
  recorder_ = dynamic_cast<NullAudioDevice*>(device_.get());
}

Audio::~Audio() = default;

void Audio::SetListener(AudioListener* listener) { listener_ = listener; }

void Audio::Play(const PlayRequest& request) {
  device_->Play(request);
  if (request.clip) clipStarted.Invoke(*request.clip);
}

void Audio::EndFrame() { device_->Update(engine_.time().time); }

Audio& InstallAudio(Engine& engine, bool headless) {
  std::unique_ptr<AudioDevice> device;
  if (!headless) {
    device = MixerAudioDevice::Open(engine.log());
    if (!device) engine.log().Warning("audio: no audio device opened; the game runs silent");
  }
  if (!device) device = std::make_unique<NullAudioDevice>();
  return engine.Install(std::make_unique<Audio>(engine, std::move(device)));
}

}  // namespace ks
