#pragma once
// The renderer service. Each frame (the engine's Render phase) it draws, into the window's back
// buffer:
//   1. the sun's shadow map, fitted around the main camera (quality sets size and reach), from
//      the casters whose shadow can fall on something a camera shows
//   2. cameras that draw into textures (the minimap), lowest depth first
//   3. screen cameras, lowest depth first, each followed by the UI canvases in camera mode that
//      name it (clear, opaque meshes nearest first and instanced by mesh and material, the sky
//      where nothing was drawn, transparent meshes farthest first, lines, sprites, rain)
//   4. the multisampled image resolved into the window, then overlay canvases on top
// With a render scale under 1 or edge smoothing (quality sets which) steps 3 and 4 draw the 3D
// scene off-screen, then stretch or smooth it onto the window, and every canvas follows at the
// window's full size.
// The desktop loop swaps the buffers (and saves a screenshot first when asked). Without a
// window (headless runs) it draws nothing but still keeps its lists and quality settings.
#include <memory>
#include <vector>

#include "engine/render/environment.h"
#include "engine/render/projection.h"
#include "engine/render/quality.h"
#include "engine/render/render_scale.h"
#include "engine/scene/service.h"

namespace ks {

class Engine;
class Window;
class Camera;
class MeshRenderer;
class Light;
class LineRenderer;
class RainEffect;
class SpriteRenderer;
class RenderComponent;
class GlRenderer;

class Renderer : public Service {
 public:
  Renderer(Engine& engine, Window* window);
  ~Renderer() override;

  // Static renderers that share a mesh and a material can be merged, per 32 m square of the
  // world, into one mesh drawn in one call (rebuilt when one of them changes). Off, they are
  // instanced like the rest; on llvmpipe the two measured about the same (bench/render_bench).
  bool staticBatching = false;

  // The scene follows the frame time (RenderScaleController, floored by the quality level) when
  // on; off, it is drawn at the window's size. The game turns it on for play; screenshots and
  // tools leave it off so their pictures are drawn at full size.
  bool dynamicRenderScale = false;
  // The share of the window's size this frame's scene is drawn at.
  float renderScale() const { return dynamicRenderScale ? renderScale_.scale() : 1.0f; }
  const RenderScaleController& renderScaleController() const { return renderScale_; }

  // Late present: each frame is handed to the rasterizer (flushed) at the end of Render and put
  // on the window during the next Render, just before that one first draws into the window
  // (after its shadow map and scene), so the game's update and the next frame's vertex work run
  // while the rasterizer's threads fill its pixels (llvmpipe does its vertex work on our thread,
  // the pixels on its own). The frame shows one step later. Off, the caller swaps after Render.
  bool presentLate = false;
  // Shadows ahead: the scene reads the sun's shadow map drawn the frame before (with the
  // matrix it was drawn with) while the rasterizer fills this frame's, instead of the game's
  // thread waiting for it. Moving things' shadows trail by one frame; the play loop turns it on
  // with late present, screenshots keep both off.
  bool shadowsAhead = false;
  // Swaps a frame drawn but not shown yet (late present). Returns whether there was one.
  bool PresentPending();

  QualitySettings& quality() { return quality_; }
  const QualitySettings& quality() const { return quality_; }
  Window* window() const { return window_; }
  // Starts drawing into this window (its context current). A renderer installed headless-style
  // (without a window) can be given one later.
  void AttachWindow(Window* window);
  // Frees every GPU object while the context is still current and stops drawing. Call it
  // before the window closes.
  void ReleaseWindow();

  void Render() override;
  void Shutdown() override { ReleaseWindow(); }

  // What the frame is made of
  Camera* mainCamera() const;
  const Light* sun() const;
  const SkyAndFog& environment() const;
  // Texture cameras first, then screen cameras, each by depth.
  std::vector<Camera*> CamerasInDrawOrder() const;
  // Renderers the camera would draw: enabled, shown, on a layer it sees, with a mesh and a
  // material, inside its view and (perspective cameras) nearer than the reach of its kind
  // (DrawReach: the quality's draw distance, or nearer for props and surface marks).
  std::vector<MeshRenderer*> VisibleRenderers(const Camera& camera, float aspect) const;
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<LineRenderer*>& lines() const { return lines_; }
  const std::vector<RainEffect*>& rain() const { return rain_; }
  const std::vector<SpriteRenderer*>& sprites() const { return sprites_; }

  struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;  // renderers drawn, merged ones counted one by one
    long triangles = 0;
    int shadowCasters = 0;
    int uiBatches = 0;
    int staticBatches = 0;  // merged meshes drawn
  };
  const FrameStats& stats() const { return stats_; }
  double time() const;

  // For RenderComponent
  void Track(RenderComponent& component);
  void Untrack(RenderComponent& component);

 private:
  friend class GlRenderer;
  template <class T>
  void AddTo(std::vector<T*>& list, T* item);
  template <class T>
  void RemoveFrom(std::vector<T*>& list, T* item);

  Engine& engine_;
  Window* window_;
  QualitySettings quality_;
  RenderScaleController renderScale_;
  bool scaleWasDynamic_ = false;
  double lastRenderClock_ = -1.0;  // seconds, steady clock, at the previous Render
  bool framePending_ = false;      // drawn and flushed, not swapped (late present)
  std::unique_ptr<GlRenderer> gl_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<LineRenderer*> lines_;
  std::vector<RainEffect*> rain_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<class Environment*> environments_;
  FrameStats stats_;
};

// Installs the renderer on the engine. Pass the window in desktop runs, nullptr headless.
Renderer& InstallRenderer(Engine& engine, Window* window);

}  // namespace ks
