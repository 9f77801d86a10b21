/*
 * Checks that a text component turns its string into a texture and a two-triangle quad. The tests
 * set the public fields, step the engine once so that the component picks them up, and then read
 * the texture, its size and the mesh on the object's MeshRenderer. Reading before that step would
 * show the earlier state.
 */
#include "engine/render/world_text.h"

#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

// Share of the texture's pixels that the text covers.
float Coverage(const WorldText& t) {
  const auto& px = t.texture()->pixels();
  int inked = 0;
  // Pixels are four bytes with alpha last, which is why the loop starts at 3. An opaque background
  // would count as ink too, so this only suits text on a transparent one.
  for (size_t i = 3; i < px.size(); i += 4) inked += px[i] > 128;
  return static_cast<float>(inked) / static_cast<float>(px.size() / 4);
}

TEST(WorldText, SetsTheTextOnAQuadOfItsLineHeight) {
  Engine e;
  GameObject& plate = e.CreateObject("plate");
  WorldText& t = plate.AddComponent<WorldText>();
  t.text = "KB 4711";
  t.lineHeight = 0.12f;
  e.Step(1.0 / 60);
  ASSERT_NE(t.texture(), nullptr);
  EXPECT_GT(Coverage(t), 0.05f);
  EXPECT_GT(t.size().x, t.size().y * 2);  // a plate reads wider than tall
  EXPECT_NEAR(t.size().y, 0.12f, 0.05f);
  // The test never adds this component itself; it has to be there once the text has been set.
  MeshRenderer* r = plate.GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_NE(r->mesh, nullptr);
  EXPECT_EQ(r->mesh->triangleCount(), 2);
  // Its front faces -Z: a viewer in front of the plate looks along +Z at it.
  const Mesh& m = *r->mesh;
  // The cross product follows the winding, so it gives the side the triangle faces without relying
  // on stored normals.
  const Vec3 n = glm::cross(m.positions[m.indices[1]] - m.positions[m.indices[0]],
                            m.positions[m.indices[2]] - m.positions[m.indices[0]]);
  EXPECT_LT(n.z, 0.0f);
}

TEST(WorldText, FollowsChangesAndEmptiesForNoText) {
  Engine e;
  WorldText& t = e.CreateObject("label").AddComponent<WorldText>();
  t.text = "Taxi";
  e.Step(1.0 / 60);
  const int shortWidth = t.textureWidth();
  t.text = "Taxi rank";
  e.Step(1.0 / 60);
  EXPECT_GT(t.textureWidth(), shortWidth);
  const int oneLine = t.textureHeight();
  t.text = "Taxi\nrank";
  e.Step(1.0 / 60);
  // A second line must add real height; the factor of 1.5 leaves room for padding around the text.
  EXPECT_GT(t.textureHeight(), oneLine * 3 / 2);
  t.text = "";
  e.Step(1.0 / 60);
  EXPECT_EQ(t.gameObject().GetComponent<MeshRenderer>()->mesh, nullptr);
}

TEST(WorldText, BackgroundFillsWhereThereIsNoInk) {
  Engine e;
  WorldText& t = e.CreateObject("sign").AddComponent<WorldText>();
  t.text = "Zoë";
  t.background = {0.0f, 0.2f, 0.6f, 1.0f};
  t.color = {1.0f, 1.0f, 0.0f, 1.0f};
  e.Step(1.0 / 60);
  const auto& px = t.texture()->pixels();
  ASSERT_GE(px.size(), 4u);
  EXPECT_EQ(px[0], 0);  // the corner is background
  // Blue is 0.6 * 255 = 153.
  EXPECT_EQ(px[2], 153);
  EXPECT_EQ(px[3], 255);
  bool yellow = false;
  // The limits are loose because edge pixels blend text and background; one nearly pure yellow
  // pixel is enough.
  for (size_t i = 0; i < px.size(); i += 4) yellow |= px[i] > 240 && px[i + 1] > 240 && px[i + 2] < 20;
  EXPECT_TRUE(yellow);
}

}  // namespace
}  // namespace ks
