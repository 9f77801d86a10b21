// How far each kind of renderer is drawn, by quality level and fog, and what a camera sees of
// renderers of each kind.
#include "engine/render/draw_reach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

TEST(DrawReach, PropsAndMarksStopNearerThanScenery) {
  QualityLevel q = QualitySettings::levels()[4];
  const SkyAndFog day;                         // fog 80 … 450 m
  const SkyAndFog night = SkyAndFog::Night();  // fog 30 … 260 m
  SkyAndFog clear;
  clear.fog = false;
  struct Case {
    DrawDetail detail;
    const SkyAndFog* environment;
    float drawDistance, propDistance, markDistance, expected;
  } cases[] = {
      {DrawDetail::Scenery, &day, 500.0f, 200.0f, 250.0f, 500.0f},
      {DrawDetail::Scenery, &night, 500.0f, 200.0f, 250.0f, 500.0f},  // silhouettes show through the fog
      {DrawDetail::Prop, &day, 500.0f, 200.0f, 250.0f, 200.0f},
      {DrawDetail::Prop, &day, 150.0f, 200.0f, 250.0f, 150.0f},  // never past the draw distance
      {DrawDetail::Surface, &day, 500.0f, 200.0f, 250.0f, 250.0f},
      {DrawDetail::Surface, &day, 500.0f, 200.0f, 480.0f, 450.0f},  // fully fogged from there
      {DrawDetail::Surface, &night, 500.0f, 200.0f, 400.0f, 260.0f},
      {DrawDetail::Surface, &day, 300.0f, 200.0f, 400.0f, 300.0f},  // the fog is drawn to end there
      {DrawDetail::Surface, &clear, 500.0f, 200.0f, 600.0f, 500.0f},
      {DrawDetail::Figure, &day, 500.0f, 200.0f, 250.0f, 200.0f},  // people go as far as props
      {DrawDetail::Figure, &night, 150.0f, 200.0f, 250.0f, 150.0f},
  };
  for (const Case& c : cases) {
    q.drawDistance = c.drawDistance;
    q.propDrawDistance = c.propDistance;
    q.markDrawDistance = c.markDistance;
    EXPECT_FLOAT_EQ(DrawReach(c.detail, q, *c.environment), c.expected)
        << static_cast<int>(c.detail) << " draw " << c.drawDistance << " marks " << c.markDistance << " fog "
        << c.environment->fog;
  }
}

TEST(DrawReach, EveryLevelDrawsPropsAndMarksNoFartherThanScenery) {
  const auto& levels = QualitySettings::levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    EXPECT_GT(levels[i].propDrawDistance, 0.0f) << i;
    EXPECT_LE(levels[i].propDrawDistance, levels[i].drawDistance) << i;
    EXPECT_GE(levels[i].markDrawDistance, levels[i].propDrawDistance) << i;  // windows are bigger than posts
    EXPECT_LE(levels[i].markDrawDistance, levels[i].drawDistance) << i;
    if (i > 0) {
      EXPECT_GE(levels[i].propDrawDistance, levels[i - 1].propDrawDistance) << i;
      EXPECT_GE(levels[i].markDrawDistance, levels[i - 1].markDrawDistance) << i;
    }
  }
}

TEST(LodDistance, FarMeshesPastTheLevelsLodDistanceAndNearerInTheShadowMap) {
  const auto& levels = QualitySettings::levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const QualityLevel& q = levels[i];
    // Plain squares show only where there is something to draw, and where what they leave out
    // (a 15 cm kerb, a lane mark) is under a pixel of a 720-line window (a 60 degree view).
    EXPECT_LT(LodDistance(q, false), q.drawDistance) << i;
    const float kerbPixels = 0.15f / (2.0f * LodDistance(q, false) * std::tan(glm::radians(30.0f))) * 720.0f;
    EXPECT_LT(kerbPixels, 1.0f) << i;
    EXPECT_LE(LodDistance(q, true), LodDistance(q, false)) << i;
    if (q.shadowMapSize > 0) {
      EXPECT_LE(LodDistance(q, true), q.shadowDistance * 0.5f) << i;
    }
    // People go plain much nearer (their faces are centimetres across), and always in the map.
    EXPECT_FLOAT_EQ(LodDistance(q, false, DrawDetail::Figure), q.lodDistance * 0.2f) << i;
    EXPECT_EQ(LodDistance(q, true, DrawDetail::Figure), 0.0f) << i;
    EXPECT_EQ(LodDistance(q, false, DrawDetail::Prop), LodDistance(q, false)) << i;
    if (i > 0) {
      EXPECT_GE(q.lodDistance, levels[i - 1].lodDistance) << i;
    }
  }
}

TEST(LodDistance, ARendererPicksItsMeshByDistance) {
  const MeshPtr full = MeshBuilder().AddBox({0, 0, 0}, {1, 1, 1}, Vec4(1)).Build();
  const MeshPtr plain = MeshBuilder().AddPlane({0, 0, 0}, {1, 1}, Vec4(1)).Build();
  MeshRenderer r(full, Material::Create());
  const float lod = QualitySettings::levels()[4].lodDistance;
  struct Case {
    MeshPtr lodMesh;
    float distance;
    const MeshPtr* expected;
  } cases[] = {
      {plain, 0.0f, &full},        {plain, lod - 1.0f, &full},   {plain, lod, &full},
      {plain, lod + 1.0f, &plain}, {nullptr, lod + 1.0f, &full},  // no far mesh: the same everywhere
      {nullptr, 10000.0f, &full},
  };
  for (const Case& c : cases) {
    r.lodMesh = c.lodMesh;
    EXPECT_EQ(r.MeshAt(c.distance, lod).get(), c.expected->get()) << c.distance << " lod " << (c.lodMesh != nullptr);
  }
}

class DrawReachCamera : public ::testing::Test {
 protected:
  DrawReachCamera() : renderer(InstallRenderer(engine, nullptr)) {
    GameObject& o = engine.CreateObject("camera");
    camera = &o.AddComponent<Camera>();  // at the origin, looking along +Z
    renderer.quality().SetQualityLevel(4);
  }
  MeshRenderer& Box(float z, DrawDetail detail) {
    GameObject& o = engine.CreateObject("box");
    o.transform().SetPosition({0.0f, 0.0f, z});
    MeshRenderer& r = o.AddComponent<MeshRenderer>(mesh, material);
    r.detail = detail;
    return r;
  }
  bool Sees(const MeshRenderer& r) {
    const auto v = renderer.VisibleRenderers(*camera, 16.0f / 9.0f);
    return std::find(v.begin(), v.end(), &r) != v.end();
  }

  Engine engine;
  Renderer& renderer;
  Camera* camera = nullptr;
  MeshPtr mesh = MeshBuilder().AddBox({0, 0, 0}, {1, 1, 1}, Vec4(1)).Build();
  MaterialPtr material = Material::Create();
};

TEST_F(DrawReachCamera, EachKindIsCutAtItsOwnReach) {
  const QualityLevel& q = renderer.quality().current();
  ASSERT_LT(q.propDrawDistance + 20.0f, q.markDrawDistance);
  ASSERT_LT(q.markDrawDistance, q.drawDistance);
  // Past the props' reach, before the marks'.
  const float between = q.propDrawDistance + 10.0f;
  MeshRenderer& house = Box(q.drawDistance - 10.0f, DrawDetail::Scenery);
  MeshRenderer& lamp = Box(between, DrawDetail::Prop);
  MeshRenderer& nearLamp = Box(q.propDrawDistance - 10.0f, DrawDetail::Prop);
  MeshRenderer& window = Box(between, DrawDetail::Surface);
  MeshRenderer& farWindow = Box(q.markDrawDistance + 10.0f, DrawDetail::Surface);
  EXPECT_TRUE(Sees(house));
  EXPECT_FALSE(Sees(lamp));
  EXPECT_TRUE(Sees(nearLamp));
  EXPECT_TRUE(Sees(window));
  EXPECT_FALSE(Sees(farWindow));
  // At night the fog is complete nearer than the best level's marks reach: they stop there, the
  // walls they lie on do not.
  renderer.quality().SetQualityLevel(5);
  ASSERT_GT(renderer.quality().current().markDrawDistance, SkyAndFog::Night().fogEnd + 5.0f);
  engine.CreateObject("night").AddComponent<Environment>().look = SkyAndFog::Night();
  MeshRenderer& nightWindow = Box(SkyAndFog::Night().fogEnd - 5.0f, DrawDetail::Surface);
  MeshRenderer& fogged = Box(SkyAndFog::Night().fogEnd + 5.0f, DrawDetail::Surface);
  EXPECT_TRUE(Sees(nightWindow));
  EXPECT_FALSE(Sees(fogged));
  EXPECT_TRUE(Sees(house));
  renderer.quality().SetQualityLevel(4);
  // A map camera shows all it frames, props and marks included.
  camera->projection = Camera::Projection::Orthographic;
  camera->orthographicSize = 50.0f;
  EXPECT_TRUE(Sees(lamp));
  EXPECT_TRUE(Sees(farWindow));
}

TEST_F(DrawReachCamera, MarksFacingAwayFromTheEyeAreSkippedInAPerspectiveView) {
  // A row of windows 20 m ahead, 10 m wide (x -5..5), facing one way; the eye at the origin.
  struct Case {
    Vec3 facing;
    bool seen;
  } cases[] = {
      {-kForward, true},   // towards the eye
      {kForward, false},   // away: the eye is behind them all
      {kRight, true},      // sideways, and the eye (x 0) in front of the row's west end (x -5)
      {-kRight, true},     // likewise for its east end
      {Vec3(0.0f), true},  // faces every way
  };
  GameObject& o = engine.CreateObject("windows");
  o.transform().SetPosition({0.0f, 0.0f, 20.0f});
  MeshRenderer& row =
      o.AddComponent<MeshRenderer>(MeshBuilder().AddBox({0, 0, 0}, {10, 2, 0.1f}, Vec4(1)).Build(), material);
  row.detail = DrawDetail::Surface;
  for (const Case& c : cases) {
    row.facing = c.facing;
    EXPECT_EQ(Sees(row), c.seen) << c.facing.x << "," << c.facing.z;
  }
  // With the whole row west of the eye, windows facing west are skipped, those facing east seen.
  o.transform().SetPosition({-20.0f, 0.0f, 20.0f});
  row.facing = -kRight;
  camera->fieldOfView = 120.0f;
  EXPECT_FALSE(Sees(row));
  row.facing = kRight;
  EXPECT_TRUE(Sees(row));
  // A map camera above shows what it frames whichever way it faces.
  camera->projection = Camera::Projection::Orthographic;
  camera->orthographicSize = 50.0f;
  row.facing = -kRight;
  EXPECT_TRUE(Sees(row));
}

}  // namespace
}  // namespace ks
