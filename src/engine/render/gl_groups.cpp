// What a pass draws, grouped by mesh and material and instanced: opaque groups nearest first,
// transparent instances farthest first, and the merged static batches.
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

// Rebuilds the merged batches only when a hash over the eligible renderers changes; otherwise
// staticBatches_ and baked_ stay as the last rebuild left them. DrawFrame calls it before the
// shadow map and the cameras, so both work from the same batches in a frame.
void GlRenderer::UpdateStaticBatches() {
  constexpr float kCell = 32.0f;
  constexpr int kMaxMeshVertices = 4096;  // bigger meshes are drawn as they are
  // The null tests stand before the dereferences and && stops at the first failure. The loops
  // below rely on this and use mesh and material without testing them again.
  auto eligible = [&](const MeshRenderer* r) {
    return renderer_.staticBatching && r->isStatic && r->mesh && r->material && !r->mesh->indices.empty() &&
           r->mesh->vertexCount() <= kMaxMeshVertices;
  };
  // A cheap fingerprint of every static renderer's mesh, material, pose and tint.
  uint64_t signature = 1469598103934665603ull;
  // Each step xors and then multiplies, so the result depends on order: the same renderers listed
  // in another order normally count as a change and cause a rebuild.
  auto mix = [&](uint64_t v) { signature = (signature ^ v) * 1099511628211ull; };
  std::vector<MeshRenderer*> members;
  for (MeshRenderer* r : renderer_.meshRenderers_) {
    if (!eligible(r)) continue;
    members.push_back(r);
    mix(reinterpret_cast<uintptr_t>(r));
    // The shift is done before the xor, so the version sits in the low 20 bits under the id. A
    // mesh edited in place under the same id still changes the signature through its version.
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
    // Floor, not a plain cast, keeps cells equal in size around zero: a centre at x = -5 falls in
    // cell -1 and one at x = 5 in cell 0, where truncation would put both in cell 0.
    const int64_t cx = static_cast<int64_t>(std::floor(c.x / kCell)),
                  cz = static_cast<int64_t>(std::floor(c.z / kCell));
    uint64_t key = GroupKey(r->mesh->id(), r->material->id());
    // The masks turn negative cells into 16-bit values before packing. A centre at x = 40, z = -5
    // gives cx = 1 and cz = -1, so 65536 + 65535 = 131071 is added.
    key = key * 31 + static_cast<uint64_t>(cx & 0xffff) * 65536 + static_cast<uint64_t>(cz & 0xffff);
    // A batch carries one layer bit, one shadow flag and one detail for all its members, so
    // renderers that differ in these must land in different buckets. Layer 3 with shadows adds 7.
    key = key * 31 + static_cast<uint64_t>(r->gameObject().layer & 31) * 2 + (r->castShadows ? 1 : 0);
    key = key * 7 + static_cast<uint64_t>(r->detail);
    buckets[key].members.push_back(r);
  }
  for (auto& [key, bucket] : buckets) {
    // A lone renderer is left out of baked_ too, which marks it as not covered by a batch.
    if (bucket.members.size() < 2) continue;  // nothing to merge
    MeshBuilder merged;
    // Pose and tint go into the merged vertices here, which is why CollectGroups can draw a batch
    // with an identity matrix and a white tint.
    for (MeshRenderer* r : bucket.members) merged.AddMesh(*r->mesh, r->worldMatrix(), r->tint);
    StaticBatch b;
    b.mesh = merged.Build();
    b.material = bucket.members.front()->material;
    b.bounds = b.mesh->bounds();
    // CollectGroups takes every batch it is handed without a shadow test of its own, so a shadow
    // pass has to choose its batches by this flag beforehand.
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
                               const std::vector<const StaticBatch*>& batches, bool shadowPass, Vec3 eye,
                               bool farMeshes) {
  float lodDistance[kDrawDetailCount];
  for (int d = 0; d < kDrawDetailCount; ++d)
    lodDistance[d] =
        farMeshes ? LodDistance(renderer_.quality().current(), shadowPass, static_cast<DrawDetail>(d)) : INFINITY;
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
    const MeshPtr& mesh =
        r->MeshAt(r->lodMesh ? r->worldBounds().Distance(eye) : 0.0f, lodDistance[static_cast<int>(r->detail)]);
    if (mesh->indices.empty()) continue;
    const uint64_t key = GroupKey(mesh->id(), r->material->id());
    auto [it, fresh] = groupIndex_.try_emplace(key, groupCount_);
    if (fresh) {
      if (groupCount_ == groups_.size()) groups_.emplace_back();
      groups_[groupCount_].mesh = mesh;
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

// Chooses the shader variant for the group's material and sets its uniforms and textures. The
// caller keeps `current` across a pass, starting from 0, so the program is switched only when the
// variant changes; nothing else may change the program in between.
GlRenderer::Program& GlRenderer::BindMaterial(const Group& g, const View& view, GLuint& current) {
  const Material& m = *g.material;
  const TexturePtr mainTexture = m.GetTexture("_MainTex");
  const TexturePtr decal = m.GetTexture("_1Decal");
  const float gloss = m.GetFloat("_Glossiness", 0.0f);
  uint32_t features = frameFeatures_;
  // An unlit material keeps only the fog bit of the frame's features, so lights and shadow taps
  // add no variants for it, and its gloss is ignored.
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
    // Uniform values stay with a program, so each variant listed here is set up only once. The
    // values come from the view, so the list must be emptied before another view is drawn. The
    // call has to follow glUseProgram, since uniforms go to the program in use.
    if (std::find(environmentSet_.begin(), environmentSet_.end(), features) == environmentSet_.end()) {
      SetEnvironmentUniforms(program, view);
      environmentSet_.push_back(features);
    }
  }
  // Set for each group even when the program stays, because materials with the same features share
  // one program.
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

// Adds one draw to the statistics. With 36 indices and 10 instances it adds 120 triangles.
void GlRenderer::CountDraw(const Group& g, size_t instances, GLsizei indexCount) {
  renderer_.stats_.drawCalls++;
  renderer_.stats_.triangles += static_cast<long>(indexCount / 3) * static_cast<long>(instances);
  // A merged batch is one instance standing for all the renderers in it.
  if (g.represents > static_cast<int>(g.instances.size())) {
    // A batch of 12 renderers has one instance and represents 12, so it adds 12 instances and one
    // static batch. In an ordinary group the two numbers are equal and the other branch runs.
    renderer_.stats_.instances += g.represents;
    renderer_.stats_.staticBatches++;
  } else {
    renderer_.stats_.instances += static_cast<int>(instances);
  }
}

// Draws the opaque groups in index order from the buffer CollectGroups filled.
void GlRenderer::DrawLitGroups(const View& view) {
  // llvmpipe fills no pixel of a pass until it is flushed, and whatever samples the pass's
  // target (the post pass, the HUD's minimap) waits for every pixel of it. A scene handed over
  // in parts is filled while this thread works out the rest, instead of all of it after.
  constexpr long kHandOverTriangles = 8000;
  long held = 0;  // triangles drawn since the last hand-over
  size_t offset = 0;
  GLuint current = 0;
  for (size_t i = 0; i < groupCount_; ++i) {
    Group& g = groups_[i];
    const size_t start = offset;
    // The offset also moves past transparent groups, which are skipped here but still take up room
    // in the buffer; otherwise later groups would read the wrong instances.
    offset += g.instances.size();
    if (g.material->shading == Material::Shading::Transparent) continue;
    BindMaterial(g, view, current);
    GpuMesh& gpu = Upload(g.mesh);
    glBindVertexArray(gpu.vao);
    // The attribute pointers take whichever array buffer is bound at that moment, so the instance
    // buffer is bound again after Upload and before they are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    PointInstanceAttributes(start * sizeof(Instance));
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(g.instances.size()));
    CountDraw(g, g.instances.size(), gpu.indexCount);
    held += static_cast<long>(gpu.indexCount / 3) * static_cast<long>(g.instances.size());
    // A 12-triangle mesh with 700 instances makes 8400 triangles and is handed over at once;
    // smaller draws add up until they reach the limit.
    if (held >= kHandOverTriangles) {
      glFlush();
      held = 0;
    }
  }
}

// Orders single instances, not groups, since instances of one group may lie in front of and behind
// another's. It needs the distances of a CollectGroups call that was not a shadow pass.
void GlRenderer::DrawTransparent(const View& view) {
  blendOrder_.clear();
  for (size_t i = 0; i < groupCount_; ++i) {
    const Group& g = groups_[i];
    if (g.material->shading != Material::Shading::Transparent) continue;
    for (size_t j = 0; j < g.instances.size(); ++j)
      blendOrder_.push_back({g.distances[j], static_cast<uint32_t>(i), static_cast<uint32_t>(j)});
  }
  if (blendOrder_.empty()) return;
  // A stable sort keeps equally distant instances in group order, so ties do not swap between
  // frames for the same input and can still share a draw.
  std::stable_sort(blendOrder_.begin(), blendOrder_.end(),
                   [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
  blendInstances_.clear();
  for (const Blended& b : blendOrder_) blendInstances_.push_back(groups_[b.group].instances[b.instance]);
  // A buffer of its own, since the sorted order differs from the group order that DrawLitGroups
  // relies on in instanceVbo_.
  glBindBuffer(GL_ARRAY_BUFFER, transparentVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(blendInstances_.size() * sizeof(Instance)),
               blendInstances_.data(), GL_STREAM_DRAW);
  // Neighbours in that order that share a group still go in one instanced draw.
  GLuint current = 0;
  // Sorted groups 0, 0, 1, 0 become three draws: two instances, one, and one. Joining the last
  // with the first two would break the blending order.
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

}  // namespace ks
