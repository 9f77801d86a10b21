#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>

#include "engine/render/camera.h"
#include "engine/render/draw_reach.h"
#include "engine/render/environment.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rain_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"

namespace ks {

// ---- components on the lists ----

RenderComponent::~RenderComponent() {
  if (renderer_) renderer_->Untrack(*this);
}

void RenderComponent::OnEnable() {
  if (auto* r = engine().Get<Renderer>()) r->Track(*this);
}

void RenderComponent::OnDisable() {
  if (renderer_) renderer_->Untrack(*this);
}

template <class T>
void Renderer::AddTo(std::vector<T*>& list, T* item) {
  item->slot_ = static_cast<int>(list.size());
  list.push_back(item);
}

template <class T>
void Renderer::RemoveFrom(std::vector<T*>& list, T* item) {
  const int slot = item->slot_;
  // The slot counts only if the list really holds this item there; otherwise nothing is removed.
  if (slot < 0 || slot >= static_cast<int>(list.size()) || list[slot] != item) return;
  // Fills the gap with the last item instead of shifting: removing slot 1 of 4 moves the item from
  // slot 3 to slot 1. Removal is constant time, but the list loses its order.
  list[slot] = list.back();
  list[slot]->slot_ = slot;
  list.pop_back();
}

void Renderer::Track(RenderComponent& c) {
  // A component already on a list is left alone, so a second call cannot list it twice.
  if (c.renderer_) return;
  c.renderer_ = this;
  if (auto* m = dynamic_cast<MeshRenderer*>(&c)) return AddTo(meshRenderers_, m);
  if (auto* cam = dynamic_cast<Camera*>(&c)) return AddTo(cameras_, cam);
  if (auto* l = dynamic_cast<Light*>(&c)) return AddTo(lights_, l);
  if (auto* line = dynamic_cast<LineRenderer*>(&c)) return AddTo(lines_, line);
  if (auto* r = dynamic_cast<RainEffect*>(&c)) return AddTo(rain_, r);
  if (auto* sprite = dynamic_cast<SpriteRenderer*>(&c)) return AddTo(sprites_, sprite);
  if (auto* e = dynamic_cast<Environment*>(&c)) return AddTo(environments_, e);
  // No list takes this kind, so it must not look tracked.
  c.renderer_ = nullptr;
}

void Renderer::Untrack(RenderComponent& c) {
  if (c.renderer_ != this) return;
  if (auto* m = dynamic_cast<MeshRenderer*>(&c))
    RemoveFrom(meshRenderers_, m);
  else if (auto* cam = dynamic_cast<Camera*>(&c))
    RemoveFrom(cameras_, cam);
  else if (auto* l = dynamic_cast<Light*>(&c))
    RemoveFrom(lights_, l);
  else if (auto* line = dynamic_cast<LineRenderer*>(&c))
    RemoveFrom(lines_, line);
  else if (auto* r = dynamic_cast<RainEffect*>(&c))
    RemoveFrom(rain_, r);
  else if (auto* sprite = dynamic_cast<SpriteRenderer*>(&c))
    RemoveFrom(sprites_, sprite);
  else if (auto* e = dynamic_cast<Environment*>(&c)) {
    // The newest environment wins, so this list keeps its order.
    std::erase(environments_, e);
    // Erasing shifted the later entries down, so their slots are numbered again.
    for (size_t i = 0; i < environments_.size(); ++i) environments_[i]->slot_ = static_cast<int>(i);
  }
  c.renderer_ = nullptr;
  c.slot_ = -1;
}

// ---- the service ----

Renderer::Renderer(Engine& engine, Window* window) : engine_(engine), window_(window) {
  if (window_) gl_ = std::make_unique<GlRenderer>(*this);
  // Components enabled before the renderer was installed join now.
  engine_.VisitObjects(false, [this](GameObject& o) {
    for (const auto& c : o.components())
      if (auto* rc = dynamic_cast<RenderComponent*>(c.get()); rc && rc->isActiveAndEnabled()) Track(*rc);
    return true;
  });
}

Renderer::~Renderer() {
  ReleaseWindow();
  // Clears the back pointers so that components outliving the renderer do not call into it when
  // they are disabled or destroyed.
  auto drop = [](auto& list) {
    for (auto* c : list) {
      c->renderer_ = nullptr;
      c->slot_ = -1;
    }
    list.clear();
  };
  drop(meshRenderers_);
  drop(cameras_);
  drop(lights_);
  drop(lines_);
  drop(rain_);
  drop(sprites_);
  drop(environments_);
}

void Renderer::AttachWindow(Window* window) {
  // The old GL side has to go before window_ changes. A frame still waiting to be shown is
  // dropped, not swapped.
  ReleaseWindow();
  window_ = window;
  if (window_) gl_ = std::make_unique<GlRenderer>(*this);
}

void Renderer::ReleaseWindow() {
  framePending_ = false;
  if (gl_) gl_->Release();
  gl_.reset();
  window_ = nullptr;
}

void Renderer::Render() {
  stats_ = {};
  // A frame's time is from one Render to the next: the game's step, the drawing and the swap.
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // The first call has no earlier one to measure from; -1 marks that and keeps it out of the
  // scale's history.
  const double frameSeconds = lastRenderClock_ < 0.0 ? -1.0 : now - lastRenderClock_;
  lastRenderClock_ = now;
  // Switching either way starts again at full scale, so frames timed under the other mode are not
  // judged.
  if (dynamicRenderScale != scaleWasDynamic_) {
    renderScale_.Reset();
    scaleWasDynamic_ = dynamicRenderScale;
  }
  if (dynamicRenderScale && gl_) {
    // With vsync a frame that fits takes the refresh period, give or take the timer: only one
    // clearly longer did not fit.
    renderScale_.SetSlack(window_ && window_->vsync() ? 0.25 : 0.0);
    // Set every frame, and before AddFrame, so a new quality level's floor already limits this
    // frame's step. With vsync and a 1/60 s target, the median must pass about 20.8 ms before the
    // scale drops.
    renderScale_.SetFloor(quality_.current().minRenderScale);
    if (frameSeconds >= 0.0) renderScale_.AddFrame(frameSeconds);
  }
  if (!gl_) {
    PresentPending();
    return;
  }
  gl_->DrawFrame();  // shows the frame before when it first draws into the window
  PresentPending();  // or now, when it drew nothing there
  if (presentLate) {
    gl_->Flush();
    // Leaves the swap to the next Render; without presentLate the flag stays false and the caller
    // swaps.
    framePending_ = true;
  }
}

bool Renderer::PresentPending() {
  if (!framePending_) return false;
  // Cleared before the swap, so a second call in the same frame does not swap again.
  framePending_ = false;
  if (!window_) return false;
  window_->Swap();
  return true;
}

double Renderer::time() const { return engine_.time().unscaledTime; }

// The first tagged camera wins whatever its depth; otherwise the lowest depth does, and on a tie
// the one listed earlier. Cameras drawing into textures never count, so the result can be null.
Camera* Renderer::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    if (c->targetTexture) continue;
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!best || c->depth < best->depth) best = c;
  }
  return best;
}

const Light* Renderer::sun() const {
  for (const Light* l : lights_)
    if (l->type == Light::Type::Directional) return l;
  return nullptr;
}

const SkyAndFog& Renderer::environment() const {
  // A static, so the reference returned stays valid when no environment is listed.
  static const SkyAndFog kDay = SkyAndFog::Day();
  return environments_.empty() ? kDay : environments_.back()->look;
}

std::vector<Camera*> Renderer::CamerasInDrawOrder() const {
  std::vector<Camera*> out = cameras_;
  // Texture cameras sort ahead whatever their depth, and the stable sort keeps cameras of equal
  // depth in list order.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  return out;
}

std::vector<MeshRenderer*> Renderer::VisibleRenderers(const Camera& camera, float aspect) const {
  const Mat4 viewProj = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
  const Frustum frustum(viewProj);
  const Vec3 eye = camera.transform().position();
  // Draw distance is for views into the distance; a map camera shows all it frames.
  const bool perspective = camera.projection == Camera::Projection::Perspective;
  float reach[kDrawDetailCount];
  for (int d = 0; d < kDrawDetailCount; ++d)
    reach[d] =
        perspective ? DrawReach(static_cast<DrawDetail>(d), quality_.current(), environment()) : camera.farClipPlane;
  std::vector<MeshRenderer*> out;
  for (MeshRenderer* r : meshRenderers_) {
    if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
    if (!(camera.cullingMask & (1u << (r->gameObject().layer & 31)))) continue;
    const Bounds b = r->worldBounds();
    if (b.Distance(eye) > reach[static_cast<int>(r->detail)] || !frustum.Intersects(b)) continue;
    if (perspective && MeshRenderer::FacesAway(r->facing, b, eye)) continue;
    r->gameObject().MarkDrawn(engine_.time().frameCount);  // animators of unseen models wait
    out.push_back(r);
  }
  return out;
}

Renderer& InstallRenderer(Engine& engine, Window* window) {
  return engine.Install(std::make_unique<Renderer>(engine, window));
}

}  // namespace ks
