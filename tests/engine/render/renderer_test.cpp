// The renderer's lists and choices without a window (headless): what registers, what a camera
// would draw, which camera and light lead.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/engine.h"

namespace ks {
namespace {

// Gives each test a fresh engine with a headless renderer and one camera at the origin. The
// camera's object is created after the renderer is installed, so it registers as it is added.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : renderer(InstallRenderer(engine, nullptr)) {
    GameObject& o = engine.CreateObject("camera");
    camera = &o.AddComponent<Camera>();  // at the origin, looking along +Z
  }
  // The shared mesh is a unit box around its own origin, so the given position is the centre of
  // the box in the world.
  MeshRenderer& Box(Vec3 at, const char* name = "box") {
    GameObject& o = engine.CreateObject(name);
    o.transform().SetPosition(at);
    return o.AddComponent<MeshRenderer>(mesh, material);
  }
  // Compares addresses, so two renderers at the same place with the same mesh are still told
  // apart.
  bool Sees(const MeshRenderer& r) {
    const auto v = renderer.VisibleRenderers(*camera, 16.0f / 9.0f);
    return std::find(v.begin(), v.end(), &r) != v.end();
  }

  // Members are initialised in the order declared here, and the renderer is installed into the
  // engine, so the engine has to come first.
  Engine engine;
  Renderer& renderer;
  Camera* camera = nullptr;
  MeshPtr mesh = MeshBuilder().AddBox({0, 0, 0}, {1, 1, 1}, Vec4(1)).Build();
  MaterialPtr material = Material::Create();
};

TEST_F(RendererTest, ComponentsJoinAndLeaveWithTheirObjects) {
  MeshRenderer& a = Box({0, 0, 10});
  MeshRenderer& b = Box({0, 0, 20});
  EXPECT_EQ(renderer.meshRenderers().size(), 2u);
  a.gameObject().SetActive(false);
  EXPECT_EQ(renderer.meshRenderers(), std::vector<MeshRenderer*>{&b});
  a.gameObject().SetActive(true);
  // Disabling the component alone must take it off the list just as hiding its whole object does.
  b.SetEnabled(false);
  EXPECT_EQ(renderer.meshRenderers(), std::vector<MeshRenderer*>{&a});
  // Each kind lands on its own list.
  GameObject& icon = engine.CreateObject("icon");
  SpriteRenderer& sprite = icon.AddComponent<SpriteRenderer>();
  icon.AddComponent<LineRenderer>();
  EXPECT_EQ(renderer.sprites(), std::vector<SpriteRenderer*>{&sprite});
  EXPECT_EQ(renderer.lines().size(), 1u);
  engine.Destroy(a.gameObject());
  engine.Destroy(icon);
  engine.Step(1.0 / 60.0);
  // Only a was destroyed. The object of b still exists, but its renderer was disabled above and so
  // stays off the list.
  EXPECT_TRUE(renderer.meshRenderers().empty());
  EXPECT_TRUE(renderer.sprites().empty());
  EXPECT_TRUE(renderer.lines().empty());
  EXPECT_EQ(renderer.cameras().size(), 1u);
}

// Uses no fixture because the fixture installs the renderer before anything else exists. Here the
// lights come first, and the hidden one must still be able to join later.
TEST(Renderer, InstalledLateItFindsWhatIsAlreadyShown) {
  Engine engine;
  GameObject& o = engine.CreateObject("lamp");
  o.AddComponent<Light>();
  GameObject& hidden = engine.CreateObject("hidden");
  hidden.AddComponent<Light>();
  hidden.SetActive(false);
  Renderer& r = InstallRenderer(engine, nullptr);
  EXPECT_EQ(r.lights().size(), 1u);
  hidden.SetActive(true);
  EXPECT_EQ(r.lights().size(), 2u);
}

TEST_F(RendererTest, CamerasDrawWhatIsInViewWithinTheDrawDistance) {
  MeshRenderer& ahead = Box({0, 0, 30});
  MeshRenderer& behind = Box({0, 0, -30});
  MeshRenderer& aside = Box({200, 0, 30});
  MeshRenderer& far = Box({0, 0, 400});
  EXPECT_TRUE(Sees(ahead));
  EXPECT_FALSE(Sees(behind));
  EXPECT_FALSE(Sees(aside));
  renderer.quality().SetQualityLevel(5);  // 800 m
  EXPECT_TRUE(Sees(far));
  renderer.quality().SetQualityLevel(0);  // 150 m
  EXPECT_FALSE(Sees(far));
  // Quality level 0 is still set, so this shows that its draw distance does not limit an
  // orthographic camera.
  camera->projection = Camera::Projection::Orthographic;  // a map sees all it frames
  camera->orthographicSize = 50.0f;
  EXPECT_TRUE(Sees(far));
  // With a half height of 50 the frame reaches 50 * 16 / 9 = 88.9 sideways, well short of x = 200.
  EXPECT_FALSE(Sees(aside));
  camera->projection = Camera::Projection::Perspective;
  // Layers the camera does not see, and renderers without a mesh, are left out.
  ahead.gameObject().layer = 5;
  camera->cullingMask = ~(1u << 5);
  EXPECT_FALSE(Sees(ahead));
  // The mask is restored first, so that the missing mesh is the only reason left for the next
  // result.
  camera->cullingMask = ~0u;
  ahead.mesh = nullptr;
  EXPECT_FALSE(Sees(ahead));
}

TEST_F(RendererTest, StaticRenderersKeepTheirPoseUntilRefreshed) {
  MeshRenderer& moving = Box({0, 0, 30});
  MeshRenderer& still = Box({0, 0, 30});
  still.isStatic = true;
  // Asks once before the move, so the renderer has been seen at its old pose.
  EXPECT_TRUE(Sees(still));
  moving.transform().SetPosition({0, 0, -30});
  still.transform().SetPosition({0, 0, -30});
  EXPECT_FALSE(Sees(moving));
  EXPECT_TRUE(Sees(still));  // the cached pose is still ahead
  still.Refresh();
  EXPECT_FALSE(Sees(still));
  // A changed mesh is noticed even on a static renderer.
  still.mesh = MeshBuilder().AddBox({0, 0, 60}, {1, 1, 1}, Vec4(1)).Build();
  // The object stands at z = -30 and the new mesh is centred 60 ahead of it, so the box lies at
  // world z = 30. There is no Refresh in between.
  EXPECT_TRUE(Sees(still));
}

TEST_F(RendererTest, MainCameraIsTheTaggedOneElseTheLowestScreenCamera) {
  GameObject& mapObject = engine.CreateObject("minimap");
  Camera& map = mapObject.AddComponent<Camera>();
  // Drawing into a texture keeps this camera from being the main one, although its depth is the
  // lowest of the three.
  map.targetTexture = Texture::RenderTarget(64, 64);
  map.depth = -10;
  GameObject& hudObject = engine.CreateObject("hud");
  Camera& hud = hudObject.AddComponent<Camera>();
  hud.depth = 5;
  EXPECT_EQ(renderer.mainCamera(), camera);
  hudObject.tag = "MainCamera";
  EXPECT_EQ(renderer.mainCamera(), &hud);
  // The tag decides which camera is the main one but not the order: that stays by depth, from -10
  // up to 5.
  EXPECT_EQ(renderer.CamerasInDrawOrder(), (std::vector<Camera*>{&map, camera, &hud}));
}

TEST_F(RendererTest, SunAndEnvironmentFollowWhatIsEnabled) {
  EXPECT_EQ(renderer.sun(), nullptr);
  GameObject& lamp = engine.CreateObject("lamp");
  // The lamp keeps its default type and joins before the sun, so the sun must be picked by type
  // and not by being first.
  lamp.AddComponent<Light>();
  GameObject& sunObject = engine.CreateObject("sun");
  Light& sun = sunObject.AddComponent<Light>();
  sun.type = Light::Type::Directional;
  EXPECT_EQ(renderer.sun(), &sun);
  // With no Environment component present, the day look is the fallback.
  EXPECT_EQ(renderer.environment().skyZenith, SkyAndFog::Day().skyZenith);
  GameObject& nightObject = engine.CreateObject("night");
  nightObject.AddComponent<Environment>().look = SkyAndFog::Night();
  GameObject& dayObject = engine.CreateObject("day");
  dayObject.AddComponent<Environment>();
  EXPECT_EQ(renderer.environment().skyZenith, SkyAndFog::Day().skyZenith);  // the newest wins
  // Hiding the newest environment hands the look back to the older one that is still enabled, not
  // to the fallback.
  dayObject.SetActive(false);
  EXPECT_EQ(renderer.environment().skyZenith, SkyAndFog::Night().skyZenith);
}

TEST(LineRibbon, FlatRibbonLiesOnTheGroundAcrossTheLine) {
  std::vector<Vec3> corners;
  std::vector<float> across;
  std::vector<uint32_t> indices;
  BuildRibbon({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}}, 2.0f, LineRenderer::Alignment::Flat, {0, 50, -50}, corners, across,
              indices);
  // Two corners for each of the 3 points; the 2 segments take two triangles each, which makes 12
  // indices.
  ASSERT_EQ(corners.size(), 6u);
  EXPECT_EQ(indices.size(), 12u);
  // The eye is high up and behind the line, yet a flat ribbon must not tilt towards it.
  for (const Vec3& c : corners) EXPECT_FLOAT_EQ(c.y, 0.0f);
  EXPECT_FLOAT_EQ(glm::length(corners[1] - corners[0]), 2.0f);
  EXPECT_FLOAT_EQ(std::fabs(corners[1].x - corners[0].x), 2.0f);  // across a line heading +Z
  EXPECT_EQ(across, (std::vector<float>{0, 1, 0, 1, 0, 1}));
  // Facing the eye: the ribbon's width is perpendicular to the view direction.
  corners.clear();
  across.clear();
  indices.clear();
  // The line is vertical and straight ahead of the eye, so a ribbon facing the eye has to spread
  // along X.
  BuildRibbon({{0, 0, 10}, {0, 10, 10}}, 1.0f, LineRenderer::Alignment::View, {0, 5, 0}, corners, across, indices);
  EXPECT_NEAR(glm::dot(corners[1] - corners[0], Vec3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_NEAR(std::fabs(corners[1].x - corners[0].x), 1.0f, 1e-5f);
  std::vector<Vec3> none;
  // A single point has no direction to lay a width across, so no corners come out.
  BuildRibbon({{1, 2, 3}}, 1.0f, LineRenderer::Alignment::View, {}, none, across, indices);
  EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace ks
