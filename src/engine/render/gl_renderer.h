#pragma once
// The OpenGL side of the renderer (private to this folder): programs, GPU copies of meshes,
// textures and UI images, the shadow map, the multisampled screen target and the off-screen
// scene target (drawn smaller than the window, or smoothed, then put on the window).
#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/draw_reach.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/ui/ui_draw_list.h"

namespace ks {

class Renderer;
class Camera;
class Light;

class GlRenderer {
 public:
  explicit GlRenderer(Renderer& renderer);
  ~GlRenderer();
  void DrawFrame();
  // Hands the commands issued so far to the rasterizer without waiting for it.
  void Flush() { glFlush(); }
  // Deletes every GL object (the context must be current).
  void Release();

 private:
  struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct GpuTexture {
    std::weak_ptr<const Texture> owner;
    uint32_t version = 0;
    GLuint texture = 0, fbo = 0, depth = 0;
  };
  struct GpuUiImage {
    uint32_t version = 0;
    GLuint texture = 0;
    int64_t lastUsed = 0;
  };
  struct Instance {
    Mat4 model;
    Vec4 tint;
  };
  struct Group {
    MeshPtr mesh;
    MaterialPtr material;
    std::vector<Instance> instances;
    std::vector<float> distances;  // per instance: squared distance of its bounds centre to the eye
    int represents = 0;            // renderers behind the instances (a merged batch stands for many)
  };
  // Static renderers merged by mesh, material and place.
  struct StaticBatch {
    MeshPtr mesh;
    MaterialPtr material;
    Bounds bounds;
    bool castShadows = true;
    uint32_t layerBit = 1;
    DrawDetail detail = DrawDetail::Scenery;
    int members = 0;
  };
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint operator[](const char* name);
  };
  struct View {
    Mat4 viewProj{1.0f};
    Vec3 eye{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    bool orthographic = false;  // maps: no distance fog
  };

  enum LitFeature : uint32_t {
    kUnlit = 1u << 0,
    kMainTexture = 1u << 1,
    kDecal = 1u << 2,
    kGloss = 1u << 3,
    kFog = 1u << 4,
    kPointLights = 1u << 5,
    kShadowTapsShift = 6,  // two bits: 0..3 taps per side
  };
  void CreatePrograms();
  Program& Lit(uint32_t features);
  GpuMesh& Upload(const MeshPtr& mesh);
  GLuint TextureFor(const std::shared_ptr<const Texture>& texture);
  GpuTexture& RenderTargetFor(const std::shared_ptr<const Texture>& texture);
  GLuint UiTextureFor(const UiImagePtr& image);
  void EnsureScreenTarget(int width, int height, int samples);
  void EnsureSceneTarget(int width, int height);
  // The off-screen scene onto the window's whole back buffer: smoothed, or stretched.
  void PresentScene(int width, int height, bool smoothEdges);
  // Binds the window's back buffer for drawing (`target` GL_FRAMEBUFFER or GL_DRAW_FRAMEBUFFER),
  // first showing the frame before when it waits to be presented late: by then this frame's
  // shadow map and scene are in the rasterizer's hands, and its threads fill the last frame's
  // pixels while ours works them out.
  void BindWindow(GLenum target = GL_FRAMEBUFFER);

  // Groups the renderers the view sees by mesh and material, each drawn with its far mesh past
  // its kind's lod distance from `eye` (LodDistance), if `farMeshes`.
  void CollectGroups(const std::vector<class MeshRenderer*>& renderers, const std::vector<const StaticBatch*>& batches,
                     bool shadowPass, Vec3 eye, bool farMeshes);
  // Rebuilds the merged batches when the static renderers changed.
  void UpdateStaticBatches();
  bool Baked(const MeshRenderer* r) const { return baked_.count(r) != 0; }
  void DrawShadowGroups();
  void DrawLitGroups(const View& view);
  // Transparent instances of every group, farthest first, so nearer surfaces blend over
  // farther ones whatever mesh or material they share.
  void DrawTransparent(const View& view);
  // Chooses the program for the group's material (setting the camera's uniforms the first time
  // a variant is used), its colours and textures. Returns the program bound.
  Program& BindMaterial(const Group& g, const View& view, GLuint& current);
  void CountDraw(const Group& g, size_t instances, GLsizei indexCount);
  // Per camera: which point lights, which frame-wide features.
  void PrepareLighting(const View& view);
  // The window's drawable size: cameras' views (the main one's fits the map) follow from it.
  void DrawShadowMap(const Camera& mainCamera, const Light& sun, int targetWidth, int targetHeight, int mapSize);
  void DrawCamera(Camera& camera, int targetWidth, int targetHeight);
  void DrawSky(const View& view);
  void DrawLines(const View& view);
  void DrawRain(const View& view);
  void DrawSprites(const View& view);
  void DrawUiLists(const std::vector<const UiDrawList*>& lists, const void* camera, bool overlay, int width,
                   int height);
  void SetEnvironmentUniforms(Program& p, const View& view);
  std::unordered_map<uint32_t, Program> litVariants_;
  std::vector<StaticBatch> staticBatches_;
  std::unordered_set<const MeshRenderer*> baked_;
  uint64_t staticSignature_ = 0;
  uint32_t frameFeatures_ = 0;
  std::vector<uint32_t> environmentSet_;  // variants given this camera's uniforms

  Renderer& renderer_;
  Program shadow_, sky_, line_, rain_, ui_, upscale_, edgeSmooth_;
  GLuint emptyVao_ = 0;
  GLuint instanceVbo_ = 0;
  GLuint lineVao_ = 0, lineVbo_ = 0, lineIbo_ = 0;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  GLuint whiteTexture_ = 0;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<uint64_t, GpuTexture> textures_;
  std::unordered_map<uint64_t, GpuUiImage> uiImages_;

  // Shadow maps: two, so that with the renderer's `shadowsAhead` one is drawn while the scene
  // reads the other, drawn the frame before (each keeps the matrix it was drawn with).
  struct ShadowMap {
    GLuint fbo = 0, texture = 0;
    int size = 0;
    Mat4 matrix{1.0f};  // world to the map's texture space
    float texel = 0.0f;
    float normalOffset = 0.0f;
    int64_t drawnFrame = -1;
  };
  std::array<ShadowMap, 2> shadowMaps_;
  const ShadowMap* shadowRead_ = nullptr;  // what the scene samples this frame; none: unshadowed

  // Screen target (multisampled)
  GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0, screenSamples_ = 0;
  // Scene target (single-sampled, read back as a texture)
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneWidth_ = 0, sceneHeight_ = 0;

  // Per-frame scratch
  std::unordered_map<uint64_t, size_t> groupIndex_;
  std::vector<Group> groups_;
  size_t groupCount_ = 0;
  std::vector<Instance> instanceScratch_;
  GLuint transparentVbo_ = 0;
  struct Blended {
    float distance;
    uint32_t group, instance;
  };
  std::vector<Blended> blendOrder_;
  std::vector<Instance> blendInstances_;
  std::vector<std::pair<float, class MeshRenderer*>> sortScratch_;
  std::vector<const UiDrawList*> uiLists_;
  std::vector<Vec4> pointPositions_;
  std::vector<Vec3> pointColors_;
  int64_t frame_ = 0;
};

}  // namespace ks
