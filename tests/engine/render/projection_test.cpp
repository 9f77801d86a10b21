/*
 * Pins down the path from world space to the screen: view matrix, projection, division by w, then
 * pixels, and back again as rays. The expected values follow from simple angles and sizes, so a
 * swapped axis or sign shows up directly. The culling tests build a frustum from the same matrices
 * and check it against boxes and spheres, along with the arithmetic of the bounds themselves.
 */
#include "engine/render/projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

Vec3 Ndc(const Mat4& m, Vec3 p) {
  const Vec4 c = m * Vec4(p, 1.0f);
  // An orthographic matrix leaves w at 1, so the same helper serves both projections. The point
  // must not lie in the eye's plane, where a perspective w is 0.
  return Vec3(c) / c.w;
}

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Projection, PerspectiveMapsOurViewVolumeToGlClipSpace) {
  // 90° vertical, twice as wide as high, near 1, far 101: edges of the view are easy numbers.
  const Mat4 p = PerspectiveProjection(90.0f, 2.0f, 1.0f, 101.0f);
  struct Case {
    Vec3 view;
    Vec3 ndc;
  };
  // At depth 10 the view is 10 high and 20 wide to each side, so (-20, -10) is the lower left
  // corner. Depth after the division depends on z alone, so the expected z is borrowed from the
  // point straight ahead: 1.02 - 2.02 / 10 = 0.818.
  const Case cases[] = {
      {{0, 0, 1}, {0, 0, -1}},   // near plane, straight ahead (+Z is forward)
      {{0, 0, 101}, {0, 0, 1}},  // far plane
      {{2, 0, 1}, {1, 0, -1}},   // right edge at the near plane: +X is right
      {{0, 1, 1}, {0, 1, -1}},   // top edge: +Y is up
      {{-20, -10, 10}, {-1, -1, Ndc(p, {0, 0, 10}).z}},
  };
  for (const Case& c : cases) ExpectNear(Ndc(p, c.view), c.ndc);
  // Behind the eye w turns negative, so clipping throws it away.
  EXPECT_LT((p * Vec4(0, 0, -5, 1)).w, 0.0f);
}

TEST(Projection, OrthographicKeepsSizesAndMapsDepthLinearly) {
  // The first argument is half the height, so the half width is 5 * 1.5 = 7.5.
  const Mat4 o = OrthographicProjection(5.0f, 1.5f, 0.0f, 100.0f);
  ExpectNear(Ndc(o, {7.5f, 5.0f, 0.0f}), {1, 1, -1});
  ExpectNear(Ndc(o, {-7.5f, -5.0f, 100.0f}), {-1, -1, 1});
  ExpectNear(Ndc(o, {0, 0, 50.0f}), {0, 0, 0});
}

TEST(Projection, ViewMatrixPutsWhatTheEyeFacesOnPlusZ) {
  // Turned right (yaw 90) the eye faces +X; pitched down 90 it faces -Y with +Z at the top.
  ExpectNear(Vec3(ViewMatrix({10, 0, 5}, Euler(0, 90, 0)) * Vec4(12, 0, 5, 1)), {0, 0, 2});
  // Facing +X, the eye has -Z on its right, so one unit towards -Z becomes x = 1.
  ExpectNear(Vec3(ViewMatrix({10, 0, 5}, Euler(0, 90, 0)) * Vec4(10, 0, 4, 1)), {1, 0, 0});
  // The ground is 50 below the eye and becomes depth 50; the 10 towards +Z becomes 10 upwards.
  ExpectNear(Vec3(ViewMatrix({0, 50, 0}, Euler(90, 0, 0)) * Vec4(0, 0, 10, 1)), {0, 10, 50});
}

TEST(Projection, CameraPointsAndRaysRoundTrip) {
  Engine e;
  GameObject& o = e.CreateObject("cam");
  o.transform().SetPosition({3, 4, -10});
  o.transform().SetEulerAngles({20, 30, 0});
  Camera& cam = o.AddComponent<Camera>();
  cam.fieldOfView = 50.0f;
  const int w = 1280, h = 720;
  const Vec3 ahead = o.transform().position() + o.transform().forward() * 25.0f;
  // The third component is the depth in world units, not a value between -1 and 1.
  ExpectNear(cam.WorldToScreenPoint(ahead, w, h), {640, 360, 25}, 1e-2f);
  const Vec3 right = ahead + o.transform().right() * 2.0f, up = ahead + o.transform().up() * 2.0f;
  EXPECT_GT(cam.WorldToScreenPoint(right, w, h).x, 640.0f);
  EXPECT_GT(cam.WorldToScreenPoint(up, w, h).y, 360.0f);  // screen y counts up from the bottom
  for (Vec2 pixel : {Vec2(0, 0), Vec2(1280, 720), Vec2(100, 600), Vec2(900, 50)}) {
    const Ray ray = cam.ScreenPointToRay(pixel, w, h);
    // Any distance along the ray must land on the same pixel; 40 is just one sample.
    const Vec3 back = cam.WorldToScreenPoint(ray.origin + ray.direction * 40.0f, w, h);
    EXPECT_NEAR(back.x, pixel.x, 0.05f);
    EXPECT_NEAR(back.y, pixel.y, 0.05f);
  }
  // A viewport in the right half: the same point lands in that half.
  cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};
  // The viewport starts at pixel 640 and is 640 wide, so its centre is 640 + 320 = 960.
  EXPECT_NEAR(cam.WorldToScreenPoint(ahead, w, h).x, 960.0f, 1e-2f);
  EXPECT_EQ(cam.PixelRect(w, h), Vec4(640, 0, 640, 720));
  cam.projection = Camera::Projection::Orthographic;
  cam.orthographicSize = 10.0f;
  const Ray a = cam.ScreenPointToRay({700, 100}, w, h), b = cam.ScreenPointToRay({1200, 700}, w, h);
  EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-5f);  // parallel rays
}

TEST(Culling, FrustumKeepsWhatTheCameraSees) {
  const Mat4 vp = PerspectiveProjection(60.0f, 16.0f / 9.0f, 0.3f, 200.0f) * ViewMatrix({0, 0, 0}, Quat(1, 0, 0, 0));
  const Frustum f(vp);
  struct Case {
    const char* what;
    Bounds box;
    bool seen;
  };
  // At depth 50 the view reaches 50 * tan(30°) = 28.9 up and 51.3 sideways. The box at x = 100
  // starts at 99 with extent 1 and is out, but at 20 with extent 80 and is in.
  const Case cases[] = {
      {"ahead", {{0, 0, 50}, {1, 1, 1}}, true},
      {"behind", {{0, 0, -5}, {1, 1, 1}}, false},
      {"beyond far", {{0, 0, 210}, {1, 1, 1}}, false},
      {"straddling far", {{0, 0, 200}, {1, 1, 1}}, true},
      {"off to the right", {{100, 0, 50}, {1, 1, 1}}, false},
      {"wide box reaching in from the right", {{100, 0, 50}, {80, 1, 1}}, true},
      {"above", {{0, 60, 50}, {1, 1, 1}}, false},
      {"around the eye", {{0, 0, 0}, {5, 5, 5}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.box), c.seen) << c.what;
  // The centre is behind the eye, but the radius carries the sphere to z = 1, past the near plane
  // at 0.3. From z = -5 it only gets to -2.
  EXPECT_TRUE(f.Intersects(Vec3(0, 0, -2), 3.0f));
  EXPECT_FALSE(f.Intersects(Vec3(0, 0, -5), 3.0f));
}

TEST(Culling, BoundsFollowTransformsAndMeasureDistance) {
  const Bounds unit{{0, 0, 0}, {1, 1, 1}};
  const Mat4 m = glm::translate(Mat4(1.0f), Vec3(10, 0, 0)) * glm::rotate(Mat4(1.0f), glm::radians(45.0f), kUp) *
                 glm::scale(Mat4(1.0f), Vec3(2, 1, 1));
  const Bounds b = unit.Transformed(m);
  ExpectNear(b.center, {10, 0, 0});
  // Scaling acts first and gives half sizes 2, 1, 1. Turned by 45°, x and z each collect (2 + 1) /
  // sqrt(2) = 2.12.
  ExpectNear(b.extents, {3.0f / std::sqrt(2.0f), 1.0f, 3.0f / std::sqrt(2.0f)});
  EXPECT_FLOAT_EQ(unit.Distance({0.5f, 0, 0}), 0.0f);
  EXPECT_FLOAT_EQ(unit.Distance({4, 0, 0}), 3.0f);
  // The point is 3 beyond the box in x, 4 in y and level in z: sqrt(9 + 16) = 5.
  EXPECT_FLOAT_EQ(unit.Distance({4, 5, 1}), 5.0f);
  Bounds grown = unit;
  grown.Encapsulate({3, -2, 0});
  ExpectNear(grown.min(), {-1, -2, -1});
  ExpectNear(grown.max(), {3, 1, 1});
}

}  // namespace
}  // namespace ks
