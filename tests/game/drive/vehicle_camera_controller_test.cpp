// The vehicle-following camera on a scripted taxi: a bare object moved by the test, carrying its
// view settings, its followed point over the roof and its fixed viewpoint behind.
#include "game/drive/vehicle_camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/install_input.h"
#include "engine/scene/engine.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/vehicle_view_config.h"

namespace ks {
namespace {

using Mode = VehicleCameraController::Mode;
constexpr float kFrame = 0.02f;

class VehicleCameraTest : public ::testing::Test {
 protected:
  VehicleCameraTest() : input(InstallInput(engine, true)) {
    taxi = &Taxi("Taxi0", true);
    SpawnHandler::Selected_Taxi = Ref<GameObject>(taxi);
    GameObject& o = engine.CreateObject("Drive Camera");
    cam = &o.AddComponent<VehicleCameraController>();
  }

  GameObject& Taxi(const std::string& name, bool fixedPoint) {
    GameObject& t = engine.CreateObject(name);
    auto& view = t.AddComponent<VehicleViewConfig>();
    GameObject& com = engine.CreateObject("Com", &t);
    com.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    view.Com = &com;
    if (fixedPoint) {
      GameObject& fixed = engine.CreateObject("FixedPos", &t);
      fixed.transform().SetLocalPosition({0.0f, 4.0f, -8.0f});
      fixed.transform().SetLocalRotation(Euler(20.0f, 0.0f, 0.0f));
      view.FixedPos = &fixed;
    }
    view.viewDistance = 6.0f;
    view.viewHeight = 2.0f;
    view.viewHeight_Ratio = 0.25f;
    return t;
  }

  // Frames in which the taxi moves at `velocity` (m/s), facing where it faces.
  void Drive(Vec3 velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      taxi->transform().SetPosition(taxi->transform().position() + velocity * kFrame);
      engine.Step(kFrame);
    }
  }
  void Frames(int n) { Drive(Vec3(0.0f), n); }
  void PressC() {
    input.InjectKey(Key::C, true);
    Frames(1);
    input.InjectKey(Key::C, false);
    Frames(1);
  }
  Vec3 Com() const { return cam->target->transform().position(); }
  // The camera's offset from the followed point, flat, as a heading in degrees.
  float CameraBearing() const {
    const Vec3 d = cam->transform().position() - Com();
    return glm::degrees(std::atan2(d.x, d.z));
  }

  Engine engine;
  Input& input;
  GameObject* taxi = nullptr;
  VehicleCameraController* cam = nullptr;
};

TEST_F(VehicleCameraTest, StartTakesTheSpawnedTaxiAndItsViewSettings) {
  Frames(1);
  ASSERT_TRUE(cam->target);
  EXPECT_EQ(cam->target->name, "Com");
  EXPECT_EQ(cam->targetFixedPosition->name, "FixedPos");
  EXPECT_EQ(cam->m_transform.get(), &cam->gameObject());
  EXPECT_FLOAT_EQ(cam->smoothFollowSettings.distance, 6.0f);
  EXPECT_FLOAT_EQ(cam->smoothFollowSettings.height, 2.0f);
  EXPECT_FLOAT_EQ(cam->smoothFollowSettings.viewHeightRatio, 0.25f);
  EXPECT_FLOAT_EQ(cam->m_orbitDistance, 10.0f);
  // Placed behind the taxi at once, not flown there from the world's origin.
  EXPECT_NEAR(cam->transform().position().z, -6.0f, 0.05f);
  EXPECT_NEAR(cam->transform().position().y, 3.5f, 0.05f);
}

TEST_F(VehicleCameraTest, TheKeyCyclesTheModesAndTheButtonNeverPicksTheFixedView) {
  Frames(1);
  PressC();
  EXPECT_EQ(cam->mode, Mode::TopView);
  PressC();
  EXPECT_EQ(cam->mode, Mode::Fixed);
  PressC();
  EXPECT_EQ(cam->mode, Mode::SmoothFollow);  // three presses: back where it began

  cam->ChangeCameraView();
  EXPECT_EQ(cam->mode, Mode::TopView);
  cam->ChangeCameraView();
  EXPECT_EQ(cam->mode, Mode::SmoothFollow);
  cam->mode = Mode::Fixed;
  cam->ChangeCameraView();
  EXPECT_EQ(cam->mode, Mode::SmoothFollow);
}

TEST_F(VehicleCameraTest, TheFixedViewCopiesTheViewpointOrTheFollowedPointAndTheTopViewLooksDown) {
  Frames(1);
  cam->mode = Mode::Fixed;
  Drive(Vec3(0.0f, 0.0f, 5.0f), 3);
  const Transform& fixed = cam->targetFixedPosition->transform();
  EXPECT_NEAR(glm::distance(cam->transform().position(), fixed.position()), 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(glm::dot(cam->transform().rotation(), fixed.rotation())), 1.0f, 1e-5f);

  // The top view is a picture of its own: high over the followed point, looking down at it.
  cam->mode = Mode::TopView;
  Drive(Vec3(0.0f, 0.0f, 5.0f), 3);
  const Vec3 from = cam->transform().position() - Com();
  EXPECT_NEAR(from.y, cam->topViewHeight, 1e-3f);
  EXPECT_NEAR(std::hypot(from.x, from.z), cam->topViewBack, 0.05f);
  EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(-from)), 0.999f);

  // A vehicle without a fixed viewpoint: both fixed views sit on its followed point.
  GameObject& bare = Taxi("Taxi1", false);
  bare.transform().SetPosition({20.0f, 0.0f, 0.0f});
  bare.transform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
  SpawnHandler::Selected_Taxi = Ref<GameObject>(&bare);
  cam->mode = Mode::Fixed;
  Frames(1);
  EXPECT_EQ(cam->targetFixedPosition.get(), nullptr);
  EXPECT_NEAR(glm::distance(cam->transform().position(), Vec3(20.0f, 1.5f, 0.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(glm::dot(cam->transform().rotation(), bare.transform().rotation())), 1.0f, 1e-5f);
}

TEST_F(VehicleCameraTest, ChaseSwingsInBehindTheTravel) {
  Frames(1);
  // Driving off to the right (+X) while still facing +Z: the view swings round behind the travel.
  Drive(Vec3(10.0f, 0.0f, 0.0f), 300);
  EXPECT_NEAR(cam->m_smoothTargetAngle, 90.0f, 0.5f);
  EXPECT_NEAR(CameraBearing(), -90.0f, 1.0f);
  const Vec3 flat = cam->transform().position() - Com();
  EXPECT_NEAR(std::hypot(flat.x, flat.z), 6.0f, 1e-3f);
  EXPECT_NEAR(cam->transform().position().y, Com().y + 2.0f, 0.05f);
  // Looking at the point a quarter of the height over the followed point.
  const Vec3 look = Com() + kUp * 0.5f - cam->transform().position();
  EXPECT_GT(glm::dot(cam->transform().forward(), glm::normalize(look)), 0.9999f);

  // Standing still, the heading stays as it was.
  Frames(200);
  EXPECT_NEAR(cam->m_smoothTargetAngle, 90.0f, 0.5f);
  EXPECT_NEAR(CameraBearing(), -90.0f, 1.0f);
}

TEST_F(VehicleCameraTest, ReversingSwingsTheViewToFaceTheNose) {
  Frames(1);
  EXPECT_NEAR(CameraBearing(), 180.0f, 1.0f);  // behind the facing
  Drive(Vec3(0.0f, 0.0f, -3.0f), 300);         // backwards, still facing +Z
  EXPECT_NEAR(std::fabs(cam->m_smoothTargetAngle), 180.0f, 0.5f);
  EXPECT_NEAR(CameraBearing(), 0.0f, 1.0f);  // now ahead of the nose, facing it
  // Slower than a metre a second the heading does not move.
  Drive(Vec3(0.0f, 0.0f, 0.5f), 100);
  EXPECT_NEAR(CameraBearing(), 0.0f, 1.0f);
}

TEST_F(VehicleCameraTest, WithoutFollowVelocityTheChaseStaysBehindTheFacing) {
  cam->smoothFollowSettings.followVelocity = false;
  Frames(1);
  taxi->transform().SetRotation(Euler(0.0f, -90.0f, 0.0f));  // facing -X
  Drive(Vec3(10.0f, 0.0f, 0.0f), 300);                       // reversing along +X
  EXPECT_NEAR(cam->m_smoothTargetAngle, 270.0f, 0.5f);
  EXPECT_NEAR(CameraBearing(), 90.0f, 1.0f);  // behind its tail, on the +X side
}

TEST_F(VehicleCameraTest, AModeChangeRestartsTheChaseWithTheTaxisHeading) {
  Frames(1);
  cam->m_smoothVelocity = Vec3(-7.0f, 0.0f, 0.0f);
  taxi->transform().SetRotation(Euler(0.0f, 45.0f, 0.0f));
  cam->mode = Mode::TopView;
  Frames(1);
  EXPECT_NEAR(cam->m_smoothTargetAngle, 45.0f, 1e-3f);
  EXPECT_NEAR(glm::length(cam->m_smoothVelocity), 2.0f, 1e-4f);
  EXPECT_NEAR(cam->m_smoothVelocity.x, std::sqrt(2.0f), 1e-4f);
  EXPECT_EQ(cam->m_prevMode, Mode::TopView);
}

TEST_F(VehicleCameraTest, DragOrbitsWithinItsLimitsAndContinuesOnTheNextDrag) {
  Frames(1);
  cam->OnBeginDrag();
  input.SetVirtualAxis("Mouse X", 3.0f);
  input.SetVirtualAxis("Mouse Y", -10.0f);
  input.SetVirtualAxis("Mouse ScrollWheel", -2.0f);
  Frames(20);
  EXPECT_FLOAT_EQ(cam->m_orbitY, 80.0f);
  EXPECT_FLOAT_EQ(cam->orbitSettings.distance, 50.0f);
  EXPECT_NEAR(cam->m_orbitX, 20 * 3.0f * 5.0f, 1e-2f);
  input.SetVirtualAxis("Mouse Y", 10.0f);
  input.SetVirtualAxis("Mouse ScrollWheel", 2.0f);
  Frames(20);
  EXPECT_FLOAT_EQ(cam->m_orbitY, -20.0f);
  EXPECT_FLOAT_EQ(cam->orbitSettings.distance, 5.0f);
  input.ClearVirtualInput();
  Frames(300);
  // Settled on the orbit: the followed point straight ahead, the smoothed distance away.
  EXPECT_NEAR(cam->m_orbitDistance, 5.0f, 1e-2f);
  const Transform& t = cam->transform();
  EXPECT_NEAR(glm::distance(t.position() + t.forward() * cam->m_orbitDistance, Com()), 0.0f, 1e-3f);

  cam->OnEndrag();
  Frames(1);
  const float leftAtX = cam->m_orbitX;
  cam->OnBeginDrag();
  input.SetVirtualAxis("Mouse X", 1.0f);
  Frames(1);
  EXPECT_NEAR(cam->m_orbitX, leftAtX + 5.0f, 1e-3f);  // the orbit carries on where it was left
}

TEST_F(VehicleCameraTest, ANewTaxiIsFollowedFromTheNextFrame) {
  Frames(5);
  GameObject& next = Taxi("Taxi3", true);
  next.transform().SetPosition({50.0f, 0.0f, 50.0f});
  next.GetComponent<VehicleViewConfig>()->viewDistance = 9.0f;
  SpawnHandler::Selected_Taxi = Ref<GameObject>(&next);
  Frames(1);
  EXPECT_TRUE(cam->target->transform().IsChildOf(next.transform()));
  EXPECT_FLOAT_EQ(cam->smoothFollowSettings.distance, 9.0f);
  EXPECT_LT(glm::distance(cam->transform().position(), Vec3(50.0f, 3.5f, 41.0f)), 0.1f);
}

TEST_F(VehicleCameraTest, WithoutATaxiItLogsAndStaysPut) {
  SpawnHandler::Selected_Taxi = Ref<GameObject>();
  Frames(3);
  EXPECT_FALSE(cam->target);
  EXPECT_TRUE(engine.log().Contains("VehicleCameraController: no Selected_Taxi to follow"));
  EXPECT_EQ(cam->transform().position(), Vec3(0.0f));
}

}  // namespace
}  // namespace ks
