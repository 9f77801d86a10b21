#pragma once
// The dynamic render scale: the 3D scene is drawn at the window's size times this scale and
// stretched to the window, so a frame whose pixels cost more than the frame budget (a software
// rasterizer at full resolution) gives up sharpness instead of smoothness. Fed each frame's
// time, it lowers the scale a step when the median of the last frames is over budget and
// raises it only when the frame at the next step up is expected to fit with room to spare, so
// it does not flip between two steps. On hardware that meets the budget it stays at 1.
#include <array>
#include <cstddef>

namespace ks {

class RenderScaleController {
 public:
  static constexpr float kStep = 0.125f;
  // Frames in the median; after a change as many frames pass at the new scale before the next.
  static constexpr int kWindow = 9;
  // Raising waits until the next step up is expected to take at most this share of the budget.
  static constexpr double kRaiseHeadroom = 0.85;

  explicit RenderScaleController(double targetSeconds = 1.0 / 60.0) : target_(targetSeconds) {}

  // The lowest scale allowed (the quality level's floor); the scale is clamped into it at once.
  void SetFloor(float floor);
  float floor() const { return floor_; }
  double target() const { return target_; }
  // Frames up to this share over the target still count as fitting (with vsync every frame
  // takes the refresh period, a little over or under).
  void SetSlack(double share) { slack_ = share < 0.0 ? 0.0 : share; }
  // One frame's whole time in seconds. Returns the scale for the next frame.
  float AddFrame(double seconds);
  float scale() const { return scale_; }
  // Back to full scale with no history (the renderer does this when the scale is switched on).
  void Reset();

 private:
  double Median() const;
  double target_;
  double slack_ = 0.0;
  float floor_ = 0.5f;
  float scale_ = 1.0f;
  std::array<double, kWindow> frames_{};
  int count_ = 0;  // frames seen at the current scale, up to kWindow
  size_t next_ = 0;
};

// The sun's shadow map side for a scene drawn at `scale`: shrunk with the scene, so a shadow
// keeps as many map texels per pixel as at full size (filling the map is most of the shadow
// pass), in whole steps of 256 texels and never under 256.
int ShadowMapSizeFor(int fullSize, float scale);

}  // namespace ks
