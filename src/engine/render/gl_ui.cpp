// The UI canvases' draw lists: batched quads with their images.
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

// Draws the lists of one pass: with `overlay` those that have no camera, otherwise those whose
// camera pointer equals `camera`. GL state is set up when the first list with something to draw
// turns up and put back at the end, so a call that matches nothing leaves GL untouched.
void GlRenderer::DrawUiLists(const std::vector<const UiDrawList*>& lists, const void* camera, bool overlay, int width,
                             int height) {
  // `flipped` mirrors what uFlipV holds on the GPU, which is why both start out as zero.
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
      // Alpha has its own factors so that coverage adds up in the target: 0.5 drawn over 0.5
      // leaves 0.75, where the colour factors would leave 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glUseProgram(ui_.id);
      glUniform2f(ui_["uScreen"], static_cast<float>(width), static_cast<float>(height));
      glUniform1i(ui_["uFlipV"], 0);
      // The index buffer binding belongs to the vertex array, so this must be bound before the
      // index upload below.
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
      // A batch may not read past the uploaded indices: one starting at 6 with 6 indices needs a
      // list of at least 12.
      if (batch.indexCount == 0 || batch.firstIndex + batch.indexCount > list->indices.size()) continue;
      // A negative clip width means unclipped; a width of zero still clips, and hides the whole
      // batch.
      if (batch.clip.z >= 0.0f) {
        // The canvas measures from the top left; GL from the bottom left.
        const int cx = static_cast<int>(std::floor(batch.clip.x));
        // Edges round outwards so partly covered pixels stay: x 10.4 and width 20.2 give 10 to 31,
        // 21 pixels wide.
        const int cw = static_cast<int>(std::ceil(batch.clip.x + batch.clip.z)) - cx;
        const int cyTop = static_cast<int>(std::floor(batch.clip.y));
        const int ch = static_cast<int>(std::ceil(batch.clip.y + batch.clip.w)) - cyTop;
        glEnable(GL_SCISSOR_TEST);
        // In a target 600 high, a clip 50 high starting 100 from the top begins at 600 - 100 - 50
        // = 450. GL rejects negative sizes, hence the clamps.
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
      // With an index buffer bound, the last argument is a byte offset into it, not a pointer to
      // memory.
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
