// The GL backend's programs, its lifetime and the frame: shadow map, cameras by depth, the
// scene put on the window, canvases on top.
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <stdexcept>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/render/camera.h"
#include "engine/render/gl_helpers.h"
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

using namespace gl;

// Asks GL for a uniform once and then answers from the cache. A name the program lacks gives -1,
// which is cached as well and which the glUniform calls ignore, so callers can set uniforms that a
// variant compiled out.
GLint GlRenderer::Program::operator[](const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  const GLint loc = glGetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

// Needs a current GL context, as it creates programs, vertex arrays, buffers and a texture right
// away.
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

  // A vertex array records the array buffer bound when each attribute pointer is set, so the
  // buffer is bound before the layout and later draws only bind the vertex array.
  auto vertexLayout = [](GLuint vao, GLuint vbo) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    PointVertexAttributes();
  };
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glGenBuffers(1, &lineIbo_);
  vertexLayout(lineVao_, lineVbo_);
  // The index buffer binding belongs to the bound vertex array, so this must happen while lineVao_
  // is still bound. DrawLines counts on it.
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
  // Unbound so that a later index buffer binding does not replace the one stored in uiVao_.
  glBindVertexArray(0);

  // One white pixel leaves a colour unchanged when multiplied with it, so things without an image
  // can use a shader that samples one.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Deletes no GL objects; that is the work of Release, which has to run while the context is still
// current.
GlRenderer::~GlRenderer() = default;

// Link throws on the first program that fails, so a renderer is never constructed with only some
// of its programs.
void GlRenderer::CreatePrograms() {
  shadow_.id = Link(shaders::kShadowVertex, shaders::kShadowFragment);
  sky_.id = Link(shaders::kSkyVertex, shaders::kSkyFragment);
  line_.id = Link(shaders::kLineVertex, shaders::kLineFragment);
  rain_.id = Link(shaders::kRainVertex, shaders::kRainFragment);
  ui_.id = Link(shaders::kUiVertex, shaders::kUiFragment);
  upscale_.id = Link(shaders::kPostVertex, shaders::kUpscaleFragment);
  edgeSmooth_.id = Link(shaders::kPostVertex, shaders::kEdgeSmoothFragment);
  // A sampler's unit is stored in the program, so it is set once here and the draw methods only
  // bind textures to that unit. Each program must be in use while its uniform is set.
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

// Returns the mesh shader for a set of feature bits, compiling it on first use and keeping it in
// litVariants_. The first draw with a new combination therefore pays for a compile. A new variant
// is left in use, which BindMaterial copes with because its `current` still holds another id.
GlRenderer::Program& GlRenderer::Lit(uint32_t features) {
  auto [it, fresh] = litVariants_.try_emplace(features);
  if (!fresh) return it->second;
  // The tap count is a number of 0 to 3 held in two bits, so it is always defined with its value,
  // while the other features are either defined or absent.
  std::string defines = "#define SHADOW_TAPS " + std::to_string((features >> kShadowTapsShift) & 3u) + "\n";
  const std::pair<uint32_t, const char*> names[] = {{kUnlit, "UNLIT"}, {kMainTexture, "MAIN_TEXTURE"},
                                                    {kDecal, "DECAL"}, {kGloss, "GLOSS"},
                                                    {kFog, "FOG"},     {kPointLights, "POINT_LIGHTS"}};
  for (const auto& [bit, name] : names)
    if (features & bit) defines += std::string("#define ") + name + "\n";
  auto withDefines = [&](const char* source) {
    std::string s = source;
    // GLSL wants the #version line first, so the defines and the common code go in right after the
    // first line break.
    const size_t afterVersion = s.find('\n') + 1;
    return s.insert(afterVersion, defines + shaders::kLitCommon);
  };
  Program& p = it->second;
  // The temporary strings live until the end of this statement, so the pointers stay valid
  // throughout Link.
  p.id = Link(withDefines(shaders::kLitVertex).c_str(), withDefines(shaders::kLitFragment).c_str());
  glUseProgram(p.id);
  // These units match the ones BindMaterial uses: 0 for the main texture and 1 for the decal. Unit
  // 2 is kept for the shadow map.
  glUniform1i(p["uMainTex"], 0);
  glUniform1i(p["uDecal"], 1);
  glUniform1i(p["uShadowMap"], 2);
  return p;
}

// Deletes all GL objects and sets their names to 0, which GL ignores on deletion, so a second call
// finds nothing to delete. Needs the context to be current.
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
    // Only textures used as render targets have a framebuffer and a depth buffer; the others hold
    // 0 here.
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
  for (ShadowMap& map : shadowMaps_) {
    if (map.fbo) glDeleteFramebuffers(1, &map.fbo);
    if (map.texture) glDeleteTextures(1, &map.texture);
    map = ShadowMap{};
  }
  shadowRead_ = nullptr;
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
  screenFbo_ = screenColor_ = screenDepth_ = 0;
}

// PresentPending runs before framebuffer 0 is bound, so it comes ahead of anything this renderer
// draws into the window.
void GlRenderer::BindWindow(GLenum target) {
  renderer_.PresentPending();
  glBindFramebuffer(target, 0);
}

// Runs one frame: interface lists, static batches, shadow map, cameras, then resolving and
// stretching the scene, and the overlay canvases last. Without a window, or with one of zero size,
// it returns before any GL call.
void GlRenderer::DrawFrame() {
  Window* window = renderer_.window();
  if (!window) return;
  ++frame_;
  const int width = window->drawableWidth(), height = window->drawableHeight();
  if (width <= 0 || height <= 0) return;
  const QualityLevel& q = renderer_.quality().current();

  // Collected once at the window's full size; the cameras and the final overlay pass all draw from
  // the same lists.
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
  // Reset first, so a frame that draws no shadow map does not keep the previous frame's.
  shadowRead_ = nullptr;
  // A scale of 0.05 becomes 0.1, and one above 1 becomes 1, so the scene is never drawn larger
  // than the window.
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
    // A camera with a texture draws at that texture's size. It is not counted among the cameras
    // and gets no canvases, as both come after the continue.
    if (camera->targetTexture) {
      if (!camera->targetTexture->isRenderTarget()) continue;
      GpuTexture& target = RenderTargetFor(camera->targetTexture);
      glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
      DrawCamera(*camera, camera->targetTexture->width(), camera->targetTexture->height());
      continue;
    }
    // The target is picked when the first screen camera comes up and cleared once, so later
    // cameras draw over earlier ones. Multisampling takes precedence: with 4 samples and a reduced
    // scale the scene goes to screenFbo_ first and to the scene texture afterwards.
    if (!screenBound) {
      if (samples > 1) {
        EnsureScreenTarget(sceneWidth, sceneHeight, samples);
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
      } else if (offScreen) {
        EnsureSceneTarget(sceneWidth, sceneHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
      } else {
        BindWindow();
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
    // When nothing goes off-screen the target is as large as the window, so a camera's canvases
    // can follow it directly; in a multisampled target they are resolved along with the scene.
    if (offScreen)
      uiAfter.push_back(camera);
    else
      DrawUiLists(uiLists_, camera, false, width, height);
  }
  // Multisampled pixels cannot be sampled as an ordinary texture, so they are averaged into the
  // scene texture or straight into the window.
  if (screenBound && samples > 1) {
    if (offScreen) EnsureSceneTarget(sceneWidth, sceneHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
    if (offScreen)
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo_);
    else
      BindWindow(GL_DRAW_FRAMEBUFFER);
    // The scissor test also clips blits, and a camera may have left it on.
    glDisable(GL_SCISSOR_TEST);
    // Source and destination have the same size, as resolving multisampled pixels requires; any
    // stretching is left to PresentScene. Only colour is copied, so depth does not reach the
    // window.
    glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (screenBound && offScreen) {
    PresentScene(width, height, q.postAntiAlias);
    // Drawn in the order of their cameras, now at the window's size.
    for (const Camera* camera : uiAfter) DrawUiLists(uiLists_, camera, false, width, height);
  }
  // The last framebuffer bound may belong to a camera's texture, so the window is bound again
  // before the final canvases.
  BindWindow();
  // With no screen camera nothing has cleared the window, and the canvases need a black background
  // instead of old contents.
  if (!screenBound) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The call without a camera comes last, so these canvases lie over the scene and the cameras'
  // own ones.
  DrawUiLists(uiLists_, nullptr, true, width, height);

  // Forget GPU copies of meshes, textures and images nobody holds any more.
  if (frame_ % 120 == 0) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
      if (it->second.owner.expired()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        // Erasing returns the next entry, so the iterator is advanced only when the entry is kept.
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
      // Images go by age instead of owner: more than 600 frames after lastUsed. With a sweep each
      // 120 frames, one is dropped 601 to 720 frames after that number.
      if (frame_ - it->second.lastUsed > 600) {
        glDeleteTextures(1, &it->second.texture);
        it = uiImages_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Nothing stays bound between frames, so GL calls made elsewhere cannot change the last vertex
  // array by accident.
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace ks
