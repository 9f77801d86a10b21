#include "engine/render/quality.h"

#include <algorithm>

namespace ks {

const std::array<QualityLevel, QualitySettings::kLevelCount>& QualitySettings::levels() {
  static const std::array<QualityLevel, kLevelCount> table = {{
      // name          shadow  reach taps  draw   msaa lights rain
      // Multisampling costs llvmpipe about a quarter of the frame whatever the count asked
      // (2 measured as 4), so it starts at Beautiful.
      {"Fastest", 0, 0.0f, 1, 150.0f, 1, 2, 0.15f},
      {"Fast", 512, 40.0f, 1, 200.0f, 1, 4, 0.3f},
      {"Simple", 1024, 60.0f, 1, 280.0f, 1, 6, 0.5f},
      {"Good", 1024, 80.0f, 2, 360.0f, 1, 8, 0.7f},
      {"Beautiful", 2048, 110.0f, 2, 500.0f, 4, 12, 0.85f},
      {"Fantastic", 4096, 150.0f, 3, 800.0f, 4, 16, 1.0f},
  }};
  return table;
}

std::string_view QualitySettings::LevelName(int level) { return levels()[std::clamp(level, 0, kLevelCount - 1)].name; }

void QualitySettings::SetQualityLevel(int level) {
  level = std::clamp(level, 0, kLevelCount - 1);
  if (level == level_) return;
  level_ = level;
  levelChanged.Invoke(level_);
}

}  // namespace ks
