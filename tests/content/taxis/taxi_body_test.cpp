/*
 * Builds every taxi of the lineup and checks it as the game uses it: its parts and their parents,
 * paint and plates, the boarding points, the door's swing and its driving. Each parameterized test
 * gets a fresh engine with flat ground, a taxi at the origin and the tuning of that taxi's preset,
 * against which positions are measured. Tests step the physics first where the result depends on
 * the springs or an animation. The closing tests compare the body shapes with one another and
 * cover an index outside the lineup.
 */
#include "content/taxis/taxi_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>

#include "content/taxis/taxi_lineup.h"
#include "content/taxis/taxi_wheels.h"
#include "content/vehicles/vehicle_presets.h"
#include "engine/anim/animator.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "packages/vehicle/vehicle_chassis.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_input.h"
#include "packages/vehicle/vehicle_trials.h"

namespace ks {
namespace {

// Hands the controller whatever the test last wrote into `input`, so a test can hold the pedal
// down without any device.
class Throttle : public vehicle::VehicleInputSource {
 public:
  vehicle::VehicleInput input;
  vehicle::VehicleInput ReadVehicleInput() override { return input; }
};

// One taxi on a flat square of ground, stepped at the physics rate.
class TaxiTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    InstallPhysics(engine);
    {
      Engine::ConstructionScope scope(engine);
      // One metre thick and centred half a metre down, so its top face lies exactly at y = 0 and
      // world heights can be read as heights above ground.
      auto& ground = engine.CreateObject("Ground").AddComponent<BoxCollider>();
      ground.size = Vec3(4000.0f, 1.0f, 4000.0f);
      ground.center = Vec3(0.0f, -0.5f, 0.0f);
    }
    taxi = BuildTaxiBody(engine, GetParam(), Vec3(0.0f), Quat(1, 0, 0, 0));
    ASSERT_NE(taxi.root, nullptr);
    // Loaded separately from the build, by the same preset name, to give the tests the dimensions
    // the body should match.
    tuning = VehiclePreset(TaxiAt(GetParam()).preset, engine.log());
  }
  // One engine step per physics tick, so 50 calls make one second.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(Time::kFixedDeltaTime);
  }
  // Position in the root's own space, where x points to the taxi's right and z forward, whatever
  // the settled body's height or tilt.
  Vec3 Local(const Transform* t) const { return taxi.root->transform().InverseTransformPoint(t->position()); }

  Engine engine;
  TaxiParts taxi;
  vehicle::VehicleTuning tuning;
};

TEST_P(TaxiTest, CarriesEveryPart) {
  EXPECT_EQ(taxi.root->name, "Taxi" + std::to_string(GetParam()));
  EXPECT_EQ(taxi.root->tag, "Untagged");  // the drive tags the player's taxi itself
  ASSERT_NE(taxi.controller, nullptr);
  ASSERT_NE(taxi.body, nullptr);
  ASSERT_NE(taxi.bodyMaterial, nullptr);
  ASSERT_NE(taxi.plateMaterial, nullptr);
  for (GameObject* plate : {taxi.frontPlate, taxi.backPlate}) {
    ASSERT_NE(plate, nullptr);
    ASSERT_NE(plate->GetComponent<WorldText>(), nullptr);
    // rfind with start 0 can only match at the beginning, so this is a prefix test.
    EXPECT_EQ(plate->GetComponent<WorldText>()->text.rfind("KB ", 0), 0u);
  }
  for (Transform* anchor : taxi.wheelAnchors) {
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->parent(), &taxi.root->transform());
    ASSERT_GE(anchor->childCount(), 1);
    // The rim has to be child 0: the driving test reads its rotation through that index.
    EXPECT_EQ(anchor->GetChild(0).gameObject().name, "Rim");
    EXPECT_NE(anchor->GetChild(0).gameObject().GetComponent<MeshRenderer>(), nullptr);
  }
  for (Transform* t : {taxi.doorPosition, taxi.sittingPosition, taxi.exitPosition, taxi.com, taxi.fixedPos}) {
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->parent(), &taxi.root->transform());
  }
  ASSERT_NE(taxi.sittingCube, nullptr);
  ASSERT_NE(taxi.door, nullptr);
  ASSERT_NE(taxi.doorAnimator, nullptr);
  ASSERT_NE(taxi.doorHinge, nullptr);
  EXPECT_EQ(taxi.doorHinge->gameObject().name, "Hinge");
  EXPECT_TRUE(taxi.doorHinge->IsChildOf(taxi.door->transform()));
  const auto& params = taxi.doorAnimator->controller().parameters;
  // The door test sets these two parameters by name, and so must any code that works the door.
  EXPECT_EQ(params.count("open"), 1u);
  EXPECT_EQ(params.count("close"), 1u);
  ASSERT_NE(taxi.obstacle, nullptr);
  EXPECT_EQ(&taxi.obstacle->gameObject(), taxi.root);
  for (Light* light : taxi.headlights) {
    ASSERT_NE(light, nullptr);
    EXPECT_FALSE(light->enabled());
  }
  // A clean log shows that neither the build nor the preset lookup had to complain; the first
  // entry is printed if one did.
  EXPECT_TRUE(engine.log().entries().empty()) << engine.log().entries().front().text;
}

// Repainting at run time is a change of "_Color" alone: the panels must not carry colours of
// their own, and the door must be painted with the same material.
TEST_P(TaxiTest, PaintAndLiveryComeFromTheBodyMaterial) {
  auto* renderer = taxi.body->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->material.get(), taxi.bodyMaterial);
  EXPECT_TRUE(taxi.bodyMaterial->HasProperty("_Color"));
  ASSERT_NE(taxi.bodyMaterial->GetTexture("_1Decal"), nullptr);
  // White leaves the material's colour unchanged when multiplied; any other vertex colour would
  // tint each new paint.
  for (const Vec4& c : renderer->mesh->colors) ASSERT_EQ(c, Vec4(1.0f));
  auto* door = taxi.doorHinge->gameObject().GetComponent<MeshRenderer>();
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->material.get(), taxi.bodyMaterial);
  // The decal is seen through somewhere (paint shows) and drawn somewhere (the livery shows).
  const auto& px = taxi.bodyMaterial->GetTexture("_1Decal")->pixels();
  int drawn = 0, clear = 0;
  // Pixels are four bytes each with alpha last, so the walk starts at 3 and steps by 4. Any alpha
  // above zero counts as drawn.
  for (size_t i = 3; i < px.size(); i += 4) (px[i] ? drawn : clear)++;
  EXPECT_GT(drawn, 0);
  // More than half of the decal must be fully transparent, or the livery would hide most of the
  // chosen paint.
  EXPECT_GT(clear, drawn);
}

TEST_P(TaxiTest, PlateLetteringFollowsThePlateMaterial) {
  const Vec4 red(0.9f, 0.1f, 0.1f, 1.0f);
  taxi.plateMaterial->SetColor("_FaceColor", red);
  // The text takes over the material's colour during an update, so a step has to pass before it is
  // read.
  Steps(1);
  EXPECT_EQ(taxi.frontPlate->GetComponent<WorldText>()->color, red);
  EXPECT_EQ(taxi.backPlate->GetComponent<WorldText>()->color, red);
}

TEST_P(TaxiTest, BoardingPointsStandOnTheKerbSide) {
  Steps(50);  // settled on its springs
  const float halfWidth = tuning.body.sizeM.x * 0.5f, halfLength = tuning.body.sizeM.z * 0.5f;
  const Vec3 door = Local(taxi.doorPosition), exit = Local(taxi.exitPosition), seat = Local(taxi.sittingPosition);
  // One metre out from the car's side: for a body 1.8 m wide, x must be about 1.9.
  EXPECT_NEAR(door.x, halfWidth + 1.0f, 0.05f);
  EXPECT_GT(exit.x, door.x);
  // The exit point lies farther out and farther back than the door point, so a leaving passenger
  // ends up clear of both door and car.
  EXPECT_LT(exit.z, door.z);
  EXPECT_NEAR(taxi.doorPosition->position().y, 0.0f, 0.06f);  // on the ground
  EXPECT_NEAR(taxi.exitPosition->position().y, 0.0f, 0.06f);
  // The seat is inside the body, at the back, on the right.
  EXPECT_GT(seat.x, 0.0f);
  EXPECT_LT(seat.x, halfWidth);
  EXPECT_LT(std::abs(seat.z), halfLength);
  // A 1.75 m passenger sitting there (hips 0.47 m over the feet, 1.3 m tall seated) fits in.
  const float bottom = tuning.body.boxCenterM.y - tuning.body.sizeM.y * 0.5f, top = bottom + tuning.body.sizeM.y;
  EXPECT_GT(seat.y, bottom);
  // The seat's scale shrinks the passenger: at 0.8, a seated height of 1.3 m becomes 1.04 m, which
  // must end below the roof.
  EXPECT_LT(seat.y + 1.3f * taxi.sittingPosition->localScale().y, top);
  EXPECT_LT(seat.z, taxi.com->localPosition().z + 0.3f);
  const float scale = taxi.sittingPosition->localScale().y;
  EXPECT_GT(scale, 0.6f);
  EXPECT_LT(scale, 1.0f);
  // The cube marking the seat and the seat point must coincide to within a centimetre.
  EXPECT_NEAR(glm::length(Local(&taxi.sittingCube->transform()) - seat), 0.0f, 0.01f);
  // The door the passenger uses is on that side too, and the camera's points sit over the car.
  EXPECT_GT(Local(taxi.doorHinge).x, halfWidth - 0.05f);
  EXPECT_LT(door.z, Local(taxi.doorHinge).z);  // beside the door, behind its hinge
  // Together with the line above, this keeps the waiting passenger within the 1.2 m behind the
  // hinge, about the length of the door.
  EXPECT_GT(door.z, Local(taxi.doorHinge).z - 1.2f);
  // Despite its name this point is required to be above the roof, so it cannot serve as the body's
  // centre of mass.
  EXPECT_GT(taxi.com->localPosition().y, tuning.body.boxCenterM.y + tuning.body.sizeM.y * 0.5f);
  EXPECT_LT(taxi.fixedPos->localPosition().z, -halfLength);
  // Measured from the middle of the car, a shorter distance would put the camera inside the
  // bodywork.
  EXPECT_GT(taxi.cameraDistance, halfLength);
  // Walkers keep clear of the whole car.
  EXPECT_GE(taxi.obstacle->size.x, tuning.body.sizeM.x);
  EXPECT_GE(taxi.obstacle->size.z, tuning.body.sizeM.z);
}

TEST_P(TaxiTest, OpeningTheDoorSwingsItsRearEdgeOutwards) {
  Steps(5);
  // Kept as the reference for both later measurements, since the hinge need not have a zero
  // rotation when shut.
  const Quat closed = taxi.doorHinge->localRotation();
  taxi.doorAnimator->SetBool("open", true);
  Steps(50);  // a second
  // The inverse of the closed rotation times the present one leaves only the turn since then,
  // whose angle is the opening.
  const float turned = glm::degrees(glm::angle(glm::inverse(closed) * taxi.doorHinge->localRotation()));
  EXPECT_GT(turned, 45.0f);
  // The door panel runs backwards from its hinge, so the hinge's backward axis points at the rear
  // edge. Shut, it has almost no sideways part; an x above 0.7 means it has swung out by roughly
  // 45 degrees or more.
  const Vec3 rearEdge = taxi.root->transform().InverseTransformDirection(taxi.doorHinge->rotation() * -kForward);
  EXPECT_GT(rearEdge.x, 0.7f);  // out over the kerb, not into the cabin
  // Both flags change together: clearing "open" and setting "close" is the state the animator is
  // given for shutting.
  taxi.doorAnimator->SetBool("open", false);
  taxi.doorAnimator->SetBool("close", true);
  Steps(50);
  EXPECT_LT(glm::degrees(glm::angle(glm::inverse(closed) * taxi.doorHinge->localRotation())), 1.0f);
}

TEST_P(TaxiTest, SettlesOnItsWheelsAndDrivesAway) {
  Steps(50);
  auto* chassis = taxi.root->GetComponent<vehicle::VehicleChassis>();
  ASSERT_NE(chassis, nullptr);
  EXPECT_EQ(chassis->groundedWheels(), 4);
  EXPECT_GT(taxi.root->transform().up().y, 0.99f);
  EXPECT_LT(taxi.controller->speedKmh(), 1.0f);
  // The controller is given a pointer to this local, so it has to stay in scope for all the steps
  // that follow.
  Throttle script;
  script.input.throttle = 1.0f;
  taxi.controller->SetInputSource(&script);
  Steps(250);  // five seconds
  EXPECT_GT(taxi.controller->speedKmh(), 30.0f);
  EXPECT_GT(taxi.root->transform().up().y, 0.95f);
  // The wheels went round with the road, the rims with them, and stayed on their springs.
  ASSERT_NE(taxi.root->GetComponent<TaxiWheels>(), nullptr);
  std::array<Quat, 4> rims;
  // Taken just before a single step, because over a longer stretch a wheel could come round to
  // nearly the same angle.
  for (size_t i = 0; i < 4; ++i) rims[i] = taxi.wheelAnchors[i]->GetChild(0).rotation();
  Steps(1);
  for (int i = 0; i < 4; ++i) {
    const Transform* anchor = taxi.wheelAnchors[static_cast<size_t>(i)];
    const Quat now = anchor->GetChild(0).rotation();
    // At 30 km/h a 0.02 s step covers about 0.17 m, which turns a wheel of 0.33 m radius by some
    // 29 degrees, so 5 is a low bar that a stuck rim still fails.
    EXPECT_GT(glm::degrees(glm::angle(glm::inverse(rims[static_cast<size_t>(i)]) * now)), 5.0f) << "wheel " << i;
    const Vec3 mount = chassis->wheel(i).mount();
    EXPECT_LE(anchor->localPosition().y, mount.y + 1e-4f);
    // The mount is the top of the suspension's travel: the wheel may hang below it by at most that
    // travel and never rise above it. The tiny margin absorbs rounding.
    EXPECT_GE(anchor->localPosition().y, mount.y - tuning.wheels.suspensionTravelM - 1e-4f);
    EXPECT_NEAR(anchor->localPosition().x, mount.x, 1e-4f);
  }
}

// The vehicle package's standard drives: every taxi gets to 100 km/h, stops, and stays on its
// wheels in a full-lock turn.
TEST_P(TaxiTest, PassesTheStandardTrials) {
  // The trials receive only the tuning, so they judge the preset's figures and not the taxi built
  // in SetUp.
  const vehicle::TrialFigures f = vehicle::RunTrials(tuning);
  EXPECT_GT(f.zeroTo100S, 3.0f);
  EXPECT_LT(f.zeroTo100S, 25.0f);
  EXPECT_GT(f.topSpeedKmh, 130.0f);
  EXPECT_LT(f.topSpeedKmh, 300.0f);
  EXPECT_GT(f.brake100To0M, 20.0f);
  EXPECT_LT(f.brake100To0M, 80.0f);
  EXPECT_FALSE(f.rolledOver);
  // Printed on success too, so the figures can be compared between taxis when a preset is tuned.
  std::printf("taxi %d: 0-100 %.1f s, top %.0f km/h, 100-0 %.1f m, roll %.1f deg\n", GetParam(),
              static_cast<double>(f.zeroTo100S), static_cast<double>(f.topSpeedKmh),
              static_cast<double>(f.brake100To0M), static_cast<double>(f.fullLockMaxRollDeg));
}

// Range leaves out its end, giving indices 0 to kTaxiCount - 1. The name function makes a failure
// read as Taxi3 instead of a bare parameter number.
INSTANTIATE_TEST_SUITE_P(AllTwelve, TaxiTest, ::testing::Range(0, kTaxiCount),
                         [](const ::testing::TestParamInfo<int>& i) { return "Taxi" + std::to_string(i.param); });

TEST(TaxiBodies, EachTaxiHasItsOwnShape) {
  Engine engine;
  std::set<std::tuple<int, int, int>> shapes;
  for (int i = 0; i < kTaxiCount; ++i) {
    const TaxiParts t = BuildTaxiBody(engine, i, Vec3(i * 5.0f, 0.0f, 0.0f));
    const Bounds b = t.body->GetComponent<MeshRenderer>()->mesh->bounds();
    const Vec3 size = b.extents * 2.0f;
    // Sizes are cut to steps of 5 cm: 1.83 m times 20 is 36.6, stored as 36. Two bodies that agree
    // in all three steps count as one shape, so tiny differences do not pass as a design.
    shapes.insert({static_cast<int>(size.x * 20), static_cast<int>(size.y * 20), static_cast<int>(size.z * 20)});
  }
  EXPECT_EQ(shapes.size(), static_cast<size_t>(kTaxiCount));
}

TEST(TaxiBodies, AnUnknownIndexIsLoggedAndBuildsTheStarterCab) {
  Engine engine;
  const TaxiParts t = BuildTaxiBody(engine, 40, Vec3(0.0f));
  // The returned index must be the one really built, so a caller that goes on to use it stays in
  // step with the fallback taxi.
  EXPECT_EQ(t.index, 0);
  EXPECT_EQ(t.root->name, "Taxi0");
  EXPECT_EQ(engine.log().Count("taxis: no taxi 40; building taxi 0"), 1);
}

}  // namespace
}  // namespace ks
