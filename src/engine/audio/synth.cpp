#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace ks::synth {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A table instead of std::sin: the music alone is over a million oscillator samples, and the
// game makes its sounds at start-up, where every millisecond counts.
constexpr int kSineSize = 4096;
// The extra entry at the end lets Sine read i + 1 for the last interval without wrapping. The
// table is built on first use.
const std::array<float, kSineSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / kSineSize);
    return t;
  }();
  return table;
}

// Interpolates linearly between table entries. The phase must stay below 1: at exactly 1, i would
// be 4096 and i + 1 would lie past the table.
float Sine(float phase) {  // phase in 0..1
  const auto& table = SineTable();
  float x = phase * kSineSize;
  int i = static_cast<int>(x);
  float f = x - static_cast<float>(i);
  return table[i] + (table[i + 1] - table[i]) * f;
}

// Smooths the jump of a saw or square over one sample either side of it (PolyBLEP).
float Blep(float t, float dt) {
  // `t` is the phase since the jump and `dt` the phase step. The correction climbs from 0 to 1
  // just before the jump, then goes from -1 back to 0 just after it. A step of 0 matches neither
  // branch, so nothing is divided by zero.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// The state must not be 0, because xorshift would then stay at 0 forever.
struct Noise {
  uint32_t state;
  float Next() {  // xorshift32
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Zero and negative times give 0 samples, since a negative count would turn into a huge size_t.
size_t SamplesFor(float seconds, int sampleRate) {
  return seconds <= 0.0f ? 0 : static_cast<size_t>(std::lround(seconds * static_cast<float>(sampleRate)));
}

void CheckRates(const Buffer& a, const Buffer& b) {
  if (a.sampleRate != b.sampleRate) throw std::invalid_argument("synth: mixing buffers of different rates");
}

template <Wave kWave>
void Render(const Osc& osc, std::vector<float>& out, int sampleRate) {
  const size_t n = out.size();
  const float rate = static_cast<float>(sampleRate);
  constexpr float kMaxStep = 0.5f;  // half a period per sample: the Nyquist frequency
  // Per-sample ratio of the glide, so the pitch needs no pow() per sample.
  const double ratio = osc.toHz > 0.0f && osc.hz > 0.0f ? static_cast<double>(osc.toHz) / osc.hz : 1.0;
  // Multiplying by the n-th root of the ratio n times covers the whole glide. From 880 to 440 Hz
  // over 22050 samples the ratio is 0.5 and each step multiplies by about 0.99997. This needs n
  // above 0, which Tone ensures.
  const float glide = static_cast<float>(std::pow(ratio, 1.0 / static_cast<double>(n)));
  // Vibrato is a few cents: 2^x is 1 + x·ln2 to well under a cent there, and exp2 per sample
  // would cost more than the rest of the oscillator.
  const bool vibrato = osc.vibratoHz > 0.0f && osc.vibratoCents != 0.0f;
  // A depth of 50 cents becomes about 0.029, so the pitch swings by some 2.9% either way.
  const float vibratoDepth = osc.vibratoCents / 1200.0f * std::numbers::ln2_v<float>;
  const float vibratoStep = osc.vibratoHz / rate;
  // Keeps both edges inside the period; at 0 or 1 the square would be a constant level.
  const float duty = std::clamp(osc.duty, 0.01f, 0.99f);
  Noise noise{osc.seed == 0 ? 1u : osc.seed};
  float dt = osc.hz / rate;
  float phase = 0.0f;
  float vibratoPhase = 0.0f;

  for (size_t i = 0; i < n; ++i) {
    float step = dt;
    if (vibrato) {
      step *= 1.0f + vibratoDepth * Sine(vibratoPhase);
      vibratoPhase += vibratoStep;
      if (vibratoPhase >= 1.0f) vibratoPhase -= 1.0f;
    }
    // With a step of at most half a period, one subtraction is enough to bring the phase back
    // below 1, as Sine requires. Only the step is limited, so `dt` keeps gliding underneath.
    step = std::clamp(step, 0.0f, kMaxStep);
    float v;
    if constexpr (kWave == Wave::Sine) {
      v = Sine(phase);
    } else if constexpr (kWave == Wave::Saw) {
      // A saw drops by 2 at the wrap, so the correction is subtracted: the values on both sides of
      // the jump are drawn towards 0.
      v = 2.0f * phase - 1.0f - Blep(phase, step);
    } else if constexpr (kWave == Wave::Square) {
      // `fall` is the phase counted from the falling edge. With a duty of 0.25, phase 0.30 gives
      // 1.05, which wraps to 0.05. The rising edge at phase 0 adds its correction and the falling
      // edge subtracts one.
      float fall = phase + 1.0f - duty;
      if (fall >= 1.0f) fall -= 1.0f;
      v = (phase < duty ? 1.0f : -1.0f) + Blep(phase, step) - Blep(fall, step);
    } else if constexpr (kWave == Wave::Triangle) {
      // Runs from -1 at phase 0 to 1 at phase 0.5 and back. It has no jump, so it needs no
      // correction.
      v = 1.0f - 4.0f * std::fabs(phase - 0.5f);
    } else {
      v = noise.Next();
    }
    out[i] = v;
    phase += step;
    if (phase >= 1.0f) phase -= 1.0f;
    dt *= glide;
  }
}

}  // namespace

Buffer Tone(const Osc& osc, float seconds, int sampleRate) {
  Buffer out{sampleRate, std::vector<float>(SamplesFor(seconds, sampleRate))};
  if (out.samples.empty()) return out;
  switch (osc.wave) {
    case Wave::Sine:
      Render<Wave::Sine>(osc, out.samples, sampleRate);
      break;
    case Wave::Square:
      Render<Wave::Square>(osc, out.samples, sampleRate);
      break;
    case Wave::Saw:
      Render<Wave::Saw>(osc, out.samples, sampleRate);
      break;
    case Wave::Triangle:
      Render<Wave::Triangle>(osc, out.samples, sampleRate);
      break;
    case Wave::Noise:
      Render<Wave::Noise>(osc, out.samples, sampleRate);
      break;
  }
  return out;
}

Buffer Silence(float seconds, int sampleRate) {
  return Buffer{sampleRate, std::vector<float>(SamplesFor(seconds, sampleRate))};
}

void Shape(Buffer& buffer, const Adsr& adsr) {
  const size_t n = buffer.samples.size();
  const float rate = static_cast<float>(buffer.sampleRate);
  const float attack = std::max(adsr.attack * rate, 1.0f);
  const float decay = std::max(adsr.decay * rate, 1.0f);
  const float sustain = std::clamp(adsr.sustain, 0.0f, 1.0f);
  const size_t release = std::min(n, static_cast<size_t>(std::max(adsr.release * rate, 1.0f)));
  const size_t releaseStart = n - release;
  auto level = [&](size_t i) {
    float t = static_cast<float>(i);
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) return 1.0f + (sustain - 1.0f) * t / decay;
    return sustain;
  };
  const float releaseFrom = level(releaseStart);
  for (size_t i = 0; i < n; ++i) {
    float g = i < releaseStart ? level(i) : releaseFrom * static_cast<float>(n - i) / static_cast<float>(release);
    buffer.samples[i] *= g;
  }
}

void Pluck(Buffer& buffer, float tau, float attack) {
  const float rate = static_cast<float>(buffer.sampleRate);
  const size_t attackSamples = static_cast<size_t>(std::max(attack * rate, 1.0f));
  // The envelope shrinks to 1/e, about 37%, every tau seconds: a tau of 0.1 at 22050 Hz takes 2205
  // samples. It stays at 1 during the attack, so the fall starts from full level.
  const float fall = std::exp(-1.0f / std::max(tau * rate, 1.0f));
  float env = 1.0f;
  for (size_t i = 0; i < buffer.samples.size(); ++i) {
    if (i < attackSamples) {
      buffer.samples[i] *= static_cast<float>(i) / static_cast<float>(attackSamples);
    } else {
      buffer.samples[i] *= env;
      env *= fall;
    }
  }
}

void Gain(Buffer& buffer, float gain) {
  for (float& s : buffer.samples) s *= gain;
}

void LowPass(Buffer& buffer, float cutoffHz, int poles) {
  // The share of the distance to the input that the output covers per sample. A cutoff of 1000 Hz
  // at 22050 Hz gives about 0.25.
  const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(buffer.sampleRate));
  // Two poles per pass: each pole is a chain of dependent multiply-adds, and two chains in one
  // loop overlap in the pipeline where two loops would run one after the other.
  for (; poles >= 2; poles -= 2) {
    // The second pole reads the first one's updated value, so the result matches two single
    // passes.
    float y1 = 0.0f, y2 = 0.0f;
    for (float& s : buffer.samples) {
      y1 += a * (s - y1);
      y2 += a * (y1 - y2);
      s = y2;
    }
  }
  if (poles == 1) {
    float y = 0.0f;
    for (float& s : buffer.samples) {
      y += a * (s - y);
      s = y;
    }
  }
}

void HighPass(Buffer& buffer, float cutoffHz) {
  const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(buffer.sampleRate));
  float low = 0.0f;
  for (float& s : buffer.samples) {
    // Follows the slow part of the signal and takes it away, so a constant offset fades to 0.
    low += a * (s - low);
    s -= low;
  }
}

void Saturate(Buffer& buffer, float drive) {
  if (drive <= 0.0f) return;
  // Scales so that an input of 1 still comes out as 1. With a drive of 1, 0.5 rises to about 0.61.
  // A drive of 0 would divide by zero, hence the early return.
  const float norm = 1.0f / std::tanh(drive);
  for (float& s : buffer.samples) s = std::tanh(s * drive) * norm;
}

void MixInto(Buffer& into, const Buffer& sound, float atSeconds, float gain) {
  CheckRates(into, sound);
  const size_t at = SamplesFor(atSeconds, into.sampleRate);
  // The added samples are zero, so any gap before the sound is silent.
  if (into.samples.size() < at + sound.samples.size()) into.samples.resize(at + sound.samples.size());
  for (size_t i = 0; i < sound.samples.size(); ++i) into.samples[at + i] += sound.samples[i] * gain;
}

void MixLooped(Buffer& into, const Buffer& sound, float atSeconds, float gain) {
  CheckRates(into, sound);
  const size_t n = into.samples.size();
  if (n == 0) return;
  // A start past the end wraps too, and a sound longer than the loop goes round again, adding to
  // what it already laid down.
  size_t at = SamplesFor(atSeconds, into.sampleRate) % n;
  for (float s : sound.samples) {
    into.samples[at] += s * gain;
    if (++at == n) at = 0;
  }
}

Buffer Concat(const std::vector<Buffer>& parts) {
  // The first part sets the rate that the others must match; no parts give an empty buffer at the
  // default rate.
  Buffer out{parts.empty() ? kSampleRate : parts.front().sampleRate, {}};
  for (const Buffer& part : parts) {
    CheckRates(out, part);
    out.samples.insert(out.samples.end(), part.samples.begin(), part.samples.end());
  }
  return out;
}

// Twelve notes double the frequency, so 81 gives 880 Hz. Fractions work as detuning.
float NoteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

AudioClip ToClip(const Buffer& buffer, std::string name, float peak) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = buffer.sampleRate;
  clip.channels = 1;
  clip.samples.resize(buffer.samples.size());
  float loudest = 0.0f;
  for (float s : buffer.samples) loudest = std::max(loudest, std::fabs(s));
  // The samples are already zero from the resize, and going on would divide by zero.
  if (loudest <= 0.0f) return clip;
  // Limiting the peak to 1 keeps the loudest sample within 16 bits. A loudest value of 2.0 at peak
  // 0.9 gives a scale of about 14745.
  const float scale = std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest;
  for (size_t i = 0; i < buffer.samples.size(); ++i) {
    const float v = buffer.samples[i] * scale;
    // The cast cuts towards zero, so half a step is added away from zero first, which rounds both
    // signs alike.
    clip.samples[i] = static_cast<int16_t>(v >= 0.0f ? v + 0.5f : v - 0.5f);
  }
  return clip;
}

}  // namespace ks::synth
