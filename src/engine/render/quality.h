#pragma once
// Quality levels 0 (fastest) to 5 (best). Each level sets what the frame costs: shadow map size
// and reach, how far objects and small props are drawn, multisampling, point lights per pixel,
// how dense effects such as rain are, how edges are smoothed and how far the dynamic render
// scale may drop.
// The menus pick levels; the renderer reads the current one each frame.
#include <array>
#include <string_view>

#include "engine/core/event.h"

namespace ks {

struct QualityLevel {
  std::string_view name;
  int shadowMapSize;       // texels per side; 0: no shadows
  float shadowDistance;    // metres from the camera that receive shadows
  int shadowFilterTaps;    // samples per side of the soft-shadow filter (1: hardware 2×2 only)
  float drawDistance;      // objects farther than this from the camera are not drawn
  float propDrawDistance;  // small things (lamp posts, benches, cones) farther than this are not drawn
  float markDrawDistance;  // marks on walls (windows) farther than this, or than the fog's end, are not drawn
  float lodDistance;       // scenery with a plainer far mesh (MeshRenderer::lodMesh) draws it past this
  int msaaSamples;         // 1: no multisampling
  int maxPointLights;      // nearest lights that light each pixel
  float effectDensity;     // 0..1 share of particles (rain) drawn
  bool postAntiAlias;      // smooths edges in one full-screen pass after the scene (instead of msaa)
  float minRenderScale;    // the lowest share of the window's size the scene may be drawn at
};

class QualitySettings {
 public:
  static constexpr int kLevelCount = 6;
  static constexpr int kDefaultLevel = 3;
  static const std::array<QualityLevel, kLevelCount>& levels();
  static std::string_view LevelName(int level);

  // Out-of-range levels are clamped to 0..5.
  void SetQualityLevel(int level);
  int level() const { return level_; }
  const QualityLevel& current() const { return levels()[level_]; }
  // Raised with the new level whenever it changes.
  Event<int> levelChanged;

 private:
  int level_ = kDefaultLevel;
};

}  // namespace ks
