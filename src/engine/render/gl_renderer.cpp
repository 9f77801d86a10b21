#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <stdexcept>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rain_effect.h"
#include "engine/render/renderer.h"
#include "engine/render/shadow_reach.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"

namespace ks {

namespace {

struct GpuVertex {
  float position[3];
  float normal[3];
  float color[4];
  float uv[2];
};

GLuint Compile(GLenum type, const char* source) {
  const GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return s;
}

GLuint Link(const char* vertex, const char* fragment) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    glDeleteProgram(p);
    throw std::runtime_error(std::string("program does not link: ") + log);
  }
  return p;
}

uint64_t GroupKey(uint64_t mesh, uint64_t material) { return mesh * 0x9E3779B97F4A7C15ull ^ material; }

float DistanceSquared(Vec3 a, Vec3 b) { return glm::dot(a - b, a - b); }

// Points the instance attributes (model matrix columns, tint) at `offset` in the bound buffer.
void PointInstanceAttributes(size_t offset) {
  const GLsizei stride = sizeof(Mat4) + sizeof(Vec4);
  for (int i = 0; i < 5; ++i)
    glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + static_cast<size_t>(i) * sizeof(Vec4)));
}

void SetMat4(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }
void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void SetVec4(GLint location, Vec4 v) { glUniform4f(location, v.x, v.y, v.z, v.w); }

}  // namespace

GLint GlRenderer::Program::operator[](const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const GLint loc = glGetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

GlRenderer::GlRenderer(Renderer& renderer) : renderer_(renderer) {
#if defined(__GLIBC__)
  // Mesa's software rasterizer frees and reallocates a few megabytes of binning memory every
  // frame. With glibc's default trim threshold the heap hands that back to the system each time
  // and every page faults in again, zero-filled, on the next frame: measured, a third of the
  // frame at the lower quality levels (bench/render_bench). Keep up to 32 MB of freed heap.
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
  CreatePrograms();
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  glGenBuffers(1, &transparentVbo_);

  auto vertexLayout = [](GLuint vao, GLuint vbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  };
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glGenBuffers(1, &lineIbo_);
  vertexLayout(lineVao_, lineVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, lineIbo_);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::CreatePrograms() {
  shadow_.id = Link(shaders::kShadowVertex, shaders::kShadowFragment);
  sky_.id = Link(shaders::kSkyVertex, shaders::kSkyFragment);
  line_.id = Link(shaders::kLineVertex, shaders::kLineFragment);
  rain_.id = Link(shaders::kRainVertex, shaders::kRainFragment);
  ui_.id = Link(shaders::kUiVertex, shaders::kUiFragment);
  upscale_.id = Link(shaders::kPostVertex, shaders::kUpscaleFragment);
  edgeSmooth_.id = Link(shaders::kPostVertex, shaders::kEdgeSmoothFragment);
  for (Program* p : {&upscale_, &edgeSmooth_}) {
    glUseProgram(p->id);
    glUniform1i((*p)["uScene"], 0);
  }
  glUseProgram(ui_.id);
  glUniform1i(ui_["uImage"], 0);
  glUseProgram(line_.id);
  glUniform1i(line_["uImage"], 0);
  glUseProgram(0);
  Lit(0);  // the plainest variant, so a broken shader shows at start
}

GlRenderer::Program& GlRenderer::Lit(uint32_t features) {
  auto [it, fresh] = litVariants_.try_emplace(features);
  if (!fresh) return it->second;
  std::string defines = "#define SHADOW_TAPS " + std::to_string((features >> kShadowTapsShift) & 3u) + "\n";
  const std::pair<uint32_t, const char*> names[] = {{kUnlit, "UNLIT"}, {kMainTexture, "MAIN_TEXTURE"},
                                                    {kDecal, "DECAL"}, {kGloss, "GLOSS"},
                                                    {kFog, "FOG"},     {kPointLights, "POINT_LIGHTS"}};
  for (const auto& [bit, name] : names)
    if (features & bit) defines += std::string("#define ") + name + "\n";
  auto withDefines = [&](const char* source) {
    std::string s = source;
    const size_t afterVersion = s.find('\n') + 1;
    return s.insert(afterVersion, defines + shaders::kLitCommon);
  };
  Program& p = it->second;
  p.id = Link(withDefines(shaders::kLitVertex).c_str(), withDefines(shaders::kLitFragment).c_str());
  glUseProgram(p.id);
  glUniform1i(p["uMainTex"], 0);
  glUniform1i(p["uDecal"], 1);
  glUniform1i(p["uShadowMap"], 2);
  return p;
}

void GlRenderer::Release() {
  for (Program* p : {&shadow_, &sky_, &line_, &rain_, &ui_, &upscale_, &edgeSmooth_})
    if (p->id) glDeleteProgram(std::exchange(p->id, 0));
  for (auto& [features, p] : litVariants_) glDeleteProgram(p.id);
  litVariants_.clear();
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  meshes_.clear();
  for (auto& [id, t] : textures_) {
    glDeleteTextures(1, &t.texture);
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
  }
  textures_.clear();
  for (auto& [id, t] : uiImages_) glDeleteTextures(1, &t.texture);
  uiImages_.clear();
  const GLuint vaos[] = {emptyVao_, lineVao_, uiVao_};
  glDeleteVertexArrays(3, vaos);
  const GLuint buffers[] = {instanceVbo_, transparentVbo_, lineVbo_, lineIbo_, uiVbo_, uiIbo_};
  glDeleteBuffers(6, buffers);
  glDeleteTextures(1, &whiteTexture_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
  if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
  if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  sceneWidth_ = sceneHeight_ = 0;
  screenWidth_ = screenHeight_ = screenSamples_ = 0;
  emptyVao_ = lineVao_ = uiVao_ = instanceVbo_ = transparentVbo_ = lineVbo_ = lineIbo_ = uiVbo_ = uiIbo_ = 0;
  whiteTexture_ = 0;
  shadowFbo_ = shadowTexture_ = screenFbo_ = screenColor_ = screenDepth_ = 0;
}

// ---- resources ----

GlRenderer::GpuMesh& GlRenderer::Upload(const MeshPtr& mesh) {
  GpuMesh& g = meshes_[mesh->id()];
  if (g.vao && g.version == mesh->version()) return g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                          reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < 5; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribDivisor(4 + i, 1);
    }
    PointInstanceAttributes(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  }
  std::vector<GpuVertex> vertices(mesh->positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    GpuVertex& v = vertices[i];
    const Vec3 p = mesh->positions[i];
    const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : kUp;
    const Vec4 c = i < mesh->colors.size() ? mesh->colors[i] : Vec4(1.0f);
    const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.0f);
    v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}};
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
               mesh->indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh->indices.size());
  g.version = mesh->version();
  g.owner = mesh;
  return g;
}

GLuint GlRenderer::TextureFor(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return whiteTexture_;
  if (texture->isRenderTarget()) return RenderTargetFor(texture).texture;
  GpuTexture& g = textures_[texture->id()];
  if (g.texture && g.version == texture->version()) return g.texture;
  if (!g.texture) glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels().data());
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

GlRenderer::GpuTexture& GlRenderer::RenderTargetFor(const std::shared_ptr<const Texture>& texture) {
  GpuTexture& g = textures_[texture->id()];
  if (g.fbo) return g;
  glGenTextures(1, &g.texture);
  glBindTexture(GL_TEXTURE_2D, g.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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

GLuint GlRenderer::UiTextureFor(const UiImagePtr& image) {
  if (!image || image->width <= 0 || image->height <= 0 ||
      image->rgba.size() < static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
    return whiteTexture_;
  GpuUiImage& g = uiImages_[image->id];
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
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
  screenWidth_ = width;
  screenHeight_ = height;
  screenSamples_ = samples;
}

void GlRenderer::EnsureSceneTarget(int width, int height) {
  if (sceneFbo_ && sceneWidth_ == width && sceneHeight_ == height) return;
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenTextures(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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

void GlRenderer::PresentScene(int width, int height, bool smoothEdges) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  Program& p = smoothEdges ? edgeSmooth_ : upscale_;
  glUseProgram(p.id);
  if (smoothEdges)
    glUniform2f(p["uTexel"], 1.0f / static_cast<float>(sceneWidth_), 1.0f / static_cast<float>(sceneHeight_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  renderer_.stats_.drawCalls++;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

// ---- the frame ----

void GlRenderer::DrawFrame() {
  Window* window = renderer_.window();
  if (!window) return;
  ++frame_;
  const int width = window->drawableWidth(), height = window->drawableHeight();
  if (width <= 0 || height <= 0) return;
  const QualityLevel& q = renderer_.quality().current();

  uiLists_.clear();
  for (const auto& service : renderer_.engine_.services())
    if (auto* source = dynamic_cast<UiDrawSource*>(service.get())) source->CollectUiDrawLists(width, height, uiLists_);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // our meshes wind clockwise seen from the front
  glCullFace(GL_BACK);

  UpdateStaticBatches();
  const std::vector<Camera*> cameras = renderer_.CamerasInDrawOrder();
  Camera* main = renderer_.mainCamera();
  const Light* sun = renderer_.sun();
  shadowsThisFrame_ = false;
  const float scale = std::clamp(renderer_.renderScale(), 0.1f, 1.0f);
  if (main && main->renderShadows && sun && sun->shadows && q.shadowMapSize > 0) {
    DrawShadowMap(*main, *sun, width, height, ShadowMapSizeFor(q.shadowMapSize, scale));
  }

  // The scene may be drawn smaller than the window (the render scale) or be smoothed after:
  // then it goes off-screen first and the UI is drawn on the window at its full size, sharp.
  const int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  const int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  const bool offScreen = q.postAntiAlias || sceneWidth != width || sceneHeight != height;
  const int samples = std::max(1, q.msaaSamples);
  bool screenBound = false;
  std::vector<const Camera*> uiAfter;  // screen cameras whose canvases wait for the window
  for (Camera* camera : cameras) {
    if (camera->targetTexture) {
      if (!camera->targetTexture->isRenderTarget()) continue;
      GpuTexture& target = RenderTargetFor(camera->targetTexture);
      glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
      DrawCamera(*camera, camera->targetTexture->width(), camera->targetTexture->height());
      continue;
    }
    if (!screenBound) {
      if (samples > 1) {
        EnsureScreenTarget(sceneWidth, sceneHeight, samples);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
      } else if (offScreen) {
        EnsureSceneTarget(sceneWidth, sceneHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
      } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
      }
      screenBound = true;
      // Nothing may show from a previous frame where no camera covers the window.
      glDisable(GL_SCISSOR_TEST);
      glViewport(0, 0, sceneWidth, sceneHeight);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawCamera(*camera, sceneWidth, sceneHeight);
    renderer_.stats_.cameras++;
    if (offScreen)
      uiAfter.push_back(camera);
    else
      DrawUiLists(uiLists_, camera, false, width, height);
  }
  if (screenBound && samples > 1) {
    if (offScreen) EnsureSceneTarget(sceneWidth, sceneHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, offScreen ? sceneFbo_ : 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (screenBound && offScreen) {
    PresentScene(width, height, q.postAntiAlias);
    for (const Camera* camera : uiAfter) DrawUiLists(uiLists_, camera, false, width, height);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!screenBound) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  DrawUiLists(uiLists_, nullptr, true, width, height);

  // Forget GPU copies of meshes, textures and images nobody holds any more.
  if (frame_ % 120 == 0) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.owner.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        it = meshes_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
      if (it->second.owner.expired()) {
        glDeleteTextures(1, &it->second.texture);
        if (it->second.fbo) glDeleteFramebuffers(1, &it->second.fbo);
        if (it->second.depth) glDeleteRenderbuffers(1, &it->second.depth);
        it = textures_.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = uiImages_.begin(); it != uiImages_.end();) {
      if (frame_ - it->second.lastUsed > 600) {
        glDeleteTextures(1, &it->second.texture);
        it = uiImages_.erase(it);
      } else {
        ++it;
      }
    }
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

void GlRenderer::UpdateStaticBatches() {
  constexpr float kCell = 32.0f;
  constexpr int kMaxMeshVertices = 4096;  // bigger meshes are drawn as they are
  auto eligible = [&](const MeshRenderer* r) {
    return renderer_.staticBatching && r->isStatic && r->mesh && r->material && !r->mesh->indices.empty() &&
           r->mesh->vertexCount() <= kMaxMeshVertices;
  };
  // A cheap fingerprint of every static renderer's mesh, material, pose and tint.
  uint64_t signature = 1469598103934665603ull;
  auto mix = [&](uint64_t v) { signature = (signature ^ v) * 1099511628211ull; };
  std::vector<MeshRenderer*> members;
  for (MeshRenderer* r : renderer_.meshRenderers_) {
    if (!eligible(r)) continue;
    members.push_back(r);
    mix(reinterpret_cast<uintptr_t>(r));
    mix(r->mesh->id() << 20 ^ r->mesh->version());
    mix(r->material->id() << 1 ^ (r->castShadows ? 1u : 0u));
    mix(static_cast<uint64_t>(r->gameObject().layer) << 2 ^ static_cast<uint64_t>(r->detail));
    const Mat4& m = r->worldMatrix();
    const float* f = &m[0][0];
    for (int i = 0; i < 16; i += 5) mix(std::hash<float>{}(f[i] + f[i + 1] * 3.0f + f[12 + i / 5]));
    mix(std::hash<float>{}(r->tint.r + r->tint.g * 3.0f + r->tint.b * 7.0f + r->tint.a * 11.0f));
  }
  mix(members.size());
  if (signature == staticSignature_) return;
  staticSignature_ = signature;
  staticBatches_.clear();
  baked_.clear();

  struct Bucket {
    std::vector<MeshRenderer*> members;
  };
  std::unordered_map<uint64_t, Bucket> buckets;
  for (MeshRenderer* r : members) {
    const Vec3 c = r->worldBounds().center;
    const int64_t cx = static_cast<int64_t>(std::floor(c.x / kCell)),
                  cz = static_cast<int64_t>(std::floor(c.z / kCell));
    uint64_t key = GroupKey(r->mesh->id(), r->material->id());
    key = key * 31 + static_cast<uint64_t>(cx & 0xffff) * 65536 + static_cast<uint64_t>(cz & 0xffff);
    key = key * 31 + static_cast<uint64_t>(r->gameObject().layer & 31) * 2 + (r->castShadows ? 1 : 0);
    key = key * 7 + static_cast<uint64_t>(r->detail);
    buckets[key].members.push_back(r);
  }
  for (auto& [key, bucket] : buckets) {
    if (bucket.members.size() < 2) continue;  // nothing to merge
    MeshBuilder merged;
    for (MeshRenderer* r : bucket.members) merged.AddMesh(*r->mesh, r->worldMatrix(), r->tint);
    StaticBatch b;
    b.mesh = merged.Build();
    b.material = bucket.members.front()->material;
    b.bounds = b.mesh->bounds();
    b.castShadows = bucket.members.front()->castShadows && b.material->castShadows &&
                    b.material->shading != Material::Shading::Transparent;
    b.layerBit = 1u << (bucket.members.front()->gameObject().layer & 31);
    b.detail = bucket.members.front()->detail;
    b.members = static_cast<int>(bucket.members.size());
    staticBatches_.push_back(std::move(b));
    for (MeshRenderer* r : bucket.members) baked_.insert(r);
  }
}

void GlRenderer::CollectGroups(const std::vector<MeshRenderer*>& renderers,
                               const std::vector<const StaticBatch*>& batches, bool shadowPass, Vec3 eye) {
  for (size_t i = 0; i < groupCount_; ++i) {
    groups_[i].instances.clear();
    groups_[i].distances.clear();
    groups_[i].represents = 0;
  }
  groupIndex_.clear();
  groupCount_ = 0;
  for (const StaticBatch* b : batches) {
    if (groupCount_ == groups_.size()) groups_.emplace_back();
    Group& g = groups_[groupCount_++];
    g.mesh = b->mesh;
    g.material = b->material;
    g.instances.push_back({Mat4(1.0f), Vec4(1.0f)});
    g.distances.push_back(DistanceSquared(b->bounds.center, eye));
    g.represents = b->members;
  }
  for (MeshRenderer* r : renderers) {
    if (shadowPass &&
        (!r->castShadows || !r->material->castShadows || r->material->shading == Material::Shading::Transparent))
      continue;
    const uint64_t key = GroupKey(r->mesh->id(), r->material->id());
    auto [it, fresh] = groupIndex_.try_emplace(key, groupCount_);
    if (fresh) {
      if (groupCount_ == groups_.size()) groups_.emplace_back();
      groups_[groupCount_].mesh = r->mesh;
      groups_[groupCount_].material = r->material;
      ++groupCount_;
    }
    groups_[it->second].instances.push_back({r->worldMatrix(), r->tint});
    if (!shadowPass) groups_[it->second].distances.push_back(DistanceSquared(r->worldBounds().center, eye));
    groups_[it->second].represents++;
  }
  // One upload for the whole pass; each group draws from its own stretch of the buffer.
  instanceScratch_.clear();
  for (size_t i = 0; i < groupCount_; ++i)
    instanceScratch_.insert(instanceScratch_.end(), groups_[i].instances.begin(), groups_[i].instances.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(Instance)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(Instance)),
                  instanceScratch_.data());
}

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

GlRenderer::Program& GlRenderer::BindMaterial(const Group& g, const View& view, GLuint& current) {
  const Material& m = *g.material;
  const TexturePtr mainTexture = m.GetTexture("_MainTex");
  const TexturePtr decal = m.GetTexture("_1Decal");
  const float gloss = m.GetFloat("_Glossiness", 0.0f);
  uint32_t features = frameFeatures_;
  if (m.shading == Material::Shading::Unlit)
    features = (features & kFog) | kUnlit;
  else if (gloss > 0.0f)
    features |= kGloss;
  if (mainTexture) features |= kMainTexture;
  if (decal) features |= kDecal;
  Program& program = Lit(features);
  if (program.id != current) {
    current = program.id;
    glUseProgram(current);
    if (std::find(environmentSet_.begin(), environmentSet_.end(), features) == environmentSet_.end()) {
      SetEnvironmentUniforms(program, view);
      environmentSet_.push_back(features);
    }
  }
  SetVec4(program["uColor"], m.color());
  SetVec3(program["uEmission"], Vec3(m.GetColor("_EmissionColor", Vec4(0.0f))));
  glUniform1f(program["uGloss"], gloss);
  if (mainTexture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(mainTexture));
  }
  if (decal) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, TextureFor(decal));
    glActiveTexture(GL_TEXTURE0);
  }
  return program;
}

void GlRenderer::CountDraw(const Group& g, size_t instances, GLsizei indexCount) {
  renderer_.stats_.drawCalls++;
  renderer_.stats_.triangles += static_cast<long>(indexCount / 3) * static_cast<long>(instances);
  // A merged batch is one instance standing for all the renderers in it.
  if (g.represents > static_cast<int>(g.instances.size())) {
    renderer_.stats_.instances += g.represents;
    renderer_.stats_.staticBatches++;
  } else {
    renderer_.stats_.instances += static_cast<int>(instances);
  }
}

void GlRenderer::DrawLitGroups(const View& view) {
  size_t offset = 0;
  GLuint current = 0;
  for (size_t i = 0; i < groupCount_; ++i) {
    Group& g = groups_[i];
    const size_t start = offset;
    offset += g.instances.size();
    if (g.material->shading == Material::Shading::Transparent) continue;
    BindMaterial(g, view, current);
    GpuMesh& gpu = Upload(g.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstanceAttributes(start * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(g.instances.size()));
    CountDraw(g, g.instances.size(), gpu.indexCount);
  }
}

void GlRenderer::DrawTransparent(const View& view) {
  blendOrder_.clear();
  for (size_t i = 0; i < groupCount_; ++i) {
    const Group& g = groups_[i];
    if (g.material->shading != Material::Shading::Transparent) continue;
    for (size_t j = 0; j < g.instances.size(); ++j)
      blendOrder_.push_back({g.distances[j], static_cast<uint32_t>(i), static_cast<uint32_t>(j)});
  }
  if (blendOrder_.empty()) return;
  std::stable_sort(blendOrder_.begin(), blendOrder_.end(),
                   [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  blendInstances_.clear();
  for (const Blended& b : blendOrder_) blendInstances_.push_back(groups_[b.group].instances[b.instance]);
  glBindBuffer(GL_ARRAY_BUFFER, transparentVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blendInstances_.size() * sizeof(Instance)),
               blendInstances_.data(), GL_STREAM_DRAW);
  // Neighbours in that order that share a group still go in one instanced draw.
  GLuint current = 0;
  for (size_t first = 0; first < blendOrder_.size();) {
    size_t end = first + 1;
    while (end < blendOrder_.size() && blendOrder_[end].group == blendOrder_[first].group) ++end;
    const Group& g = groups_[blendOrder_[first].group];
    BindMaterial(g, view, current);
    GpuMesh& gpu = Upload(g.mesh);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, transparentVbo_);
    PointInstanceAttributes(first * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - first));
    CountDraw(g, end - first, gpu.indexCount);
    first = end;
  }
}

void GlRenderer::DrawShadowMap(const Camera& mainCamera, const Light& sun, int targetWidth, int targetHeight,
                               int mapSize) {
  const QualityLevel& q = renderer_.quality().current();
  if (shadowSize_ != mapSize) {
    if (!shadowTexture_) {
      glGenTextures(1, &shadowTexture_);
      glGenFramebuffers(1, &shadowFbo_);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mapSize, mapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadowSize_ = mapSize;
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
  const float texel = 2.0f * radius / static_cast<float>(shadowSize_);
  Vec3 local = glm::inverse(lightRotation) * center;
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;
  center = lightRotation * local;
  const float depthReach = radius + 150.0f;  // casters up to this far towards the sun
  const Mat4 view = ViewMatrix(center - rays * depthReach, lightRotation);
  const Mat4 proj = OrthographicProjection(radius, 1.0f, 0.1f, depthReach + radius);
  const Mat4 lightViewProj = proj * view;
  const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  shadowMatrix_ = toTexture * lightViewProj;
  shadowTexel_ = 1.0f / static_cast<float>(shadowSize_);
  shadowNormalOffset_ = texel * 1.5f;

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
    if (r->castShadows && (mainCamera.cullingMask & layerBit)) casters.push_back(r);
  }
  std::vector<const StaticBatch*> batches;
  for (const StaticBatch& b : staticBatches_) {
    if (!frustum.Intersects(b.bounds)) continue;
    receives(*b.material, b.bounds, b.layerBit);
    if (b.castShadows && (mainCamera.cullingMask & b.layerBit)) batches.push_back(&b);
  }
  // Only casters whose shadow can fall on something a camera shows (every camera drawn this
  // frame that sees a receiver's layer reads the map): what the others would put in it is never
  // read. The margin covers the filter's taps and the normal offset.
  const float margin = shadowNormalOffset_ + texel * static_cast<float>(q.shadowFilterTaps + 2);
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
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);  // thin things (planes, signs) cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadow_.id);
  SetMat4(shadow_["uViewProj"], lightViewProj);
  CollectGroups(casters, batches, true, eye);
  DrawShadowGroups();
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowsThisFrame_ = true;
}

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
    if (!frustum.Intersects(pos, l->range)) continue;
    nearLights.push_back({glm::length(pos - view.eye), l});
  }
  const size_t count = std::min<size_t>(nearLights.size(), static_cast<size_t>(std::min(q.maxPointLights, 16)));
  std::partial_sort(nearLights.begin(), nearLights.begin() + static_cast<long>(count), nearLights.end(),
                    [](const Near& a, const Near& b) { return a.distance < b.distance; });
  pointPositions_.clear();
  pointColors_.clear();
  for (size_t i = 0; i < count; ++i) {
    const Light* l = nearLights[i].light;
    pointPositions_.push_back(Vec4(l->transform().position(), std::max(l->range, 0.01f)));
    pointColors_.push_back(l->color * l->intensity);
  }
  frameFeatures_ = 0;
  if (env.fog && !view.orthographic) frameFeatures_ |= kFog;
  if (count) frameFeatures_ |= kPointLights;
  if (shadowsThisFrame_)
    frameFeatures_ |= static_cast<uint32_t>(std::clamp(q.shadowFilterTaps, 1, 3)) << kShadowTapsShift;
  environmentSet_.clear();
}

void GlRenderer::SetEnvironmentUniforms(Program& p, const View& view) {
  const SkyAndFog& env = renderer_.environment();
  const QualityLevel& q = renderer_.quality().current();
  const Light* sun = renderer_.sun();
  Vec3 toSun = glm::normalize(Vec3(0.3f, 1.0f, -0.4f));
  Vec3 sunColor(0.0f);
  if (sun) {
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
  glUniform2f(p["uFogRange"], std::min(env.fogStart, fogEnd * 0.5f), fogEnd);
  SetVec3(p["uEye"], view.eye);
  SetMat4(p["uViewProj"], view.viewProj);
  glUniform1f(p["uShadowTexel"], shadowTexel_);
  glUniform1f(p["uShadowNormalOffset"], shadowNormalOffset_);
  SetMat4(p["uShadowMatrix"], shadowMatrix_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  const GLsizei count = static_cast<GLsizei>(pointPositions_.size());
  glUniform1i(p["uPointCount"], count);
  if (count) {
    glUniform4fv(p["uPointPosition"], count, glm::value_ptr(pointPositions_[0]));
    glUniform3fv(p["uPointColor"], count, glm::value_ptr(pointColors_[0]));
  }
}

void GlRenderer::DrawCamera(Camera& camera, int targetWidth, int targetHeight) {
  const Vec4 px = camera.PixelRect(targetWidth, targetHeight);
  const int x = static_cast<int>(std::lround(px.x)), y = static_cast<int>(std::lround(px.y));
  const int w = static_cast<int>(std::lround(px.z)), h = static_cast<int>(std::lround(px.w));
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
  glEnable(GL_SCISSOR_TEST);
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
      const float reach = view.orthographic
                              ? camera.farClipPlane
                              : DrawReach(b.detail, renderer_.quality().current(), renderer_.environment());
      if ((camera.cullingMask & b.layerBit) && b.bounds.Distance(view.eye) <= reach && frustum.Intersects(b.bounds))
        batches.push_back(&b);
    }
    std::sort(batches.begin(), batches.end(), [&](const StaticBatch* a, const StaticBatch* b) {
      return glm::length(a->bounds.center - view.eye) < glm::length(b->bounds.center - view.eye);
    });
  }
  sortScratch_.clear();
  for (MeshRenderer* r : visible) {
    const Vec3 d = r->worldBounds().center - view.eye;
    sortScratch_.push_back({glm::dot(d, d), r});
  }
  std::sort(sortScratch_.begin(), sortScratch_.end(),
            [](const std::pair<float, MeshRenderer*>& a, const std::pair<float, MeshRenderer*>& b) {
              return a.first < b.first;
            });
  for (size_t i = 0; i < visible.size(); ++i) visible[i] = sortScratch_[i].second;
  CollectGroups(visible, batches, false, view.eye);
  DrawLitGroups(view);
  if (camera.clearFlags == Camera::ClearFlags::Sky) DrawSky(view);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawTransparent(view);
  DrawLines(view);
  DrawSprites(view);
  if (camera.renderEffects) DrawRain(view);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawSky(const View& view) {
  const SkyAndFog& env = renderer_.environment();
  const Light* sun = renderer_.sun();
  glEnable(GL_DEPTH_TEST);  // at the far plane: only where nothing was drawn
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_.id);
  SetMat4(sky_["uInverseViewProj"], glm::inverse(view.viewProj));
  SetVec3(sky_["uZenith"], env.skyZenith);
  SetVec3(sky_["uHorizon"], env.skyHorizon);
  SetVec3(sky_["uGround"], env.skyGround);
  const bool disc = sun && env.sunDiscDegrees > 0.0f;
  SetVec3(sky_["uSunDir"], sun ? -glm::normalize(sun->transform().forward()) : kUp);
  SetVec3(sky_["uSunColor"], sun ? sun->color * std::min(sun->intensity, 1.5f) : Vec3(0.0f));
  glUniform1f(sky_["uSunCos"], disc ? std::cos(glm::radians(env.sunDiscDegrees * 0.5f)) : 2.0f);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  renderer_.stats_.drawCalls++;
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawLines(const View& view) {
  if (renderer_.lines_.empty()) return;
  const SkyAndFog& env = renderer_.environment();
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
  std::vector<Vec3> corners, world;
  std::vector<float> across;
  std::vector<uint32_t> indices;
  std::vector<GpuVertex> vertices;
  for (LineRenderer* line : renderer_.lines_) {
    if (line->points.size() < 2 || line->width <= 0.0f) continue;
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
      vertices.resize(corners.size());
      for (size_t i = 0; i < corners.size(); ++i)
        vertices[i] = {{corners[i].x, corners[i].y, corners[i].z}, {0, 1, 0}, {c.r, c.g, c.b, c.a}, {0, across[i]}};
      glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                   GL_STREAM_DRAW);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                   GL_STREAM_DRAW);
      glUniform1i(line_["uGlow"], halo);
      if (halo) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
      // A flat ribbon on the road would fight with it for depth: draw it slightly towards us.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
      glDisable(GL_POLYGON_OFFSET_FILL);
      renderer_.stats_.drawCalls++;
    }
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::DrawSprites(const View& view) {
  if (renderer_.sprites_.empty()) return;
  const SkyAndFog& env = renderer_.environment();
  const Frustum frustum(view.viewProj);
  // Farthest first, so nearer sprites blend over farther ones.
  std::vector<std::pair<float, SpriteRenderer*>> order;
  for (SpriteRenderer* s : renderer_.sprites_) {
    const Vec3 p = s->transform().position();
    const Vec3 scale = s->transform().lossyScale();
    const float radius = 0.5f * glm::length(s->size * Vec2(scale));
    if (frustum.Intersects(p, radius)) order.push_back({glm::length(p - view.eye), s});
  }
  if (order.empty()) return;
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  glDisable(GL_CULL_FACE);
  glUseProgram(line_.id);
  SetMat4(line_["uViewProj"], view.viewProj);
  SetVec3(line_["uEye"], view.eye);
  glUniform1i(line_["uFog"], env.fog && !view.orthographic);
  SetVec3(line_["uFogColor"], env.fogColor);
  glUniform2f(line_["uFogRange"], env.fogStart, env.fogEnd);
  glUniform1i(line_["uGlow"], 0);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(lineVao_);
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
      right = glm::dot(right, right) < 1e-8f ? view.right : glm::normalize(right);
      up = glm::normalize(glm::cross(-toEye, right));
    } else {
      right = s->transform().right();
      up = s->transform().up();
    }
    const Vec3 hx = right * (0.5f * s->size.x * scale.x), hy = up * (0.5f * s->size.y * scale.y);
    const Vec4 c = s->color;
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
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    renderer_.stats_.drawCalls++;
  }
}

void GlRenderer::DrawRain(const View& view) {
  if (renderer_.rain_.empty()) return;
  const QualityLevel& q = renderer_.quality().current();
  glUseProgram(rain_.id);
  SetMat4(rain_["uViewProj"], view.viewProj);
  SetVec3(rain_["uEye"], view.eye);
  glUniform1f(rain_["uTime"], static_cast<float>(std::fmod(renderer_.time(), 3600.0)));
  glBindVertexArray(emptyVao_);
  for (RainEffect* rain : renderer_.rain_) {
    const int drops = rain->DropCount(q);
    if (drops <= 0) continue;
    glUniform1f(rain_["uRadius"], rain->radius);
    glUniform1f(rain_["uHeight"], rain->height);
    glUniform1f(rain_["uSpeed"], rain->fallSpeed);
    glUniform1f(rain_["uLength"], rain->streakLength);
    SetVec3(rain_["uWind"], rain->wind);
    SetVec4(rain_["uColor"], rain->color);
    glDrawArrays(GL_LINES, 0, drops * 2);
    renderer_.stats_.drawCalls++;
  }
}

void GlRenderer::DrawUiLists(const std::vector<const UiDrawList*>& lists, const void* camera, bool overlay, int width,
                             int height) {
  bool begun = false, flipped = false;
  for (const UiDrawList* list : lists) {
    if (overlay ? list->camera != nullptr : list->camera != camera) continue;
    if (list->vertices.empty() || list->indices.empty()) continue;
    if (!begun) {
      glViewport(0, 0, width, height);
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glUseProgram(ui_.id);
      glUniform2f(ui_["uScreen"], static_cast<float>(width), static_cast<float>(height));
      glUniform1i(ui_["uFlipV"], 0);
      glBindVertexArray(uiVao_);
      glActiveTexture(GL_TEXTURE0);
      begun = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->vertices.size() * sizeof(UiVertex)),
                 list->vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->indices.size() * sizeof(uint32_t)),
                 list->indices.data(), GL_STREAM_DRAW);
    for (const UiBatch& batch : list->batches) {
      if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list->indices.size()) continue;
      if (batch.clip.z >= 0.0f) {
        // The canvas measures from the top left; GL from the bottom left.
        const int cx = static_cast<int>(std::floor(batch.clip.x));
        const int cw = static_cast<int>(std::ceil(batch.clip.x + batch.clip.z)) - cx;
        const int cyTop = static_cast<int>(std::floor(batch.clip.y));
        const int ch = static_cast<int>(std::ceil(batch.clip.y + batch.clip.w)) - cyTop;
        glEnable(GL_SCISSOR_TEST);
        glScissor(cx, height - cyTop - ch, std::max(cw, 0), std::max(ch, 0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      bool flip = false;
      GLuint texture = 0;
      if (batch.engineTexture) {
        // The draw list's contract: an engine texture is a ks::Texture.
        const std::shared_ptr<const Texture> t = std::static_pointer_cast<const Texture>(batch.engineTexture);
        flip = t->isRenderTarget();
        texture = TextureFor(t);
      } else {
        texture = UiTextureFor(batch.image);
      }
      if (flip != flipped) glUniform1i(ui_["uFlipV"], flipped = flip);
      glBindTexture(GL_TEXTURE_2D, texture);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint32_t)));
      renderer_.stats_.uiBatches++;
      renderer_.stats_.drawCalls++;
    }
  }
  if (begun) {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
  }
}

}  // namespace ks
