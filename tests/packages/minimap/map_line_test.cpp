/*
 * Checks the band that redraws a world route for the map. A LineRenderer supplies the points, and
 * on each engine step MapLine compares them with what it last built, replaces the mesh on its
 * MeshRenderer if they differ and stops drawing when the route is hidden or destroyed.
 */
#include "packages/minimap/map_line.h"

#include <gtest/gtest.h>

#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks::minimap {
namespace {

class MapLineTest : public ::testing::Test {
 protected:
  MapLineTest() {
    route = &engine.CreateObject("Route").AddComponent<LineRenderer>();
    GameObject& o = engine.CreateObject("Map Route");
    o.layer = 12;
    band = &o.AddComponent<MapLine>();
    band->source = route;
    band->width = 4.0f;
    // The test adds no MeshRenderer itself; MapLine has to bring its own onto the object.
    renderer = o.GetComponent<MeshRenderer>();
  }
  Engine engine;
  LineRenderer* route = nullptr;
  MapLine* band = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(MapLineTest, FollowsTheRouteAsAFlatBandAndRebuildsOnlyWhenItChanges) {
  ASSERT_NE(renderer, nullptr);
  route->SetPositions({{0.0f, 0.25f, 0.0f}, {0.0f, 0.25f, 50.0f}, {30.0f, 0.25f, 50.0f}});
  engine.Step(1.0 / 60.0);
  ASSERT_TRUE(band->drawn());
  const MeshPtr first = renderer->mesh;
  const Bounds b = first->bounds();
  // Half the width of 4 lies on either side of the line: x starts at 0 - 2 and z ends at 50 + 2,
  // while the far end is cut square at x = 30.
  EXPECT_NEAR(b.min().x, -2.0f, 1e-3f);
  EXPECT_NEAR(b.max().x, 30.0f, 1e-3f);
  EXPECT_NEAR(b.max().z, 52.0f, 1e-3f);
  EXPECT_NEAR(b.center.y, band->height, 1e-4f) << "flat, under the world line";
  engine.Step(1.0 / 60.0);
  // Comparing the mesh pointers shows whether a rebuild took place, even one that would give the
  // same shape.
  EXPECT_EQ(renderer->mesh, first) << "an unchanged route keeps its mesh";
  route->SetPositions({{0.0f, 0.25f, 0.0f}, {80.0f, 0.25f, 0.0f}});
  engine.Step(1.0 / 60.0);
  EXPECT_NE(renderer->mesh, first);
  EXPECT_NEAR(renderer->mesh->bounds().max().x, 80.0f, 1e-3f);
}

TEST_F(MapLineTest, DrawsNothingWhileTheRouteIsHiddenOrGone) {
  route->SetPositions({{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}});
  engine.Step(1.0 / 60.0);
  EXPECT_TRUE(band->drawn());
  route->gameObject().SetActive(false);
  engine.Step(1.0 / 60.0);
  EXPECT_FALSE(band->drawn());
  route->gameObject().SetActive(true);
  engine.Step(1.0 / 60.0);
  EXPECT_TRUE(band->drawn());
  // The band holds on to a source that disappears here, so the following steps must find it gone
  // and not read its points.
  engine.Destroy(route->gameObject());
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  EXPECT_FALSE(band->drawn());
}

}  // namespace
}  // namespace ks::minimap
