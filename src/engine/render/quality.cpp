#include "engine/render/quality.h"

#include <algorithm>

namespace ks {

const std::array<QualityLevel, QualitySettings::kLevelCount>& QualitySettings::levels() {
  static const std::array<QualityLevel, kLevelCount> table = {{
      // name          shadow  reach taps  draw   props  marks  lod    msaa lights rain  post-aa min-scale
      // Multisampling costs llvmpipe about half of a Beautiful frame whatever the count asked
      // (2 measured as 4); Beautiful smooths edges in a full-screen pass after the scene for a
      // fraction of that, Fantastic keeps 4x. A software rasterizer's frame is mostly filling
      // pixels, so under load the scene is drawn smaller (down to the floor) and stretched.
      // What it cannot shrink is the vertex work of all that is drawn, on the game's thread: small
      // props stop where they would be under a pixel or two, windows where the fog has half
      // covered them and they are a pixel or two wide (a quarter of the triangles in view). Past
      // the lod distance the town's squares are drawn plain, without kerbs, marks, plinths and
      // awnings, trees as one crown: a building is then a few pixels high under the fog.
      {"Fastest", 0, 0.0f, 1, 150.0f, 100.0f, 150.0f, 100.0f, 1, 2, 0.15f, false, 0.5f},
      {"Fast", 512, 40.0f, 1, 200.0f, 120.0f, 180.0f, 120.0f, 1, 4, 0.3f, false, 0.5f},
      {"Simple", 1024, 60.0f, 1, 280.0f, 150.0f, 220.0f, 120.0f, 1, 6, 0.5f, false, 0.5f},
      {"Good", 1024, 80.0f, 2, 360.0f, 180.0f, 250.0f, 120.0f, 1, 8, 0.7f, false, 0.5f},
      {"Beautiful", 2048, 110.0f, 2, 500.0f, 200.0f, 250.0f, 120.0f, 1, 12, 0.85f, true, 0.5f},
      {"Fantastic", 4096, 150.0f, 3, 800.0f, 300.0f, 400.0f, 300.0f, 4, 16, 1.0f, false, 0.75f},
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
