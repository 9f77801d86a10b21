// The drive's camera helpers: the orthographic sizing, the canvas switch of a view, and the
// free orbit with its angle clamp.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/input/install_input.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "game/drive/camera_scaler.h"
#include "game/drive/change_camera_canvas.h"
#include "game/drive/game_play_script.h"
#include "game/drive/rotate_cam.h"

namespace ks {
namespace {

constexpr float kStep = 0.02f;  // one physics step a frame

class CameraHelpersTest : public ::testing::Test {
 protected:
  // The address opener does nothing and reports failure, so a test can't open anything outside the
  // process.
  CameraHelpersTest()
      : input(InstallInput(engine, true)),
        app(engine.Install(std::make_unique<Application>(
            engine, "test", AddressOpener([](const std::vector<std::string>&) { return false; })))) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  // Counts the log entries that contain the text; the comparison adds 1 for a match and 0
  // otherwise.
  int LogLines(const std::string& part) {
    int n = 0;
    for (const auto& e : engine.log().entries()) n += e.text.find(part) != std::string::npos;
    return n;
  }

  // Declared ahead of input and app, whose references come from installing into it.
  Engine engine;
  Input& input;
  Application& app;
};

struct ScalerCase {
  int w, h;
  float wAmount, hAmount, margin;
  // The expected values equal the larger of half the height amount and half the width amount times
  // h / w, plus the margin. For 720×1280 that is 33.5 × 1280 / 720 / 2 = 29.78 against 10, so the
  // width decides.
  float size;
};

class CameraScalerSizes : public CameraHelpersTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CameraScalerSizes, FitsTheAreaOnTheScreenPlusTheMargin) {
  const ScalerCase c = GetParam();
  app.SetScreenSize(c.w, c.h);
  GameObject& o = engine.CreateObject("Map Camera");
  Camera& camera = o.AddComponent<Camera>();
  camera.projection = Camera::Projection::Orthographic;
  // The object is inactive while the scaler is added and filled in, so that activating it sizes
  // the camera with the case's values already set.
  o.SetActive(false);
  CameraScaler& scaler = o.AddComponent<CameraScaler>();
  scaler.cam = &camera;
  scaler.w_amount = c.wAmount;
  scaler.h_amount = c.hAmount;
  scaler.defaultSize = c.margin;
  o.SetActive(true);  // sized when shown
  EXPECT_NEAR(camera.orthographicSize, c.size, 1e-3f);
  EXPECT_EQ(scaler.current_w, c.w);
  EXPECT_EQ(scaler.current_h, c.h);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CameraScalerSizes,
    ::testing::Values(ScalerCase{1280, 720, 33.5f, 20.0f, 0.0f, 10.0f},       // wide: the height decides
                      ScalerCase{800, 800, 33.5f, 20.0f, 0.0f, 16.75f},       // square: the width decides
                      ScalerCase{720, 1280, 33.5f, 20.0f, 0.0f, 29.777778f},  // portrait
                      ScalerCase{1920, 1080, 33.5f, 20.0f, 2.5f, 12.5f},      // with a margin
                      ScalerCase{2560, 1080, 10.0f, 30.0f, 0.0f, 15.0f}));    // tall area

TEST_F(CameraHelpersTest, ScalerFollowsTheScreenWhenItIsResized) {
  app.SetScreenSize(1280, 720);
  GameObject& o = engine.CreateObject("Map Camera");
  Camera& camera = o.AddComponent<Camera>();
  CameraScaler& scaler = o.AddComponent<CameraScaler>();
  scaler.cam = &camera;
  // The amounts are left at their defaults here; the sizes expected below are those of a 33.5 by
  // 20 area with no margin.
  scaler.SetRes();
  EXPECT_NEAR(camera.orthographicSize, 10.0f, 1e-4f);
  app.SetScreenSize(600, 600);
  // Nobody calls SetRes after the resize: one frame has to be enough for the scaler to notice the
  // new screen and fit 33.5 / 2 = 16.75.
  Frames(1);
  EXPECT_NEAR(camera.orthographicSize, 16.75f, 1e-4f);
  EXPECT_EQ(scaler.current_w, 600);
}

TEST_F(CameraHelpersTest, ScalerWithoutACameraLogsOnceAndCarriesOn) {
  CameraScaler& scaler = engine.CreateObject("Scaler").AddComponent<CameraScaler>();
  scaler.SetRes();
  // The second call meets the same missing camera and must not add another line.
  scaler.SetRes();
  EXPECT_EQ(LogLines("CameraScaler: no cam set"), 1);
}

TEST_F(CameraHelpersTest, CanvasRendersThroughTheCameraWhileTheViewIsShown) {
  GameObject& root = engine.CreateObject("GamePlay");
  GamePlayScript& drive = root.AddComponent<GamePlayScript>();
  Canvas& canvas = engine.CreateObject("GamePlayCanvas").AddComponent<Canvas>();
  drive._canvas = &canvas;
  GameObject& mapView = engine.CreateObject("Map View");
  // Made inactive before the component is added, so adding it does not yet switch the canvas; the
  // check after the first frame confirms that.
  mapView.SetActive(false);
  mapView.AddComponent<ChangeCameraCanvas>();
  Frames(1);
  EXPECT_EQ(canvas.renderMode, CanvasRenderMode::ScreenOverlay);
  // The mode is read straight after each SetActive with no frame between, so the switch has to
  // happen inside the activation itself.
  mapView.SetActive(true);
  EXPECT_EQ(canvas.renderMode, CanvasRenderMode::Camera);
  mapView.SetActive(false);
  EXPECT_EQ(canvas.renderMode, CanvasRenderMode::ScreenOverlay);
}

// The view is active when the component is added and is then hidden and shown again, so the
// missing drive is met more than once but logged once.
TEST_F(CameraHelpersTest, CanvasSwitchWithoutADriveLogsOnce) {
  GameObject& view = engine.CreateObject("Map View");
  view.AddComponent<ChangeCameraCanvas>();
  view.SetActive(false);
  view.SetActive(true);
  EXPECT_EQ(LogLines("ChangeCameraCanvas: no GamePlayScript"), 1);
}

struct ClampCase {
  float a, min, max, expected;
};

class ClampAngleCases : public ::testing::TestWithParam<ClampCase> {};

// An angle outside the range goes to the end it is nearer to, counted around the circle. 250 is
// 170 above 80, but as -110 it is only 90 below -20, so it becomes -20. In the widened range, 10
// is 80 below 90, while as 370 it is 100 above 270, so it becomes 90.
TEST_P(ClampAngleCases, BringsTheAngleIntoTheRangeByWholeTurns) {
  const ClampCase c = GetParam();
  EXPECT_FLOAT_EQ(RotateCam::ClampAngle(c.a, c.min, c.max), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, ClampAngleCases,
    ::testing::Values(ClampCase{40.0f, -20.0f, 80.0f, 40.0f},     // inside
                      ClampCase{350.0f, -20.0f, 80.0f, -10.0f},   // a little up, read as a whole turn less
                      ClampCase{100.0f, -20.0f, 80.0f, 80.0f},    // past the top: the top
                      ClampCase{250.0f, -20.0f, 80.0f, -20.0f},   // nearer the bottom round the turn
                      ClampCase{-30.0f, -20.0f, 80.0f, -20.0f},   // below the bottom
                      ClampCase{-400.0f, -20.0f, 80.0f, -20.0f},  // -400 is -40: the bottom
                      ClampCase{200.0f, 90.0f, -90.0f, 200.0f},   // the range widened to 90..270
                      ClampCase{10.0f, 90.0f, -90.0f, 90.0f}));   // outside the widened range

class RotateCamTest : public CameraHelpersTest {
 protected:
  RotateCamTest() {
    target = &engine.CreateObject("Taxi");
    // Away from the origin, so an orbit around the world's centre instead of the target would fail
    // the distance checks.
    target->transform().SetPosition({10.0f, 0.0f, 5.0f});
    GameObject& o = engine.CreateObject("Result Camera");
    // Set before the component is added, because the orbit takes its starting pitch of 15 and yaw
    // of 30 from the object's rotation.
    o.transform().SetRotation(Euler(15.0f, 30.0f, 0.0f));
    orbit = &o.AddComponent<RotateCam>();
    orbit->target = target;
  }
  GameObject* target = nullptr;
  RotateCam* orbit = nullptr;
};

TEST_F(RotateCamTest, LeftAloneItCirclesAtFiveDegreesASecond) {
  Frames(1);
  // A step of 0.02 seconds at 5 degrees a second adds 0.1, so the yaw is 30.1 after one frame and
  // 35.1 after 51.
  EXPECT_NEAR(orbit->x, 30.0f + 5.0f * kStep, 1e-3f);  // from the yaw it had at the start
  EXPECT_NEAR(orbit->y, 15.0f, 1e-3f);
  Frames(50);
  EXPECT_NEAR(orbit->x, 30.0f + 5.0f * 51 * kStep, 1e-3f);
  // It sits on its orbit around the target, the smoothed distance away.
  const Transform& t = orbit->transform();
  EXPECT_NEAR(glm::distance(t.position(), target->transform().position()), orbit->dist, 1e-3f);
  // Going forward from the camera by dist must end at the target, which shows that it faces the
  // target as well as keeping its distance.
  EXPECT_NEAR(glm::length(t.position() + t.forward() * orbit->dist - target->transform().position()), 0.0f, 1e-3f);
  EXPECT_NEAR(orbit->dist, 10.0f, 1e-3f);
}

TEST_F(RotateCamTest, DraggingTurnsItWithinThePitchAndDistanceLimits) {
  input.SetVirtualAxis("Mouse X", 2.0f);
  input.SetVirtualAxis("Mouse Y", -10.0f);  // up: pitch +25 a step
  input.SetVirtualAxis("Mouse ScrollWheel", -1.0f);
  Frames(1);
  // A drag of 2 adds 10 degrees of yaw in this step; the idle 0.1 would break the tolerance if it
  // were added too.
  EXPECT_NEAR(orbit->x, 40.0f, 1e-3f);  // dragged: no circling on top
  EXPECT_NEAR(orbit->y, 40.0f, 1e-3f);
  EXPECT_NEAR(orbit->distance, 20.0f, 1e-3f);
  // Ten more steps of 25 degrees would go far past the top, so pitch and distance must both stop
  // at their upper limits.
  Frames(10);
  EXPECT_FLOAT_EQ(orbit->y, 80.0f);
  EXPECT_FLOAT_EQ(orbit->distance, 50.0f);
  input.SetVirtualAxis("Mouse Y", 10.0f);
  input.SetVirtualAxis("Mouse ScrollWheel", 1.0f);
  Frames(20);
  EXPECT_FLOAT_EQ(orbit->y, -20.0f);
  EXPECT_FLOAT_EQ(orbit->distance, 5.0f);
  // The smoothed distance closes on the goal and the camera settles on the orbit.
  input.ClearVirtualInput();
  // The goal distance changes at once, but dist follows it gradually. Four seconds without input
  // give it time to come within 0.01 of 5.
  Frames(200);
  EXPECT_NEAR(orbit->dist, 5.0f, 1e-2f);
  // The pitch of -20 reads back as 340 here, so the bound is 339 and not a negative number.
  EXPECT_GE(EulerAngles(orbit->transform().rotation()).x, 339.0f);  // from below, looking up by 20
}

TEST_F(RotateCamTest, WithoutATargetItStaysPut) {
  orbit->target = nullptr;
  const Vec3 before = orbit->transform().position();
  Frames(10);
  // Compared exactly, since without a target the position must not be written with even a small
  // change.
  EXPECT_EQ(orbit->transform().position(), before);
}

}  // namespace
}  // namespace ks
