#pragma once
// The desktop device: SDL2_mixer channels at 44.1 kHz stereo. Each play takes a channel from a
// shared pool (grown when all are busy), and a voice remembers its channels, so its volume and
// pan reach every sound it plays. Only one may be open at a time, as SDL2_mixer is process-wide;
// opening and closing it again later is fine.
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace ks {

class MixerAudioDevice final : public AudioDevice {
 public:
  // Falls back to SDL's silent "dummy" driver (one log line) when no sound device opens, so the
  // game runs the same without a sound card; nullptr only when even that fails. Throws
  // std::logic_error when a mixer device is open already.
  static std::unique_ptr<AudioDevice> Open(Log& log);
  ~MixerAudioDevice() override;

  int OpenVoice() override;
  void CloseVoice(int voice) override;
  void Play(const PlayRequest& request) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetPan(int voice, float pan) override;
  bool IsPlaying(int voice) const override;
  void SetMasterVolume(float volume) override;
  float masterVolume() const override;
  // Frees converted clips nobody else holds any more and that no channel plays.
  void Update(double gameTime) override;

 private:
  struct State;
  explicit MixerAudioDevice(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace ks
