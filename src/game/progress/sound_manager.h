#pragma once
// The one audio service of the game: a music source, an effects source and the named clips that
// every screen and the drive play by name. Made in the first scene, it survives scene changes;
// a later copy removes itself.
#include "engine/audio/audio_clip.h"
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"

namespace ks {

class AudioSource;

class SoundManager : public Component {
 public:
  static inline RunStatic<SoundManager*> instance{nullptr};

  Ref<AudioSource> bgAudioSource;
  Ref<AudioSource> soundsAudioSource;

  LazyClip buttonClickClip, coinPopClip, coinPickClip, purchaseClip, levelCompleteClip, coinsCounting, bipClip,
      beepClip, changePieceClip, cameraShutterClip, upgradeClip;
  LazyClip three, two, one, go;
  LazyClip MaleThanku, FemaleThanku, MaleScream, FemaleScream, CallTaxiMan, CallTaxiFemale, SlowDownMale,
      SlowDownFemale, CrazyMale, CrazyFemale;
  LazyClip Horn;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Plays `clip` once on the effects source at full volume scale, over whatever it plays.
  void PlayOneShotClip(const LazyClip& clip);
  void PlayUISound(const LazyClip& clip) { PlayOneShotClip(clip); }
  void StopOneShotClip();
  void SetSoundFx(float volume);
  void SetMusicFx(float volume);
  void setBgVolume(float val);
};

}  // namespace ks
