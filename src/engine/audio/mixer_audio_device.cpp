#include "engine/audio/mixer_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace ks {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;  // ~23 ms of latency: a horn answers within a frame or two
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

std::atomic<bool> gOpen{false};

// Undoes the subsystem start when the mixer fails to open, so a failed call leaves nothing behind
// and can be repeated with another driver.
bool OpenMixer(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

int ToMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

struct MixerAudioDevice::State {
  struct Chunk {
    ClipPtr clip;               // held so the key's address stays this clip's
    std::vector<uint8_t> data;  // the clip in the device's format; the Mix_Chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  struct Voice {
    float volume = 1.0f;
    float pan = 0.0f;
    int mainChannel = -1;
  };
  // Indexed by SDL's channel number. An entry outlives its sound: it keeps the last owner until
  // the channel is reused or the voice is stopped, so ownership alone does not mean that something
  // is playing.
  struct Channel {
    int voice = 0;  // who played on it last
    float gain = 1.0f;
    bool main = false;
  };

  Log* log = nullptr;
  int frequency = kFrequency;
  Uint16 format = AUDIO_S16SYS;
  int outChannels = 2;
  float master = 1.0f;
  int nextVoice = 1;
  bool warnedFull = false;
  bool warnedConvert = false;
  std::unordered_map<const AudioClip*, Chunk> chunks;
  std::map<int, Voice> voices;
  std::vector<Channel> channels;

  Mix_Chunk* ChunkFor(const ClipPtr& clip) {
    if (auto it = chunks.find(clip.get()); it != chunks.end()) return it->second.chunk;
    Chunk entry{clip, {}, nullptr};
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                                                 format, static_cast<Uint8>(outChannels), frequency);
    bool ok = stream != nullptr &&
              SDL_AudioStreamPut(stream, clip->samples.data(), static_cast<int>(clip->samples.size() * 2)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
      entry.data.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
      ok = !entry.data.empty() && SDL_AudioStreamGet(stream, entry.data.data(), static_cast<int>(entry.data.size())) ==
                                      static_cast<int>(entry.data.size());
    }
    if (stream) SDL_FreeAudioStream(stream);
    if (ok) entry.chunk = Mix_QuickLoad_RAW(entry.data.data(), static_cast<Uint32>(entry.data.size()));
    if (!entry.chunk) {
      if (!warnedConvert) log->Warning("audio: cannot convert clip " + clip->name + ": " + SDL_GetError());
      warnedConvert = true;
      return nullptr;
    }
    return chunks.emplace(clip.get(), std::move(entry)).first->second.chunk;
  }

  // Takes the first idle channel, else doubles the pool: with 32 busy it grows to 64 and returns
  // 32, the first new index. Returns -1 at 256 channels or when SDL adds none.
  int FreeChannel() {
    const int count = static_cast<int>(channels.size());
    for (int c = 0; c < count; ++c) {
      if (!Mix_Playing(c)) return c;
    }
    if (count >= kMaxChannels) return -1;
    const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    if (grown <= count) return -1;
    // Keeps the owner records as long as SDL's channel list, since both are indexed alike.
    channels.resize(static_cast<size_t>(grown));
    return count;
  }

  bool Owns(int voice, int channel) const { return channels[static_cast<size_t>(channel)].voice == voice; }

  // Master volume is left out because SDL_mixer applies it itself; multiplying it in here would
  // count it twice.
  void ApplyVolume(int channel, const Voice& voice) {
    Mix_Volume(channel, ToMixVolume(voice.volume * channels[static_cast<size_t>(channel)].gain));
  }

  void ApplyPan(int channel, const Voice& voice) {
    if (outChannels < 2) return;
    // A balance rather than constant power: a sound straight ahead keeps its full level.
    const float left = std::min(1.0f, 1.0f - voice.pan);
    // Pan 0.5 gives left 0.5 and right 1, sent as 128 and 255; pan 0 gives 255 on both sides.
    const float right = std::min(1.0f, 1.0f + voice.pan);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(left * 255.0f)),
                   static_cast<Uint8>(std::lround(right * 255.0f)));
  }

  template <typename F>
  void ForChannels(int voice, F&& f) {
    for (int c = 0; c < static_cast<int>(channels.size()); ++c) {
      if (Owns(voice, c)) f(c);
    }
  }

  bool PlaysChunk(const Mix_Chunk* chunk) const {
    for (int c = 0; c < static_cast<int>(channels.size()); ++c) {
      if (Mix_Playing(c) && Mix_GetChunk(c) == chunk) return true;
    }
    return false;
  }
};

std::unique_ptr<AudioDevice> MixerAudioDevice::Open(Log& log) {
  // Exchange tests and claims the flag in one step, so two callers cannot both pass. The claim is
  // given back if opening fails, and otherwise by the destructor.
  if (gOpen.exchange(true)) throw std::logic_error("MixerAudioDevice::Open: a mixer device is open already");
  std::string error;
  if (!OpenMixer(error)) {
    log.Warning("audio: no sound device (" + error + "), playing silently on SDL's dummy driver");
    // Override priority makes the hint win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = OpenMixer(error);
    // Back to the environment's choice, so a later open tries the real device again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
      log.Error("audio: even SDL's dummy audio driver failed: " + error);
      gOpen = false;
      return nullptr;
    }
  }
  auto state = std::make_unique<State>();
  state->log = &log;
  // Clips are converted to the format the device reports, which may differ from the one requested.
  Mix_QuerySpec(&state->frequency, &state->format, &state->outChannels);
  state->channels.resize(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)));
  Mix_MasterVolume(MIX_MAX_VOLUME);
  return std::unique_ptr<AudioDevice>(new MixerAudioDevice(std::move(state)));
}

MixerAudioDevice::MixerAudioDevice(std::unique_ptr<State> state) : state_(std::move(state)) {}

MixerAudioDevice::~MixerAudioDevice() {
  // Channels halt first because they read the chunks' memory; the chunks are then freed while the
  // mixer is still open, and the open flag clears last, once a new device could start.
  Mix_HaltChannel(-1);
  for (auto& [key, entry] : state_->chunks) Mix_FreeChunk(entry.chunk);
  state_->chunks.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  gOpen = false;
}

int MixerAudioDevice::OpenVoice() {
  const int voice = state_->nextVoice++;
  state_->voices[voice] = State::Voice{};
  return voice;
}

void MixerAudioDevice::CloseVoice(int voice) {
  Stop(voice);
  state_->voices.erase(voice);
}

void MixerAudioDevice::Play(const PlayRequest& request) {
  auto it = state_->voices.find(request.voice);
  if (it == state_->voices.end() || !request.clip || request.clip->samples.empty()) return;
  State::Voice& voice = it->second;
  Mix_Chunk* chunk = state_->ChunkFor(request.clip);
  if (!chunk) return;

  int channel = -1;
  // The remembered channel may have been handed on after the main sound ended, to another voice or
  // to a one-shot of this one. Both checks are needed, or the halt would cut off that other sound.
  if (!request.oneShot && voice.mainChannel >= 0 && state_->Owns(request.voice, voice.mainChannel) &&
      state_->channels[static_cast<size_t>(voice.mainChannel)].main) {
    channel = voice.mainChannel;
    Mix_HaltChannel(channel);
  } else {
    channel = state_->FreeChannel();
  }
  if (channel < 0) {
    if (!state_->warnedFull) state_->log->Warning("audio: every channel is busy, sounds are dropped");
    state_->warnedFull = true;
    return;
  }
  state_->channels[static_cast<size_t>(channel)] = {request.voice, std::clamp(request.volume, 0.0f, 1.0f),
                                                    !request.oneShot};
  if (!request.oneShot) voice.mainChannel = channel;
  // Set before the start, so the first mixed samples already have the right level and side, not
  // those of the channel's previous sound.
  state_->ApplyVolume(channel, voice);
  state_->ApplyPan(channel, voice);
  Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0);
}

void MixerAudioDevice::Stop(int voice) {
  state_->ForChannels(voice, [&](int c) {
    Mix_HaltChannel(c);
    // Voice 0 is no voice's number, so a cleared channel belongs to nobody and later volume or pan
    // changes pass it by.
    state_->channels[static_cast<size_t>(c)] = {};
  });
  if (auto it = state_->voices.find(voice); it != state_->voices.end()) it->second.mainChannel = -1;
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
  auto it = state_->voices.find(voice);
  if (it == state_->voices.end()) return;
  // Stored as well as applied, so sounds started later on this voice use it too.
  it->second.volume = std::clamp(volume, 0.0f, 1.0f);
  state_->ForChannels(voice, [&](int c) { state_->ApplyVolume(c, it->second); });
}

void MixerAudioDevice::SetPan(int voice, float pan) {
  auto it = state_->voices.find(voice);
  if (it == state_->voices.end()) return;
  it->second.pan = std::clamp(pan, -1.0f, 1.0f);
  state_->ForChannels(voice, [&](int c) { state_->ApplyPan(c, it->second); });
}

bool MixerAudioDevice::IsPlaying(int voice) const {
  for (int c = 0; c < static_cast<int>(state_->channels.size()); ++c) {
    // Both tests matter: a finished sound leaves its owner on the channel.
    if (state_->Owns(voice, c) && Mix_Playing(c)) return true;
  }
  return false;
}

void MixerAudioDevice::SetMasterVolume(float volume) {
  state_->master = std::clamp(volume, 0.0f, 1.0f);
  Mix_MasterVolume(ToMixVolume(state_->master));
}

float MixerAudioDevice::masterVolume() const { return state_->master; }

void MixerAudioDevice::Update(double) {
  std::erase_if(state_->chunks, [&](const auto& item) {
    const State::Chunk& entry = item.second;
    // The cache holds one reference itself, so a count of 1 means nobody else has the clip. A
    // chunk still playing must stay even then, as its channel reads the data that erasing would
    // release.
    if (entry.clip.use_count() > 1 || state_->PlaysChunk(entry.chunk)) return false;
    Mix_FreeChunk(entry.chunk);
    return true;
  });
}

}  // namespace ks
