#pragma once
// A sound held in memory as 16-bit samples, and the handles code passes around to play it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace ks {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;
  int channels = 1;  // 1 mono, 2 stereo (interleaved)
  std::vector<int16_t> samples;

  // Seconds of sound.
  float length() const {
    if (sampleRate <= 0 || channels <= 0) return 0.0f;
    return static_cast<float>(samples.size() / channels) / static_cast<float>(sampleRate);
  }
};

// Clips are shared and never change once made, so a device may cache work per clip pointer.
using ClipPtr = std::shared_ptr<const AudioClip>;

// A clip that is either made already or made on first use. Spoken lines cost milliseconds each
// to synthesize, so a run that never plays one never pays for it, while code that holds the
// field still just asks for a clip. Copies share the clip: it is made once for all of them.
class LazyClip {
 public:
  using Maker = std::function<ClipPtr()>;

  LazyClip() = default;
  LazyClip(ClipPtr clip) : state_(std::make_shared<State>()) {  // NOLINT: a made clip converts
    state_->name = clip ? clip->name : std::string();
    state_->clip = std::move(clip);
  }
  LazyClip(std::string name, Maker make) : state_(std::make_shared<State>()) {
    state_->name = std::move(name);
    state_->make = std::move(make);
  }

  // The clip, made now if it was not yet; empty for a default-constructed LazyClip.
  ClipPtr get() const {
    if (!state_) return nullptr;
    std::lock_guard lock(state_->mutex);
    if (state_->make) {
      state_->clip = state_->make();
      state_->make = nullptr;
    }
    return state_->clip;
  }
  // Known before the clip is made.
  const std::string& name() const {
    static const std::string kNone;
    return state_ ? state_->name : kNone;
  }
  bool made() const {
    if (!state_) return false;
    std::lock_guard lock(state_->mutex);
    return !state_->make;
  }
  explicit operator bool() const { return state_ != nullptr; }

 private:
  struct State {
    std::mutex mutex;
    std::string name;
    Maker make;
    ClipPtr clip;
  };
  std::shared_ptr<State> state_;
};

}  // namespace ks
