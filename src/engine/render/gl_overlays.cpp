// Lines, sprites and rain drawn over a camera's meshes.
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

// Builds each line into a ribbon facing as its alignment asks, on the CPU and for this view's eye,
// so the vertices are uploaded anew for each camera.
void GlRenderer::DrawLines(const View& view) {
  if (renderer_.lines_.empty()) return;
  const SkyAndFog& env = renderer_.environment();
  // Ribbons can be seen from both sides. Culling is still off when this returns.
  glDisable(GL_CULL_FACE);
  glUseProgram(line_.id);
  SetMat4(line_["uViewProj"], view.viewProj);
  SetVec3(line_["uEye"], view.eye);
  glUniform1i(line_["uFog"], env.fog);
  SetVec3(line_["uFogColor"], env.fogColor);
  glUniform2f(line_["uFogRange"], env.fogStart, env.fogEnd);
  glBindVertexArray(lineVao_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  // Declared outside the loop so that all lines reuse the same memory.
  std::vector<Vec3> corners, world;
  std::vector<float> across;
  std::vector<uint32_t> indices;
  std::vector<GpuVertex> vertices;
  for (LineRenderer* line : renderer_.lines_) {
    if (line->points.size() < 2 || line->width <= 0.0f) continue;
    // A copy, because local points are moved to world space in place and the line's own points
    // must stay local.
    world = line->points;
    if (!line->useWorldSpace)
      for (Vec3& p : world) p = line->transform().TransformPoint(p);
    // Core, then the halo around it, added on top so it brightens what is behind.
    for (int pass = 0; pass < (line->glow ? 2 : 1); ++pass) {
      const bool halo = pass == 1;
      corners.clear();
      across.clear();
      indices.clear();
      BuildRibbon(world, halo ? line->width * line->glowWidth : line->width, line->alignment, view.eye, corners, across,
                  indices);
      const Vec4 c = halo ? Vec4(Vec3(line->color), line->color.a * line->glowStrength) : line->color;
      // The normal is a filler; the position across the ribbon travels in the second uv
      // coordinate.
      vertices.resize(corners.size());
      for (size_t i = 0; i < corners.size(); ++i)
        vertices[i] = {{corners[i].x, corners[i].y, corners[i].z}, {0, 1, 0}, {c.r, c.g, c.b, c.a}, {0, across[i]}};
      glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                   GL_STREAM_DRAW);
      // No index buffer is bound here: lineVao_ remembers lineIbo_ from the constructor, and this
      // fills it.
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STREAM_DRAW);
      glUniform1i(line_["uGlow"], halo);
      if (halo) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      } else {
        // Alpha has its own factors so that coverage builds up: 0.5 drawn over 0.5 leaves 0.75,
        // where the colour factors would leave 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      // A flat ribbon on the road would fight with it for depth: draw it slightly towards us.
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Negative values pull the ribbon nearer in depth only; its place on the screen stays the
      // same.
      glPolygonOffset(-1.0f, -4.0f);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
      glDisable(GL_POLYGON_OFFSET_FILL);
      renderer_.stats_.drawCalls++;
    }
  }
  // The last line may have ended with the additive halo blend, which must not carry over to what
  // is drawn next.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws the visible sprites as single quads through the line program and its buffers.
void GlRenderer::DrawSprites(const View& view) {
  if (renderer_.sprites_.empty()) return;
  const SkyAndFog& env = renderer_.environment();
  const Frustum frustum(view.viewProj);
  // Farthest first, so nearer sprites blend over farther ones.
  std::vector<std::pair<float, SpriteRenderer*>> order;
  for (SpriteRenderer* s : renderer_.sprites_) {
    const Vec3 p = s->transform().position();
    const Vec3 scale = s->transform().lossyScale();
    // Half the quad's diagonal, so the sphere holds the sprite however it is turned: a 3 by 4
    // sprite has a radius of 2.5.
    const float radius = 0.5f * glm::length(s->size * Vec2(scale));
    if (frustum.Intersects(p, radius)) order.push_back({glm::length(p - view.eye), s});
  }
  if (order.empty()) return;
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  glDisable(GL_CULL_FACE);
  glUseProgram(line_.id);
  SetMat4(line_["uViewProj"], view.viewProj);
  SetVec3(line_["uEye"], view.eye);
  // Fog is left out in orthographic views, unlike for lines.
  glUniform1i(line_["uFog"], env.fog && !view.orthographic);
  SetVec3(line_["uFogColor"], env.fogColor);
  glUniform2f(line_["uFogRange"], env.fogStart, env.fogEnd);
  glUniform1i(line_["uGlow"], 0);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(lineVao_);
  // The two triangles are the same for all sprites, so the indices are uploaded once and only the
  // corners change.
  const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  for (const auto& [distance, s] : order) {
    const Vec3 p = s->transform().position();
    const Vec3 scale = s->transform().lossyScale();
    Vec3 right, up;
    if (s->billboard) {
      // Upright towards the camera: right is level, up follows the view.
      const Vec3 toEye = glm::normalize(view.eye - p);
      right = glm::cross(kUp, -toEye);
      // Seen from straight above or below, the up axis and the view direction are parallel and
      // their cross product is almost zero; the camera's own right replaces it, as normalizing
      // would divide by zero.
      right = glm::dot(right, right) < 1e-8f ? view.right : glm::normalize(right);
      up = glm::normalize(glm::cross(-toEye, right));
    } else {
      right = s->transform().right();
      up = s->transform().up();
    }
    // Half extents along each axis, so the sprite is centred on its position.
    const Vec3 hx = right * (0.5f * s->size.x * scale.x), hy = up * (0.5f * s->size.y * scale.y);
    const Vec4 c = s->color;
    // Corners run from lower left through lower right and upper right to upper left, which the
    // indices rely on. The second uv coordinate is 1 at the bottom and 0 at the top.
    const GpuVertex v[4] = {
        {{(p - hx - hy).x, (p - hx - hy).y, (p - hx - hy).z}, {0, 0, -1}, {c.r, c.g, c.b, c.a}, {0, 1}},
        {{(p + hx - hy).x, (p + hx - hy).y, (p + hx - hy).z}, {0, 0, -1}, {c.r, c.g, c.b, c.a}, {1, 1}},
        {{(p + hx + hy).x, (p + hx + hy).y, (p + hx + hy).z}, {0, 0, -1}, {c.r, c.g, c.b, c.a}, {1, 0}},
        {{(p - hx + hy).x, (p - hx + hy).y, (p - hx + hy).z}, {0, 0, -1}, {c.r, c.g, c.b, c.a}, {0, 0}},
    };
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(s->texture));
    // One draw per sprite keeps the far-to-near order even when neighbours use different textures.
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    renderer_.stats_.drawCalls++;
  }
}

// Draws drops without any vertex data: the vertex array is empty, so the shader has only the
// vertex number and the uniforms to place them.
void GlRenderer::DrawRain(const View& view) {
  if (renderer_.rain_.empty()) return;
  const QualityLevel& q = renderer_.quality().current();
  glUseProgram(rain_.id);
  SetMat4(rain_["uViewProj"], view.viewProj);
  SetVec3(rain_["uEye"], view.eye);
  // The time is wrapped while still a double. As a float, 100000 seconds moves in steps of about
  // 0.008, while values under 3600 keep steps of at most 0.00025, so the fall stays smooth.
  glUniform1f(rain_["uTime"], static_cast<float>(std::fmod(renderer_.time(), 3600.0)));
  glBindVertexArray(emptyVao_);
  for (RainEffect* rain : renderer_.rain_) {
    const int drops = rain->DropCount(q);
    // A count of zero or less at this quality level skips the effect before any of its uniforms
    // are set.
    if (drops <= 0) continue;
    glUniform1f(rain_["uRadius"], rain->radius);
    glUniform1f(rain_["uHeight"], rain->height);
    glUniform1f(rain_["uSpeed"], rain->fallSpeed);
    glUniform1f(rain_["uLength"], rain->streakLength);
    SetVec3(rain_["uWind"], rain->wind);
    SetVec4(rain_["uColor"], rain->color);
    // Two vertices make one streak, so 500 drops need 1000.
    glDrawArrays(GL_LINES, 0, drops * 2);
    renderer_.stats_.drawCalls++;
  }
}

}  // namespace ks
