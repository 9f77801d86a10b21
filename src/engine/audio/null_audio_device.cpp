#include "engine/audio/null_audio_device.h"

#include <algorithm>

namespace ks {

int NullAudioDevice::OpenVoice() {
  int voice = nextVoice_++;
  voices_[voice] = Voice{};
  return voice;
}

void NullAudioDevice::CloseVoice(int voice) { voices_.erase(voice); }

void NullAudioDevice::Play(const PlayRequest& request) {
  auto it = voices_.find(request.voice);
  if (it == voices_.end() || !request.clip) return;
  Update(request.gameTime);
  Voice& voice = it->second;
  float volume = std::clamp(request.volume, 0.0f, 1.0f);
  std::erase_if(voice.sounds, [&](const Sound& s) { return !request.oneShot && !s.oneShot; });
  voice.sounds.push_back({request.clip, request.loop, request.oneShot, request.gameTime});

  if (played_.size() >= kMaxPlayed) {
    played_.erase(played_.begin(), played_.begin() + kMaxPlayed / 4);
  }
  played_.push_back({request.clip->name, request.sourceName, voice.volume * volume, request.gameTime, request.oneShot});
}

void NullAudioDevice::Stop(int voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.sounds.clear();
}

void NullAudioDevice::SetVolume(int voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudioDevice::SetPan(int voice, float pan) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pan = std::clamp(pan, -1.0f, 1.0f);
}

bool NullAudioDevice::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return false;
  const auto& sounds = it->second.sounds;
  return std::any_of(sounds.begin(), sounds.end(), [&](const Sound& s) { return Audible(s); });
}

void NullAudioDevice::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

void NullAudioDevice::Update(double gameTime) {
  // Time cannot run backwards, even when a request carries an older game time.
  now_ = std::max(now_, gameTime);
  for (auto& [id, voice] : voices_) {
    std::erase_if(voice.sounds, [&](const Sound& s) { return !Audible(s); });
  }
}

float NullAudioDevice::volume(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.volume;
}

float NullAudioDevice::pan(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.0f : it->second.pan;
}

bool NullAudioDevice::Audible(const Sound& sound) const {
  // A sound of length 2.5 started at 10.0 is audible up to, but not at, 12.5.
  return sound.loop || now_ < sound.start + static_cast<double>(sound.clip->length());
}

}  // namespace ks
