// The sun's shadow map: fitted around the main camera, drawn from the casters whose shadow can
// fall on something a camera shows.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <stdexcept>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/gl_helpers.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rain_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_reach.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "engine/scene/game_object.h"

namespace ks {

using namespace gl;

void GlRenderer::DrawShadowGroups() {
  size_t offset = 0;
  for (size_t i = 0; i < groupCount_; ++i) {
    Group& g = groups_[i];
    GpuMesh& gpu = Upload(g.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstanceAttributes(offset * sizeof(Instance));
    offset += g.instances.size();
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(g.instances.size()));
    renderer_.stats_.drawCalls++;
    renderer_.stats_.shadowCasters += g.represents;
  }
}

void GlRenderer::DrawShadowMap(const Camera& mainCamera, const Light& sun, int targetWidth, int targetHeight,
                               int mapSize) {
  const QualityLevel& q = renderer_.quality().current();
  // Drawn ahead, the maps take turns; otherwise the first one is drawn and read every frame.
  const bool ahead = renderer_.shadowsAhead;
  ShadowMap& map = shadowMaps_[ahead ? static_cast<size_t>(frame_ & 1) : 0];
  if (map.size != mapSize) {
    if (!map.texture) {
      glGenTextures(1, &map.texture);
      glGenFramebuffers(1, &map.fbo);
    }
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mapSize, mapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    map.size = mapSize;
    map.drawnFrame = -1;
  }

  const Vec4 mainRect = mainCamera.PixelRect(targetWidth, targetHeight);
  const float aspect = mainRect.w > 0 ? mainRect.z / mainRect.w : 1.0f;
  // A square around the part of the view that receives shadows, seen along the sun's rays.
  const float reach = std::min(q.shadowDistance, mainCamera.farClipPlane);
  const Vec3 eye = mainCamera.transform().position();
  const Vec3 forward = mainCamera.transform().forward();
  const float halfFov = glm::radians(mainCamera.fieldOfView) * 0.5f;
  const float spread = reach * std::tan(halfFov) * std::max(aspect, 1.0f);
  const float radius = mainCamera.projection == Camera::Projection::Orthographic
                           ? mainCamera.orthographicSize * std::max(aspect, 1.0f) * 1.1f
                           : std::sqrt(reach * reach * 0.25f + spread * spread);
  Vec3 center = mainCamera.projection == Camera::Projection::Orthographic ? eye : eye + forward * (reach * 0.5f);
  const Vec3 rays = glm::normalize(sun.transform().forward());
  const Quat lightRotation = LookRotation(rays, std::fabs(rays.y) > 0.99f ? kForward : kUp);
  // Snap the centre to whole texels across the sun's view, so shadow edges do not crawl as the
  // camera moves.
  const float texel = 2.0f * radius / static_cast<float>(map.size);
  Vec3 local = glm::inverse(lightRotation) * center;
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  center = lightRotation * local;
  const float depthReach = radius + 150.0f;  // casters up to this far towards the sun
  const Mat4 view = ViewMatrix(center - rays * depthReach, lightRotation);
  const Mat4 proj = OrthographicProjection(radius, 1.0f, 0.1f, depthReach + radius);
  const Mat4 lightViewProj = proj * view;
  const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  map.matrix = toTexture * lightViewProj;
  map.texel = 1.0f / static_cast<float>(map.size);
  map.normalOffset = texel * 1.5f;

  // Casters: everything within the sun's box (draw distance does not apply to shadows).
  const Frustum frustum(lightViewProj);
  std::vector<MeshRenderer*> casters;
  // Surfaces in the sun's box that read the map (lit ones, casting or not): the lowest of them
  // and the layers they are on.
  float lowestReceiver = INFINITY;
  uint32_t receiverLayers = 0;
  auto receives = [&](const Material& m, const Bounds& b, uint32_t layerBit) {
    if (m.shading == Material::Shading::Unlit) return;
    lowestReceiver = std::min(lowestReceiver, b.min().y);
    receiverLayers |= layerBit;
  };
  for (MeshRenderer* r : renderer_.meshRenderers_) {
    if (!r->mesh || !r->material || r->mesh->indices.empty() || Baked(r)) continue;
    const Bounds b = r->worldBounds();
    if (!frustum.Intersects(b)) continue;
    const uint32_t layerBit = 1u << (r->gameObject().layer & 31);
    receives(*r->material, b, layerBit);
    if (r->castShadows && (mainCamera.cullingMask & layerBit) && b.Distance(eye) <= ShadowCastReach(q, r->detail))
      casters.push_back(r);
  }
  std::vector<const StaticBatch*> batches;
  for (const StaticBatch& b : staticBatches_) {
    if (!frustum.Intersects(b.bounds)) continue;
    receives(*b.material, b.bounds, b.layerBit);
    if (b.castShadows && (mainCamera.cullingMask & b.layerBit) &&
        b.bounds.Distance(eye) <= ShadowCastReach(q, b.detail))
      batches.push_back(&b);
  }
  // Only casters whose shadow can fall on something a camera shows (every camera drawn this
  // frame that sees a receiver's layer reads the map): what the others would put in it is never
  // read. The margin covers the filter's taps and the normal offset.
  const float margin = map.normalOffset + texel * static_cast<float>(q.shadowFilterTaps + 2);
  std::vector<ShadowReach> seen;
  bool cullCasters = true;
  for (const Camera* c : renderer_.cameras_) {
    const bool toTexture = c->targetTexture != nullptr;
    if ((toTexture && !c->targetTexture->isRenderTarget()) || !(c->cullingMask & receiverLayers)) continue;
    const Vec4 px = toTexture ? c->PixelRect(c->targetTexture->width(), c->targetTexture->height())
                              : c->PixelRect(targetWidth, targetHeight);
    if (px.z <= 0.0f || px.w <= 0.0f) continue;
    seen.emplace_back(c->projectionMatrix(px.z / px.w) * c->worldToCameraMatrix(), rays, lowestReceiver, margin);
    cullCasters = cullCasters && seen.back().culls();
  }
  if (cullCasters) {
    auto reaches = [&](const Bounds& b) {
      return std::any_of(seen.begin(), seen.end(), [&](const ShadowReach& view) { return view.Reaches(b); });
    };
    std::erase_if(casters, [&](MeshRenderer* r) { return !reaches(r->worldBounds()); });
    std::erase_if(batches, [&](const StaticBatch* b) { return !reaches(b->bounds); });
  }
  glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
  glViewport(0, 0, map.size, map.size);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Only faces towards the sun: the nearest surface along a ray is one of them for every closed
  // shape, and the rasterizer's setup and binning of the other half were a third of the pass.
  // A lone plane (a sign, a mark) turned away from the sun casts nothing; there are few, and
  // their shadows were a pixel or two.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadow_.id);
  SetMat4(shadow_["uViewProj"], lightViewProj);
  CollectGroups(casters, batches, true, eye, true);
  DrawShadowGroups();
  glDisable(GL_POLYGON_OFFSET_FILL);
  map.drawnFrame = frame_;
  // Ahead, the scene reads the map of the frame before, finished by now, while the rasterizer
  // fills this one; a software rasterizer would otherwise hold the game's thread until it had.
  const ShadowMap& before = shadowMaps_[static_cast<size_t>((frame_ & 1) ^ 1)];
  shadowRead_ = ahead && before.drawnFrame == frame_ - 1 && before.size == map.size ? &before : &map;
}

}  // namespace ks
