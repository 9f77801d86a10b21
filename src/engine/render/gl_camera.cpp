// One camera's view: its lights and environment uniforms, the opaque and transparent meshes, the
// sky where nothing was drawn.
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
#include "engine/scene/transform.h"

namespace ks {

using namespace gl;

// Chooses the point lights and feature bits for one view. It has to run before
// SetEnvironmentUniforms, which uploads the light arrays filled here.
void GlRenderer::PrepareLighting(const View& view) {
  const SkyAndFog& env = renderer_.environment();
  const QualityLevel& q = renderer_.quality().current();
  // The nearest point lights whose reach touches the view.
  const Frustum frustum(view.viewProj);
  struct Near {
    float distance;
    const Light* light;
  };
  std::vector<Near> nearLights;
  for (const Light* l : renderer_.lights_) {
    if (l->type != Light::Type::Point || l->intensity <= 0.0f) continue;
    const Vec3 pos = l->transform().position();
    // Tests the light's whole sphere, so a lamp outside the picture still counts when its range
    // reaches in.
    if (!frustum.Intersects(pos, l->range)) continue;
    nearLights.push_back({glm::length(pos - view.eye), l});
  }
  // Only the first `count` entries get sorted: with 40 lights and a limit of 8, the eight nearest
  // come first and the rest stay in no particular order.
  const size_t count = std::min<size_t>(nearLights.size(), static_cast<size_t>(std::min(q.maxPointLights, 16)));
  std::partial_sort(nearLights.begin(), nearLights.begin() + static_cast<long>(count), nearLights.end(),
                    [](const Near& a, const Near& b) { return a.distance < b.distance; });
  pointPositions_.clear();
  pointColors_.clear();
  for (size_t i = 0; i < count; ++i) {
    const Light* l = nearLights[i].light;
    // The small floor keeps a range of zero from reaching the shader.
    pointPositions_.push_back(Vec4(l->transform().position(), std::max(l->range, 0.01f)));
    pointColors_.push_back(l->color * l->intensity);
  }
  frameFeatures_ = 0;
  if (env.fog && !view.orthographic) frameFeatures_ |= kFog;
  if (count) frameFeatures_ |= kPointLights;
  // The clamp to 1..3 keeps the tap count within two bits, and leaving them at zero marks a view
  // without a shadow map.
  if (shadowRead_) frameFeatures_ |= static_cast<uint32_t>(std::clamp(q.shadowFilterTaps, 1, 3)) << kShadowTapsShift;
  environmentSet_.clear();
}

// Uploads what a program needs to know about the view's surroundings. The program must be the
// current one, because glUniform calls write to whichever program is in use.
void GlRenderer::SetEnvironmentUniforms(Program& p, const View& view) {
  const SkyAndFog& env = renderer_.environment();
  const QualityLevel& q = renderer_.quality().current();
  const Light* sun = renderer_.sun();
  // Without a sun the direction is still a valid unit vector, while the black colour removes its
  // light.
  Vec3 toSun = glm::normalize(Vec3(0.3f, 1.0f, -0.4f));
  Vec3 sunColor(0.0f);
  if (sun) {
    // A light's forward is the way its rays travel; the uniform wants the opposite, from the
    // surface towards the sun.
    toSun = -glm::normalize(sun->transform().forward());
    sunColor = sun->color * sun->intensity;
  }
  SetVec3(p["uSunDir"], toSun);
  SetVec3(p["uSunColor"], sunColor);
  SetVec3(p["uAmbientSky"], env.ambientSky * env.ambientIntensity);
  SetVec3(p["uAmbientGround"], env.ambientGround * env.ambientIntensity);
  // Fog closes in at the draw distance, so what is not drawn has faded out before it.
  const float fogEnd = std::min(env.fogEnd, q.drawDistance);
  SetVec3(p["uFogColor"], env.fogColor);
  // Capping the start at half the end keeps the range from collapsing: with fog from 80 to 450 and
  // a draw distance of 100, it becomes 50 to 100.
  glUniform2f(p["uFogRange"], std::min(env.fogStart, fogEnd * 0.5f), fogEnd);
  SetVec3(p["uEye"], view.eye);
  SetMat4(p["uViewProj"], view.viewProj);
  // Without a shadow map, the uniforms are written from a default one, so values from an earlier
  // view do not linger in the program.
  const ShadowMap none;
  const ShadowMap& shadow = shadowRead_ ? *shadowRead_ : none;
  glUniform1f(p["uShadowTexel"], shadow.texel);
  glUniform1f(p["uShadowNormalOffset"], shadow.normalOffset);
  SetMat4(p["uShadowMatrix"], shadow.matrix);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadow.texture);
  // Makes unit 0 active again, so a later texture bind does not replace the shadow map on unit 2.
  glActiveTexture(GL_TEXTURE0);
  const GLsizei count = static_cast<GLsizei>(pointPositions_.size());
  glUniform1i(p["uPointCount"], count);
  // Element 0 does not exist when no light was chosen, so the arrays are uploaded only for a
  // positive count.
  if (count) {
    glUniform4fv(p["uPointPosition"], count, glm::value_ptr(pointPositions_[0]));
    glUniform3fv(p["uPointColor"], count, glm::value_ptr(pointColors_[0]));
  }
}

// Draws one camera in a fixed order: clear, opaque meshes, sky, then the blended passes. The
// blended passes need the opaque depth to be hidden correctly and the finished background to blend
// over.
void GlRenderer::DrawCamera(Camera& camera, int targetWidth, int targetHeight) {
  const Vec4 px = camera.PixelRect(targetWidth, targetHeight);
  const int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
  const int w = static_cast<int>(std::lround(px.z)), h = static_cast<int>(std::lround(px.w));
  // Also guards the division below. The aspect comes from the rounded pixel size, so it matches
  // the viewport actually set.
  if (w <= 0 || h <= 0) return;
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  View view;
  view.viewProj = camera.projectionMatrix(aspect) * camera.worldToCameraMatrix();
  view.eye = camera.transform().position();
  view.forward = camera.transform().forward();
  view.right = camera.transform().right();
  view.orthographic = camera.projection == Camera::Projection::Orthographic;

  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, so without this a camera covering half the
  // window would clear the other half too.
  glEnable(GL_SCISSOR_TEST);
  // glClear also obeys the depth mask; with writes off, the old depth values would survive the
  // clear.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  switch (camera.clearFlags) {
    case Camera::ClearFlags::Sky:
      glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what the opaque pass leaves uncovered
      break;
    case Camera::ClearFlags::SolidColor: {
      const Vec4 c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case Camera::ClearFlags::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Nothing:
      break;
  }

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  PrepareLighting(view);
  // Nearest first, so the depth test rejects hidden pixels before they are shaded (most of a
  // software rasterizer's frame is shading).
  std::vector<MeshRenderer*> visible = renderer_.VisibleRenderers(camera, aspect);
  if (!baked_.empty()) std::erase_if(visible, [this](const MeshRenderer* r) { return Baked(r); });
  std::vector<const StaticBatch*> batches;
  {
    const Frustum frustum(view.viewProj);
    for (const StaticBatch& b : staticBatches_) {
      // Distance does not shrink things in an orthographic view, so the reach by kind of object
      // does not apply and the far plane is the limit.
      const float reach = view.orthographic
                              ? camera.farClipPlane
                              : DrawReach(b.detail, renderer_.quality().current(), renderer_.environment());
      // Reach is measured to the bounds, not the centre, so a wide batch is not dropped while a
      // near part of it should still show.
      if ((camera.cullingMask & b.layerBit) && b.bounds.Distance(view.eye) <= reach && frustum.Intersects(b.bounds))
        batches.push_back(&b);
    }
    std::sort(batches.begin(), batches.end(), [&](const StaticBatch* a, const StaticBatch* b) {
      return glm::length(a->bounds.center - view.eye) < glm::length(b->bounds.center - view.eye);
    });
  }
  // Works out each key once instead of in every comparison. Squared distances sort the same as
  // real ones (3 before 4, 9 before 16) and need no square root.
  sortScratch_.clear();
  for (MeshRenderer* r : visible) {
    const Vec3 d = r->worldBounds().center - view.eye;
    sortScratch_.push_back({glm::dot(d, d), r});
  }
  std::sort(sortScratch_.begin(), sortScratch_.end(),
            [](const std::pair<float, MeshRenderer*>& a, const std::pair<float, MeshRenderer*>& b) {
              return a.first < b.first;
            });
  // Both lists have the same length, since the loop above pushed one pair for each visible
  // renderer.
  for (size_t i = 0; i < visible.size(); ++i) visible[i] = sortScratch_[i].second;
  CollectGroups(visible, batches, false, view.eye, !view.orthographic);
  DrawLitGroups(view);
  // Comes after the opaque meshes so that covered sky is not shaded, and before blending so that
  // transparent surfaces have the sky behind them.
  if (camera.clearFlags == Camera::ClearFlags::Sky) DrawSky(view);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 =
  // 0.75, where the colour factors would give only 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque depth but do not write their own, so one
  // cannot block another drawn after it.
  glDepthMask(GL_FALSE);
  DrawTransparent(view);
  DrawLines(view);
  DrawSprites(view);
  if (camera.renderEffects) DrawRain(view);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Left on, the scissor would confine later clears and draws to this camera's rectangle.
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawSky(const View& view) {
  const SkyAndFog& env = renderer_.environment();
  const Light* sun = renderer_.sun();
  glEnable(GL_DEPTH_TEST);  // at the far plane: only where nothing was drawn
  // Cleared depth equals the far plane's, so a strict less-than test would reject the sky
  // everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_.id);
  // The inverse matrix leads from a screen position back to a world direction, which the gradient
  // and the sun are placed by.
  SetMat4(sky_["uInverseViewProj"], glm::inverse(view.viewProj));
  SetVec3(sky_["uZenith"], env.skyZenith);
  SetVec3(sky_["uHorizon"], env.skyHorizon);
  SetVec3(sky_["uGround"], env.skyGround);
  const bool disc = sun && env.sunDiscDegrees > 0.0f;
  SetVec3(sky_["uSunDir"], sun ? -glm::normalize(sun->transform().forward()) : kUp);
  // Caps the brightness used for the sky alone: an intensity of 3 counts as 1.5 here, but lights
  // the meshes in full.
  SetVec3(sky_["uSunColor"], sun ? sun->color * std::min(sun->intensity, 1.5f) : Vec3(0.0f));
  // The setting is the disc's full width, so 2 degrees gives the cosine of 1 degree, about
  // 0.99985. No cosine reaches 2, which switches the disc off.
  glUniform1f(sky_["uSunCos"], disc ? std::cos(glm::radians(env.sunDiscDegrees * 0.5f)) : 2.0f);
  glBindVertexArray(emptyVao_);
  // One triangle without vertex buffers; a core OpenGL profile still requires a bound vertex
  // array, hence the empty one.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  renderer_.stats_.drawCalls++;
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

}  // namespace ks
