#include "engine/render/render_scale.h"

#include <algorithm>
#include <cmath>

namespace ks {

void RenderScaleController::SetFloor(float floor) {
  floor_ = std::clamp(floor, kStep, 1.0f);
  if (scale_ < floor_) {
    scale_ = floor_;
    count_ = 0;
  }
}

void RenderScaleController::Reset() {
  scale_ = 1.0f;
  count_ = 0;
  next_ = 0;
}

double RenderScaleController::Median() const {
  std::array<double, kWindow> sorted = frames_;
  std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
  return sorted[kWindow / 2];
}

float RenderScaleController::AddFrame(double seconds) {
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) return scale_;
  frames_[next_] = seconds;
  next_ = (next_ + 1) % kWindow;
  if (++count_ < kWindow) return scale_;
  count_ = kWindow;
  const double median = Median();
  float next = scale_;
  if (median > target_ * (1.0 + slack_)) {
    next = std::max(floor_, scale_ - kStep);
  } else if (scale_ < 1.0f) {
    // Most of such a frame is filling pixels, which grow with the square of the scale: expect
    // the next step up to cost that much more, all of it.
    const float up = std::min(1.0f, scale_ + kStep);
    const double ratio = static_cast<double>(up) / static_cast<double>(scale_);
    if (median * ratio * ratio <= target_ * kRaiseHeadroom) next = up;
  }
  if (next != scale_) {
    scale_ = next;
    count_ = 0;  // judge the new scale on its own frames
  }
  return scale_;
}

int ShadowMapSizeFor(int fullSize, float scale) {
  if (fullSize <= 0) return 0;
  constexpr int kStep = 256;
  const int scaled =
      static_cast<int>(std::lround(static_cast<float>(fullSize) * std::clamp(scale, 0.0f, 1.0f) / kStep));
  return std::min(fullSize, std::max(kStep, scaled * kStep));
}

}  // namespace ks
