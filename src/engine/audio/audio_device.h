#pragma once
// Where sound goes: the mixer on a desktop, the null device in headless runs and tests. The
// engine's audio service opens one voice per audio source and drives it through this interface.
//
// Loudness of one sound = master volume × its voice's volume × the volume of its play request.
// The voice volume follows the source (and its distance), so a change applies to what is
// already playing; the request volume is fixed when the sound starts (a one-shot's scale).
#include <string>

#include "engine/audio/audio_clip.h"

namespace ks {

struct PlayRequest {
  int voice = 0;
  ClipPtr clip;
  float volume = 1.0f;  // 0..1, clamped
  bool loop = false;
  // false: replaces the voice's current sound (music, a looped engine). true: overlaps whatever
  // the voice already plays, so two one-shots started in the same frame both sound.
  bool oneShot = false;
  std::string sourceName;  // who asked, for the null device's record and for logs
  double gameTime = 0.0;   // when, in game seconds
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // Voices are numbered from 1 and never reused, so a stale number reaches nothing.
  virtual int OpenVoice() = 0;
  virtual void CloseVoice(int voice) = 0;  // stops it first

  virtual void Play(const PlayRequest& request) = 0;    // an empty clip or unknown voice: nothing
  virtual void Stop(int voice) = 0;                     // its sound and all its one-shots
  virtual void SetVolume(int voice, float volume) = 0;  // 0..1, clamped; applies to what plays
  virtual void SetPan(int voice, float pan) = 0;        // -1 left .. 1 right, clamped
  virtual bool IsPlaying(int voice) const = 0;          // its sound or any of its one-shots

  virtual void SetMasterVolume(float volume) = 0;  // 0..1, clamped
  virtual float masterVolume() const = 0;

  // Once a frame, with the game time (the null device's only clock).
  virtual void Update(double /*gameTime*/) {}
};

}  // namespace ks
