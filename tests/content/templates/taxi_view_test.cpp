// Every taxi carries the following camera's view of it, and that chase view shows the whole
// taxi on a 16:9 screen above the dashboard, which covers the bottom fifth or so of the screen.
#include <gtest/gtest.h>

#include <vector>

#include "content/taxis/taxi_lineup.h"
#include "content/templates/taxi_template.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/vehicle_camera_controller.h"
#include "game/drive/vehicle_view_config.h"
#include "support/game_services.h"

namespace ks {
namespace {

constexpr float kAspect = 16.0f / 9.0f;
constexpr float kDashboardTop = 0.22f;  // viewport height the dashboard reaches

class TaxiViewTest : public ::testing::TestWithParam<int> {
 protected:
  TaxiViewTest() {
    test::InstallPrefs(engine);
    InstallPhysics(engine);
  }
  Engine engine;
};

TEST_P(TaxiViewTest, TheChaseViewShowsTheWholeTaxiAboveTheDashboard) {
  // Placed at the origin with the identity rotation (w comes first), whatever pose the template
  // itself holds.
  GameObject& taxi = engine.Instantiate(TaxiTemplate(GetParam()), Vec3(0.0f), Quat(1, 0, 0, 0));
  const auto* view = taxi.GetComponent<VehicleViewConfig>();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Com);
  ASSERT_TRUE(view->FixedPos);
  EXPECT_TRUE(view->Com->transform().IsChildOf(taxi.transform()));
  EXPECT_TRUE(view->FixedPos->transform().IsChildOf(taxi.transform()));

  // This static is the only link the test gives between camera and taxi, so it is set before the
  // controller is added and stepped. It outlives a single case, so each case sets it anew.
  SpawnHandler::Selected_Taxi = Ref<GameObject>(&taxi);
  GameObject& camObject = engine.CreateObject("Drive Camera");
  const Camera& camera = camObject.AddComponent<Camera>();
  camObject.AddComponent<VehicleCameraController>();
  // A single step has to be enough to bring the camera into its chase position.
  engine.Step(0.02);

  std::vector<MeshRenderer*> meshes;
  taxi.GetComponentsInChildren(meshes);
  ASSERT_FALSE(meshes.empty());
  for (MeshRenderer* mesh : meshes) {
    const Bounds b = mesh->worldBounds();
    for (int corner = 0; corner < 8; ++corner) {
      // Bits 0, 1 and 2 of the corner number choose the larger x, y and z: corner 5 (binary 101)
      // is max x, min y, max z. Testing the corners of the box is at least as strict as testing
      // the mesh inside it.
      const Vec3 p(corner & 1 ? b.max().x : b.min().x, corner & 2 ? b.max().y : b.min().y,
                   corner & 4 ? b.max().z : b.min().z);
      const Vec3 v = camera.WorldToViewportPoint(p, kAspect);
      // Depth is checked as well, because a point behind the camera can still project to x and y
      // between 0 and 1.
      EXPECT_GT(v.z, camera.nearClipPlane) << mesh->gameObject().name;
      EXPECT_GT(v.y, kDashboardTop) << mesh->gameObject().name;
      EXPECT_LT(v.y, 1.0f) << mesh->gameObject().name;
      EXPECT_GT(v.x, 0.0f) << mesh->gameObject().name;
      EXPECT_LT(v.x, 1.0f) << mesh->gameObject().name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTaxi, TaxiViewTest, ::testing::Range(0, kTaxiCount));

}  // namespace
}  // namespace ks
