/*
 * Enabling claims the audio service's listener slot; disabling clears it only while this listener
 * still holds it, so a newer one stays.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio.h"
#include "engine/scene/engine.h"

namespace ks {

void AudioListener::OnEnable() {
  if (Audio* audio = engine().Get<Audio>()) audio->SetListener(this);
}

void AudioListener::OnDisable() {
  Audio* audio = engine().Get<Audio>();
  if (audio && audio->listener() == this) audio->SetListener(nullptr);
}

}  // namespace ks
