#include "engine/audio/speech.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/audio/wav_file.h"

#if KERBSIDE_HAVE_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

namespace ks {
namespace {

// Bump when the processing of a render changes, so old cache files are not reused.
constexpr int kRenderVersion = 1;

const char* EspeakVoiceName(SpeechVoice voice) {
  // Variants of the American English voice: a mid male and a mid female register.
  return voice == SpeechVoice::Male ? "en-us+m3" : "en-us+f3";
}

// Passing an earlier result as `hash` continues it, as if the two texts were one. Bytes are read
// as unsigned so that non-ASCII text does not sign-extend into the upper bits.
uint64_t Fnv1a(std::string_view text, uint64_t hash = 1469598103934665603ull) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// espeak-ng pads each line with silence; a passenger's "Taxi!" should start when it is played.
void TrimAndLevel(std::vector<int16_t>& samples, int sampleRate) {
  // The peak is an int because the magnitude of -32768 does not fit in 16 bits. An all-zero render
  // returns early, which also keeps the gain below from dividing by zero.
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  if (peak == 0) return;
  // Loud means at least 2% of the peak: a peak of 10000 gives 200. The floor of 1 stops zeros from
  // counting as loud when the peak is below 50.
  const int threshold = std::max(peak / 50, 1);
  auto loud = [&](int16_t s) { return std::abs(static_cast<int>(s)) >= threshold; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  // base() turns the reverse iterator into the position just past the last loud sample. Both
  // searches succeed, since the peak itself passes the threshold.
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
  const ptrdiff_t lead = sampleRate / 100;  // 10 ms before the first sound
  const ptrdiff_t tail = sampleRate / 25;   // 40 ms after the last, so it fades on its own
  // The margins are cut to the buffer's bounds, as a line may have less silence around it than
  // they ask for.
  const ptrdiff_t begin = std::max<ptrdiff_t>(0, (first - samples.begin()) - lead);
  const ptrdiff_t end = std::min<ptrdiff_t>(static_cast<ptrdiff_t>(samples.size()), (last - samples.begin()) + tail);
  samples = std::vector<int16_t>(samples.begin() + begin, samples.begin() + end);

  // Every line at the same loudness, whatever the voice settings did to it.
  const float gain = std::min(29000.0f / static_cast<float>(peak), 4.0f);
  // A peak of 20000 gets a gain of 1.45 and reaches 29000; a peak of 2000 stops at the cap of 4
  // and reaches 8000, so faint renders are not blown up without limit.
  for (int16_t& s : samples) {
    s = static_cast<int16_t>(std::clamp(std::lround(s * gain), -32767l, 32767l));
  }
}

#if KERBSIDE_HAVE_ESPEAK
// Guards the two globals below as well as espeak-ng's own state.
std::mutex gEspeakMutex;
int gEspeakRate = 0;  // 0: not started yet, < 0: failed to start, else its sample rate
// Set only while Render is inside espeak_Synth; it points into that caller's clip.
std::vector<int16_t>* gSink = nullptr;

// espeak-ng hands over a line in several blocks, so each is appended. The end of synthesis is
// signalled with a null `wav`, which adds nothing.
int Collect(short* wav, int count, espeak_EVENT*) {
  if (wav && count > 0 && gSink) gSink->insert(gSink->end(), wav, wav + count);
  return 0;  // go on
}

bool Render(std::string_view text, SpeechVoice voice, const SpeechStyle& style, AudioClip& clip, std::string& error) {
  std::lock_guard lock(gEspeakMutex);
  if (gEspeakRate == 0) {
    gEspeakRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (gEspeakRate <= 0)
      gEspeakRate = -1;
    else
      espeak_SetSynthCallback(Collect);
  }
  if (gEspeakRate < 0) {
    error = "espeak-ng cannot start (no voice data?)";
    return false;
  }
  if (espeak_SetVoiceByName(EspeakVoiceName(voice)) != EE_OK) {
    error = std::string("espeak-ng has no voice ") + EspeakVoiceName(voice);
    return false;
  }
  espeak_SetParameter(espeakRATE, std::clamp(style.rate, espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
  espeak_SetParameter(espeakPITCH, std::clamp(style.pitch, 0, 100), 0);
  espeak_SetParameter(espeakRANGE, std::clamp(style.range, 0, 100), 0);
  espeak_SetParameter(espeakVOLUME, std::clamp(style.volume, 0, 200), 0);

  const std::string line(text);
  clip.samples.clear();
  gSink = &clip.samples;
  const espeak_ERROR result =
      espeak_Synth(line.c_str(), line.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
  gSink = nullptr;
  if (result != EE_OK || clip.samples.empty()) {
    error = "espeak-ng produced no sound";
    return false;
  }
  clip.sampleRate = gEspeakRate;
  clip.channels = 1;
  return true;
}

std::string EngineVersion() { return espeak_Info(nullptr); }
#else
bool Render(std::string_view, SpeechVoice, const SpeechStyle&, AudioClip&, std::string& error) {
  error = "this build has no espeak-ng";
  return false;
}
std::string EngineVersion() { return "none"; }
#endif

}  // namespace

SpeechSynth::SpeechSynth(std::filesystem::path cacheDir) : cacheDir_(std::move(cacheDir)) {}

bool SpeechSynth::available() { return KERBSIDE_HAVE_ESPEAK != 0; }

std::filesystem::path SpeechSynth::CachePath(std::string_view text, SpeechVoice voice, const SpeechStyle& style) const {
  if (cacheDir_.empty()) return {};
  char settings[160];
  std::snprintf(settings, sizeof settings, "v%d|%s|%s|%d|%d|%d|%d|", kRenderVersion, EngineVersion().c_str(),
                EspeakVoiceName(voice), style.rate, style.pitch, style.range, style.volume);
  const uint64_t hash = Fnv1a(text, Fnv1a(settings));
  char file[64];
  std::snprintf(file, sizeof file, "%s-%016llx.wav", voice == SpeechVoice::Male ? "male" : "female",
                static_cast<unsigned long long>(hash));
  return cacheDir_ / file;
}

ClipPtr SpeechSynth::Speak(std::string_view text, SpeechVoice voice, const SpeechStyle& style, std::string name,
                           Log& log, std::string* error) {
  const std::filesystem::path cached = CachePath(text, voice, style);
  std::error_code ec;
  if (!cached.empty() && std::filesystem::exists(cached, ec)) {
    std::string why;
    if (auto clip = ReadWavFile(cached, &why); clip && !clip->samples.empty()) {
      clip->name = std::move(name);
      return std::make_shared<const AudioClip>(std::move(*clip));
    }
    log.Info("speech: cache file " + cached.filename().string() + " is damaged (" + (why.empty() ? "empty" : why) +
             "), speaking it again");
  }

  AudioClip clip;
  std::string why;
  if (!Render(text, voice, style, clip, why)) {
    if (error) *error = why;
    return nullptr;
  }
  ++renders_;
  TrimAndLevel(clip.samples, clip.sampleRate);
  clip.name = std::move(name);

  if (!cached.empty()) {
    std::filesystem::create_directories(cacheDir_, ec);
    if (!WriteWavFile(cached, clip, &why) && !warnedCache_.exchange(true)) {
      log.Warning("speech: cannot cache spoken lines: " + why);
    }
  }
  return std::make_shared<const AudioClip>(std::move(clip));
}

}  // namespace ks
