#pragma once
// Every sound the game plays, made by the game itself: synthesized effects and music, and voice
// lines spoken by espeak-ng (or tone patterns where it is missing). The field names are the
// sound manager's, so the scene assembly wires them one to one.
//
// Effects are made when the bank is built (about 3 ms). The music (about 5 ms) and the voice
// lines are made on first use — LazyClip::get() or Find() — so a run that never plays them never
// pays for them; voice lines are cached on disk by the speech synth, so a later run reads them
// back without speaking. MakeAll() makes everything now, e.g. behind a loading screen.
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/audio/speech.h"
#include "engine/core/log.h"

namespace ks {

struct SoundBank {
  // Effects.
  LazyClip buttonClickClip, coinPopClip, coinPickClip, purchaseClip, levelCompleteClip, coinsCounting, bipClip,
      beepClip, changePieceClip, cameraShutterClip, upgradeClip, Horn;
  // Background music; loops without a seam.
  LazyClip musicLoop;
  // The count-down, in the male voice.
  LazyClip three, two, one, go;
  // Passengers.
  LazyClip MaleThanku, FemaleThanku, MaleScream, FemaleScream, CallTaxiMan, CallTaxiFemale, SlowDownMale,
      SlowDownFemale, CrazyMale, CrazyFemale;

  // The clip of the field named `name`, made now if it was not yet; nullptr for no such field.
  ClipPtr Find(std::string_view name) const;
  void MakeAll() const;

  // Every field's name, in the order above.
  static std::span<const std::string_view> Names();
};

// `speech` speaks the voice lines; nullptr makes them tone patterns (with one log line). When
// speaking fails at a line, that line and all later ones become tones, again with one log line.
// `log` must outlive the bank, since voice lines are made later.
SoundBank BuildSoundBank(std::shared_ptr<SpeechSynth> speech, Log& log);
// With espeak-ng when the build has it, caching lines in `voiceCacheDir` (empty: no cache).
SoundBank BuildSoundBank(const std::filesystem::path& voiceCacheDir, Log& log);

}  // namespace ks
