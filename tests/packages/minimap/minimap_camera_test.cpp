/*
 * Checks the camera that draws the small map around the taxi. On each engine step it moves above
 * its target and, if asked, turns so that the target's heading points up; its picture goes into a
 * square texture of its own. The tests place the taxi, step once and then project world points
 * through the camera to see where they land on the picture.
 */
#include "packages/minimap/minimap_camera.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace ks::minimap {
namespace {

class MinimapCameraTest : public ::testing::Test {
 protected:
  MinimapCameraTest() {
    taxi = &engine.CreateObject("Taxi");
    GameObject& o = engine.CreateObject("Minimap Camera");
    map = &o.AddComponent<MinimapCamera>();
    map->target = taxi;
  }
  // Where a world point shows on the minimap's picture: x, y in 0 … 1 from its lower left.
  Vec2 OnPicture(Vec3 world) const {
    const Vec3 v = map->camera()->WorldToViewportPoint(world, 1.0f);
    return {v.x, v.y};
  }
  Engine engine;
  GameObject* taxi = nullptr;
  MinimapCamera* map = nullptr;
};

TEST_F(MinimapCameraTest, IsAnOrthographicCameraDrawingTheMapLayersIntoItsTexture) {
  map->mapLayers = (1u << 12) | (1u << 13);
  // No frame has run yet, so the camera and its texture must already exist once the component has
  // been added.
  Camera* cam = map->camera();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->projection, Camera::Projection::Orthographic);
  ASSERT_TRUE(map->texture());
  EXPECT_TRUE(map->texture()->isRenderTarget());
  EXPECT_EQ(cam->targetTexture, map->texture());
  EXPECT_EQ(map->texture()->width(), map->textureSize);
  EXPECT_FALSE(cam->renderShadows);
}

TEST_F(MinimapCameraTest, StaysOverTheTaxiAsItMoves) {
  // The last position has the taxi 4 m up, which shows that the height is measured from the target
  // and not from the ground.
  for (const Vec3 at : {Vec3(0.0f), Vec3(120.0f, 0.0f, -35.0f), Vec3(-8.0f, 4.0f, 300.0f)}) {
    taxi->transform().SetPosition(at);
    engine.Step(1.0 / 60.0);
    const Vec3 eye = map->transform().position();
    EXPECT_NEAR(eye.x, at.x, 1e-3f);
    EXPECT_NEAR(eye.z, at.z, 1e-3f);
    EXPECT_NEAR(eye.y, at.y + map->height, 1e-3f);
    const Vec2 centre = OnPicture(at);
    EXPECT_NEAR(centre.x, 0.5f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-3f);
  }
}

TEST_F(MinimapCameraTest, TurnsSoThatTheTaxisHeadingIsUpOrKeepsNorthUp) {
  struct Case {
    float yaw;
    bool rotate;
    float heading;
  };
  // The heading is kept between -180 and 180, so a yaw of 200 reads as 200 - 360 = -160. Without
  // rotation it stays 0 whatever the taxi does.
  for (const Case c : {Case{0, true, 0}, Case{90, true, 90}, Case{-135, true, -135}, Case{200, true, -160},
                       Case{90, false, 0}, Case{-45, false, 0}}) {
    map->rotateWithTarget = c.rotate;
    // Away from the origin, a camera that turned around the world's centre instead of the taxi
    // would miss the expected points.
    taxi->transform().SetPosition({50.0f, 0.0f, 20.0f});
    taxi->transform().SetRotation(Euler(0.0f, c.yaw, 0.0f));
    engine.Step(1.0 / 60.0);
    EXPECT_NEAR(map->heading(), c.heading, 1e-2f) << "yaw " << c.yaw;
    // A point 30 m ahead of the taxi is straight above the middle when the map turns; with
    // north up, a point 30 m north is.
    const Vec3 up = c.rotate ? taxi->transform().forward() : Vec3(0.0f, 0.0f, 1.0f);
    const Vec2 ahead = OnPicture(taxi->transform().position() + up * 30.0f);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-3f) << "yaw " << c.yaw;
    // viewSize is half the height of the view in metres, so the picture spans twice that. With a
    // viewSize of 50, 30 m ahead would lie at 0.5 + 30 / 100 = 0.8.
    EXPECT_NEAR(ahead.y, 0.5f + 30.0f / (2.0f * map->viewSize), 1e-3f) << "yaw " << c.yaw;
    // And east of it (its right, when turning) lies right of the middle.
    const Vec3 right = c.rotate ? taxi->transform().right() : Vec3(1.0f, 0.0f, 0.0f);
    // Guards against a mirrored picture, which would pass the checks straight ahead but put this
    // point left of the middle.
    EXPECT_GT(OnPicture(taxi->transform().position() + right * 20.0f).x, 0.6f) << "yaw " << c.yaw;
  }
}

TEST_F(MinimapCameraTest, WithoutATargetItStaysWhereItWas) {
  taxi->transform().SetPosition({10.0f, 0.0f, 10.0f});
  engine.Step(1.0 / 60.0);
  const Vec3 before = map->transform().position();
  engine.Destroy(*taxi);
  engine.Step(1.0 / 60.0);
  engine.Step(1.0 / 60.0);
  EXPECT_FALSE(map->target);
  // Compared exactly, because with the target gone nothing should move the camera at all.
  EXPECT_EQ(map->transform().position(), before);
}

}  // namespace
}  // namespace ks::minimap
