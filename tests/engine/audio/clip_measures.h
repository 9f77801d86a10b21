#pragma once
// Measures of a clip's sound for tests: loudness, and the pitch a listener would hear.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace ks::test {

inline int Peak(const AudioClip& clip) {
  int peak = 0;
  for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

inline double Rms(const AudioClip& clip) {
  double sum = 0.0;
  for (int16_t s : clip.samples) sum += static_cast<double>(s) * s;
  return clip.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples.size()));
}

// The median pitch of the clip's voiced stretches (autocorrelation over 40 ms frames), in Hz,
// searched between 60 and 600 Hz; 0 when nothing in it is periodic.
inline double MedianPitchHz(const AudioClip& clip) {
  const int rate = clip.sampleRate;
  const size_t frame = static_cast<size_t>(rate / 25);
  const size_t hop = frame / 2;
  const size_t minLag = static_cast<size_t>(rate / 600);
  const size_t maxLag = static_cast<size_t>(rate / 60);
  const auto& x = clip.samples;
  std::vector<double> pitches;
  double loudest = 0.0;
  std::vector<double> energies;
  for (size_t start = 0; start + frame + maxLag + 1 < x.size(); start += hop) {
    double e = 0.0;
    for (size_t i = 0; i < frame; ++i) e += static_cast<double>(x[start + i]) * x[start + i];
    energies.push_back(e);
    loudest = std::max(loudest, e);
  }
  for (size_t f = 0; f < energies.size(); ++f) {
    if (energies[f] < 0.2 * loudest) continue;  // quiet or unvoiced
    const size_t start = f * hop;
    std::vector<double> norms(maxLag + 2, 0.0);
    double best = 0.0;
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
      double c = 0.0, e2 = 0.0;
      for (size_t i = 0; i < frame; ++i) {
        c += static_cast<double>(x[start + i]) * x[start + i + lag];
        e2 += static_cast<double>(x[start + i + lag]) * x[start + i + lag];
      }
      norms[lag] = c / std::sqrt(energies[f] * e2 + 1e-9);
      if (lag <= maxLag) best = std::max(best, norms[lag]);
    }
    // The period, not a multiple of it: the first peak nearly as strong as the strongest.
    size_t bestLag = 0;
    for (size_t lag = minLag + 1; lag <= maxLag && bestLag == 0; ++lag) {
      if (norms[lag] >= 0.9 * best && norms[lag] >= norms[lag - 1] && norms[lag] >= norms[lag + 1]) bestLag = lag;
    }
    if (bestLag != 0 && best > 0.6) pitches.push_back(static_cast<double>(rate) / static_cast<double>(bestLag));
  }
  if (pitches.empty()) return 0.0;
  std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
  return pitches[pitches.size() / 2];
}

}  // namespace ks::test
