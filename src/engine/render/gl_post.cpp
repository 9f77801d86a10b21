// The off-screen scene onto the window: stretched, or with its edges smoothed.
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

// Draws sceneColor_ over the whole window. The scene must be finished and resolved into that
// texture first. Culling and blending are still off on return.
void GlRenderer::PresentScene(int width, int height, bool smoothEdges) {
  BindWindow();
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  Program& p = smoothEdges ? edgeSmooth_ : upscale_;
  glUseProgram(p.id);
  // The step is one pixel of the scene, not of the window, because the smoothing samples the scene
  // texture: 960 wide gives 1/960.
  if (smoothEdges)
    glUniform2f(p["uTexel"], 1.0f / static_cast<float>(sceneWidth_), 1.0f / static_cast<float>(sceneHeight_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glBindVertexArray(emptyVao_);
  // Three vertices without buffers; the vertex shader places them from their number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  renderer_.stats_.drawCalls++;
  // Depth writes must be back on, since glClear leaves the depth buffer alone while they are
  // masked.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace ks
