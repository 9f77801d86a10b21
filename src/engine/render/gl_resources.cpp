// GPU copies of meshes, textures, render targets and UI images, and the off-screen targets.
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

namespace ks {

using namespace gl;

// Finds the GPU copy by mesh id and refills its buffers only when the mesh's version has moved on.
// instanceVbo_ must exist before the first upload. The returned reference survives later
// insertions into meshes_, but not the erasure of its own entry.
GlRenderer::GpuMesh& GlRenderer::Upload(const MeshPtr& mesh) {
  GpuMesh& g = meshes_[mesh->id()];
  if (g.vao && g.version == mesh->version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    PointVertexAttributes();
    // An attribute pointer remembers the buffer bound to GL_ARRAY_BUFFER when it is set, so the
    // switch to instanceVbo_ has to come after the mesh's own attributes and before the instance
    // ones.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Slots 4 to 8 are the four model matrix columns and the tint of the lit vertex shader.
    // Divisor 1 moves them on once per instance instead of once per vertex.
    for (int i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribDivisor(4 + i, 1);
    }
    PointInstanceAttributes(0);
    // The VAO itself stores this binding, so it has to be made while g.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  }
  // The positions set the vertex count and shorter arrays are filled up: with 24 positions and 10
  // normals, vertices 10 to 23 get kUp. Missing colours become ones and missing uvs zero.
  std::vector<GpuVertex> vertices(mesh->positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    GpuVertex& v = vertices[i];
    const Vec3 p = mesh->positions[i];
    const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : kUp;
    const Vec4 c = i < mesh->colors.size() ? mesh->colors[i] : Vec4(1.0f);
    const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.0f);
    v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
  }
  // Binding the VAO brings back its index buffer, which is how the GL_ELEMENT_ARRAY_BUFFER upload
  // below reaches g.ibo on a refill too.
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  // Left bound, the VAO would take on the next index buffer bound anywhere else.
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh->indices.size());
  g.version = mesh->version();
  // A weak reference: the cache does not keep the mesh alive.
  g.owner = mesh;
  return g;
}

// Uploads when the version differs, else returns the cached name. Only an upload leaves the
// texture bound, so callers have to bind the result themselves. The smooth and repeat flags are
// read during an upload, so a change to them shows with the next version.
GLuint GlRenderer::TextureFor(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return whiteTexture_;
  if (texture->isRenderTarget()) return RenderTargetFor(texture).texture;
  GpuTexture& g = textures_[texture->id()];
  if (g.texture && g.version == texture->version()) return g.texture;
  if (!g.texture) glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  // Rows are tightly packed: a width of 3 takes 12 bytes, which an alignment of 8 left set
  // elsewhere would round up to 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels().data());
  // Has to follow each upload of level 0, or the trilinear filter would blend in smaller levels
  // made from the old pixels.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, texture->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture->smooth ? GL_LINEAR : GL_NEAREST);
  const GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  g.version = texture->version();
  g.owner = texture;
  return g.texture;
}

// Storage is allocated once per texture id, at the size the texture has then; later calls return
// the same entry. The first call leaves the new framebuffer bound, so bind the target to draw to
// after calling this.
GlRenderer::GpuTexture& GlRenderer::RenderTargetFor(const std::shared_ptr<const Texture>& texture) {
  GpuTexture& g = textures_[texture->id()];
  if (g.fbo) return g;
  glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with only level 0 here the texture would be
  // incomplete and could not be sampled properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &g.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, texture->width(), texture->height());
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  g.version = texture->version();
  g.owner = texture;
  return g;
}

// Works like TextureFor, but keeps the frame of last use instead of an owner. An unusable image
// returns before the map is touched, so it leaves no entry.
GLuint GlRenderer::UiTextureFor(const UiImagePtr& image) {
  // The buffer must hold 4 bytes per pixel, 8192 for 64 by 32, or the upload would read past its
  // end. The casts come before the multiplication because 30000 by 30000 by 4 does not fit a
  // 32-bit int.
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
    return whiteTexture_;
  GpuUiImage& g = uiImages_[image->id];
  // Set ahead of the version check so that a cache hit counts as use as well.
  g.lastUsed = frame_;
  if (g.texture && g.version == image->version) return g.texture;
  if (!g.texture) glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image->rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  g.version = image->version;
  return g.texture;
}

// Makes the GL names once and gives them new storage whenever the size or sample count asked for
// changes. A reallocation drops the old contents and leaves screenFbo_ bound; a call that changes
// nothing touches no binding.
void GlRenderer::EnsureScreenTarget(int width, int height, int samples) {
  if (screenFbo_ && screenWidth_ == width && screenHeight_ == height && screenSamples_ == samples) return;
  if (!screenFbo_) {
    glGenFramebuffers(1, &screenFbo_);
    glGenRenderbuffers(1, &screenColor_);
    glGenRenderbuffers(1, &screenDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
  // Colour and depth need the same sample count, or the framebuffer is incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
  screenWidth_ = width;
  screenHeight_ = height;
  screenSamples_ = samples;
}

// Same scheme as EnsureScreenTarget, but the colour goes to a texture, because the upscale and
// edge smoothing shaders sample it. Depth is only tested against, so a renderbuffer will do.
void GlRenderer::EnsureSceneTarget(int width, int height) {
  if (sceneFbo_ && sceneWidth_ == width && sceneHeight_ == height) return;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Edge smoothing relies on linear filtering to average texels when it reads between them, and on
  // clamping so that reads past the border do not wrap to the opposite side.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  sceneWidth_ = width;
  sceneHeight_ = height;
}

}  // namespace ks
