#pragma once
// The headless device: makes no sound, but records every play so tests can ask what was heard.
//
// It has no clock of its own: time is the latest of Update's game time and the game times of
// requests. A looping sound plays until stopped; any other plays until its length has elapsed.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace ks {

struct PlayedClip {
  std::string clip;    // the clip's name
  std::string source;  // the request's source name
  float volume;        // voice volume × request volume at the start, master not included
  double gameTime;
  bool oneShot;
};

class NullAudioDevice final : public AudioDevice {
 public:
  int OpenVoice() override;
  void CloseVoice(int voice) override;
  void Play(const PlayRequest& request) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetPan(int voice, float pan) override;
  bool IsPlaying(int voice) const override;
  void SetMasterVolume(float volume) override;
  float masterVolume() const override { return master_; }
  void Update(double gameTime) override;

  // Oldest first; the oldest quarter is dropped once it holds kMaxPlayed, so a long run stays small.
  const std::vector<PlayedClip>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  // A voice's volume and pan; 0 for a voice that is not open.
  float volume(int voice) const;
  float pan(int voice) const;
  int openVoices() const { return static_cast<int>(voices_.size()); }

  static constexpr size_t kMaxPlayed = 20000;

 private:
  struct Sound {
    ClipPtr clip;
    bool loop;
    bool oneShot;
    double start;
  };
  struct Voice {
    float volume = 1.0f;
    float pan = 0.0f;
    std::vector<Sound> sounds;  // at most one that is not a one-shot
  };
  bool Audible(const Sound& sound) const;

  std::map<int, Voice> voices_;
  std::vector<PlayedClip> played_;
  int nextVoice_ = 1;
  float master_ = 1.0f;
  double now_ = 0.0;
};

}  // namespace ks
