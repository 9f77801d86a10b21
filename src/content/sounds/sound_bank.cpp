#include "content/sounds/sound_bank.h"

#include <array>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/sounds/effects.h"
#include "content/sounds/music.h"
#include "content/sounds/voice_lines.h"

namespace ks {
namespace {

struct Field {
  std::string_view name;
  LazyClip SoundBank::*member;
};

#define KS_FIELD(f) \
  Field { #f, &SoundBank::f }
constexpr std::array kFields = {
    KS_FIELD(buttonClickClip),
    KS_FIELD(coinPopClip),
    KS_FIELD(coinPickClip),
    KS_FIELD(purchaseClip),
    KS_FIELD(levelCompleteClip),
    KS_FIELD(coinsCounting),
    KS_FIELD(bipClip),
    KS_FIELD(beepClip),
    KS_FIELD(changePieceClip),
    KS_FIELD(cameraShutterClip),
    KS_FIELD(upgradeClip),
    KS_FIELD(Horn),
    KS_FIELD(musicLoop),
    KS_FIELD(three),
    KS_FIELD(two),
    KS_FIELD(one),
    KS_FIELD(go),
    KS_FIELD(MaleThanku),
    KS_FIELD(FemaleThanku),
    KS_FIELD(MaleScream),
    KS_FIELD(FemaleScream),
    KS_FIELD(CallTaxiMan),
    KS_FIELD(CallTaxiFemale),
    KS_FIELD(SlowDownMale),
    KS_FIELD(SlowDownFemale),
    KS_FIELD(CrazyMale),
    KS_FIELD(CrazyFemale),
};
#undef KS_FIELD

// Has static storage, so the span that Names() hands out stays valid for the whole run.
constexpr auto kNames = [] {
  std::array<std::string_view, kFields.size()> names{};
  for (size_t i = 0; i < kFields.size(); ++i) names[i] = kFields[i].name;
  return names;
}();

LazyClip SoundBank::*MemberNamed(std::string_view name) {
  for (const Field& field : kFields) {
    if (field.name == name) return field.member;
  }
  return nullptr;
}

// Shared by every voice line's maker: who speaks, and whether speaking has given up.
struct Voices {
  std::shared_ptr<SpeechSynth> speech;
  Log* log;
  // Guards `failed`; `speech` and `log` are set before any callback exists and stay unchanged
  // after that.
  std::mutex mutex;
  bool failed = false;

  ClipPtr Make(const sounds::VoiceLine& line) {
    std::shared_ptr<SpeechSynth> synth;
    {
      std::lock_guard lock(mutex);
      if (!failed) synth = speech;
    }
    // Speaking happens outside the lock, so a slow line doesn't hold up another here. Two lines
    // can therefore fail at once; the test of `failed` below lets just the first one log.
    if (synth) {
      std::string error;
      if (ClipPtr clip = synth->Speak(line.text, line.voice, line.style, std::string(line.name), *log, &error)) {
        return clip;
      }
      std::lock_guard lock(mutex);
      if (!failed) log->Warning("audio: voices fall back to tones (" + error + ")");
      failed = true;
    }
    return sounds::MakeToneLine(line);
  }
};

}  // namespace

ClipPtr SoundBank::Find(std::string_view name) const {
  const auto member = MemberNamed(name);
  return member ? (this->*member).get() : nullptr;
}

void SoundBank::MakeAll() const {
  for (const Field& field : kFields) (this->*field.member).get();
}

std::span<const std::string_view> SoundBank::Names() { return kNames; }

SoundBank BuildSoundBank(std::shared_ptr<SpeechSynth> speech, Log& log) {
  SoundBank bank;
  bank.buttonClickClip = sounds::MakeButtonClick("buttonClickClip");
  bank.coinPopClip = sounds::MakeCoinPop("coinPopClip");
  bank.coinPickClip = sounds::MakeCoinPick("coinPickClip");
  bank.purchaseClip = sounds::MakePurchase("purchaseClip");
  bank.levelCompleteClip = sounds::MakeLevelComplete("levelCompleteClip");
  bank.coinsCounting = sounds::MakeCoinsCounting("coinsCounting");
  bank.bipClip = sounds::MakeBip("bipClip");
  bank.beepClip = sounds::MakeBeep("beepClip");
  bank.changePieceClip = sounds::MakeChangePiece("changePieceClip");
  bank.cameraShutterClip = sounds::MakeCameraShutter("cameraShutterClip");
  bank.upgradeClip = sounds::MakeUpgrade("upgradeClip");
  bank.Horn = sounds::MakeHorn("Horn");
  // The music costs more than all the effects together; a run that never plays it skips it.
  bank.musicLoop = LazyClip("musicLoop", [] { return sounds::MakeMusicLoop("musicLoop"); });

  // Tested before the move below empties `speech`.
  if (!speech) log.Info("audio: voices fall back to tones (no speech synthesis)");
  auto voices = std::make_shared<Voices>();
  voices->speech = std::move(speech);
  voices->log = &log;
  for (const sounds::VoiceLine& line : sounds::VoiceLines()) {
    const auto member = MemberNamed(line.name);
    // A misspelt line name stops the build at once, rather than leaving a silent field to be found
    // in play.
    if (!member) throw std::logic_error("sound bank: no field for voice line " + std::string(line.name));
    // The callback keeps Voices alive through the shared pointer but holds `line` by reference,
    // which works because VoiceLines() returns a view of a static vector.
    bank.*member = LazyClip(std::string(line.name), [voices, &line] { return voices->Make(line); });
  }
  return bank;
}

SoundBank BuildSoundBank(const std::filesystem::path& voiceCacheDir, Log& log) {
  std::shared_ptr<SpeechSynth> speech;
  if (SpeechSynth::available()) speech = std::make_shared<SpeechSynth>(voiceCacheDir);
  return BuildSoundBank(std::move(speech), log);
}

}  // namespace ks
