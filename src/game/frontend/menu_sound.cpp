#include "game/frontend/menu_sound.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "game/progress/keys.h"
#include "game/progress/sound_manager.h"

namespace ks {

void ApplyMenuVolume(Engine& engine) {
  Preferences* prefs = engine.Get<Preferences>();
  if (!prefs) return;
  if (!prefs->HasKey(keys::Sound)) prefs->SetFloat(keys::Sound, 1.0f);
  if (Audio* audio = engine.Get<Audio>()) audio->SetMasterVolume(prefs->GetFloat(keys::sound));
}

void ApplyChannelSwitches(Engine& engine) {
  const Preferences* prefs = engine.Get<Preferences>();
  SoundManager* sounds = SoundManager::instance;
  if (!prefs || !sounds) return;
  if (sounds->soundsAudioSource) sounds->soundsAudioSource->SetMuted(prefs->GetInt(keys::SoundVal, 1) == 0);
  if (sounds->bgAudioSource) sounds->bgAudioSource->SetMuted(prefs->GetInt(keys::MusicVal, 1) == 0);
}

}  // namespace ks
