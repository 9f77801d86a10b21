/*
 * Keeps one registered sound component across scenes and passes volume and clip requests on to its
 * two audio sources. Awake registers the first instance, Start gives the music source the saved
 * volume, and requests for a source that is not set are ignored.
 */
#include "game/progress/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "game/progress/keys.h"

namespace ks {

void SoundManager::Awake() {
  if (instance.get() == nullptr) {
    instance = this;
  } else if (instance.get() != this) {
    // The first one stays in charge. Hidden at once, so the newcomer's sources never sound.
    engine().Destroy(gameObject());
    gameObject().SetActive(false);
  }
  engine().DontDestroyOnLoad(gameObject());
}

void SoundManager::Start() {
  // Without a preferences service the music volume becomes 0. The effects source is not touched
  // here.
  const float volume = engine().Get<Preferences>() ? engine().Get<Preferences>()->GetFloat(keys::sound) : 0.0f;
  if (bgAudioSource) bgAudioSource->SetVolume(volume);
}

void SoundManager::OnDestroy() {
  // A newcomer's removal must leave the first instance registered.
  if (instance.get() == this) instance = nullptr;
}

void SoundManager::PlayOneShotClip(const LazyClip& clip) {
  if (soundsAudioSource) soundsAudioSource->PlayOneShot(clip, 1.0f);
}

void SoundManager::StopOneShotClip() {
  if (soundsAudioSource) soundsAudioSource->Stop();
}

void SoundManager::SetSoundFx(float volume) {
  if (soundsAudioSource) soundsAudioSource->SetVolume(volume);
}

void SoundManager::SetMusicFx(float volume) {
  if (bgAudioSource) bgAudioSource->SetVolume(volume);
}

void SoundManager::setBgVolume(float val) { SetMusicFx(val); }

}  // namespace ks
