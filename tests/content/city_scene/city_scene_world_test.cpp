// The city scene's objects as the drive meets them: tagged trigger volumes, the ground collider
// under every lane and pavement, a collider on every building, the night look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>

#include "city_scene_fixture.h"
#include "content/city_scene/city_scenery.h"
#include "content/city_scene/city_volume.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/rain_effect.h"

namespace ks {
namespace {

// One built scene serves the whole suite, so a test that changes it affects those after it. The
// night test therefore finishes on the day look.
class CitySceneWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { built_ = new test::BuiltCity(test::BuildHeadless(test::ShippedCity())); }
  static void TearDownTestSuite() {
    // Members are destroyed in reverse order of declaration, so the scene goes before the engine
    // it was built in.
    delete built_;
    built_ = nullptr;
  }
  static const CityLayout& city() { return test::ShippedCity(); }
  static CityScene& scene() { return built_->scene; }
  static Physics& physics() { return *built_->engine->Get<Physics>(); }
  // The first solid surface straight below `p`.
  static std::optional<RaycastHit> Down(Vec3 p, bool triggers = false) {
    QueryOptions q;
    q.queryTriggers = triggers;
    return physics().Raycast(p, Vec3(0.0f, -1.0f, 0.0f), 200.0f, q);
  }
  static test::BuiltCity* built_;
};
test::BuiltCity* CitySceneWorld::built_ = nullptr;

TEST_F(CitySceneWorld, EveryTaggedVolumeIsATriggerWithItsTagAndData) {
  // Scene volumes and layout volumes are matched by index, so the sizes have to agree before the
  // loop reads both lists.
  ASSERT_EQ(scene().volumes.size(), city().volumes.size());
  std::map<std::string, int> tags;
  for (size_t i = 0; i < city().volumes.size(); ++i) {
    const TaggedVolume& v = city().volumes[i];
    SCOPED_TRACE(v.name);
    GameObject* o = scene().volumes[i];
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag, v.tag);
    EXPECT_EQ(o->name, v.name);
    EXPECT_LT(glm::length(o->transform().position() - v.pose.position), 1e-3f);
    const CityVolume* data = o->GetComponent<CityVolume>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->index, static_cast<int>(i));
    EXPECT_EQ(data->serviceStationNumber, v.serviceStationNumber);
    EXPECT_EQ(data->waterScript, v.waterScript);
    EXPECT_EQ(data->zone, v.zone);
    // The box may sit on a child object. The tag is checked again on the object that holds the
    // box, because that is the object a query hit leads to.
    BoxCollider* box = o->GetComponentInChildren<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->gameObject().tag, v.tag);
    // The trigger covers the layout's box: centre, size and heading.
    const Transform& t = box->gameObject().transform();
    EXPECT_LT(glm::length(t.TransformPoint(box->center) - v.box.center), 1e-3f);
    // The collider stores full sizes and the layout half ones: a half extent of 2 m must become a
    // size of 4 m.
    EXPECT_LT(glm::length(box->size - v.box.halfExtents * 2.0f), 1e-4f);
    const Vec3 along = t.TransformDirection(kForward);
    // The remainder brings the difference into -180 to 180 degrees, so equal headings written
    // differently still match: -90 against 270 differs by -360, which becomes 0.
    EXPECT_NEAR(std::remainder(std::atan2(along.x, along.z) * 57.29578f - v.box.yaw, 360.0f), 0.0f, 0.01f);
    ++tags[v.tag];
  }
  for (const char* tag : {"water", "Hurdles", "GasStation", "ServiceStation", "FinalPositionPath"})
    EXPECT_GT(tags[tag], 0) << tag;
}

TEST_F(CitySceneWorld, TriggersAreSeenOnlyByTriggerQueriesAndPushNothing) {
  for (size_t i = 0; i < city().volumes.size(); ++i) {
    const TaggedVolume& v = city().volumes[i];
    if (v.tag != "water") continue;
    SCOPED_TRACE(v.name);
    // Starts half a metre above the top face: with the centre at -1 and a half height of 1, the
    // top is at 0 and the ray begins at 0.5.
    const Vec3 above = v.box.center + Vec3(0.0f, v.box.halfExtents.y + 0.5f, 0.0f);
    const auto solid = Down(above), any = Down(above, true);
    ASSERT_TRUE(solid && any);
    // Solid rays pass through the water to the river bed; trigger rays stop at the volume.
    EXPECT_EQ(solid->collider, scene().groundCollider);
    // `bedDepth` is compared as a world height, and the first river's value has to hold for every
    // water volume.
    EXPECT_NEAR(solid->point.y, city().rivers.front().bedDepth, 0.05f);
    EXPECT_TRUE(any->collider->isTrigger);
    EXPECT_EQ(any->collider->gameObject().tag, "water");
  }
}

TEST_F(CitySceneWorld, GroundColliderLiesUnderEveryLaneAndPavement) {
  struct Probe {
    const char* what;
    Vec3 point;
  };
  std::vector<Probe> probes;
  bool bridgeLane = false;
  for (const RoadLane& lane : city().lanes) {
    probes.push_back({"lane", lane.waypoints[lane.waypoints.size() / 2]});
    // An ordinary lane is probed only at its middle waypoint, a bridge lane at all of them. The
    // height check below would then catch a ray that missed the deck and landed on something
    // lower.
    if (city().edges[lane.edge].bridge) {
      bridgeLane = true;
      for (const Vec3& w : lane.waypoints) probes.push_back({"bridge lane", w});
    }
  }
  ASSERT_TRUE(bridgeLane);
  // Takes every seventh pavement, 0, 7, 14 and so on, as a sample.
  for (size_t i = 0; i < city().pavements.size(); i += 7) {
    const Quad& q = city().pavements[i].area;
    probes.push_back({"pavement", (q[0] + q[1] + q[2] + q[3]) * 0.25f});
  }
  for (const Probe& p : probes) {
    // The ray starts 30 m up, so any solid thing hanging over the lane or pavement would be hit
    // first and fail the collider check.
    const auto hit = Down(p.point + Vec3(0.0f, 30.0f, 0.0f));
    ASSERT_TRUE(hit) << p.what << " at " << p.point.x << ", " << p.point.z;
    EXPECT_EQ(hit->collider, scene().groundCollider) << p.what << " at " << p.point.x << ", " << p.point.z;
    EXPECT_NEAR(hit->point.y, p.point.y, 0.03f) << p.what << " at " << p.point.x << ", " << p.point.z;
  }
}

// A car meets a wall at bumper height across every riverside railing and all round the land.
TEST_F(CitySceneWorld, RailingsAndTheBoundaryStopCars) {
  const MeshCollider* ground = scene().groundCollider;
  int railings = 0;
  for (const River& river : city().rivers)
    for (const auto& line : river.railings)
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Vec3 a = line[i], b = line[i + 1];
        const Vec2 d = Vec2(b.x - a.x, b.z - a.z);
        if (glm::length(d) < 0.5f) continue;
        const Vec2 n = glm::normalize(Vec2(d.y, -d.x));
        const Vec3 mid = (a + b) * 0.5f + Vec3(0.0f, 0.6f, 0.0f), across(n.x, 0.0f, n.y);
        const auto hit = physics().Raycast(mid - across * 1.5f, across, 3.0f);
        ASSERT_TRUE(hit) << "railing segment " << i;
        EXPECT_EQ(hit->collider, ground);
        EXPECT_NEAR(hit->distance, 1.5f, 0.05f);
        ++railings;
      }
  EXPECT_GT(railings, 10);
  const Vec2 lo = city().min - Vec2(kCityMargin), hi = city().max + Vec2(kCityMargin), mid = (lo + hi) * 0.5f;
  const struct {
    Vec3 from, direction;
  } edges[] = {{{mid.x, 0.5f, lo.y + 2.0f}, {0, 0, -1}},
               {{mid.x, 0.5f, hi.y - 2.0f}, {0, 0, 1}},
               {{lo.x + 2.0f, 0.5f, mid.y}, {-1, 0, 0}},
               {{hi.x - 2.0f, 0.5f, mid.y}, {1, 0, 0}}};
  for (const auto& e : edges) {
    const auto hit = physics().Raycast(e.from, e.direction, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->distance, 2.0f, 0.05f);
  }
}

TEST_F(CitySceneWorld, EveryBuildingStandsInItsBoxCollider) {
  ASSERT_EQ(scene().buildings.size(), city().buildings.size());
  for (size_t i = 0; i < city().buildings.size(); ++i) {
    const Building& b = city().buildings[i];
    const BoxCollider* box = scene().buildings[i]->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    // Straight down onto the roof, and sideways into the front wall at head height.
    const auto roof = Down(b.footprint.center + Vec3(0.0f, b.height + 20.0f, 0.0f));
    ASSERT_TRUE(roof) << i;
    EXPECT_EQ(roof->collider, box) << i;
    EXPECT_NEAR(roof->point.y, b.height, 0.02f) << i;
    const float yaw = glm::radians(b.footprint.yaw);
    // A yaw of 0 faces +z and a yaw of 90 degrees faces +x.
    const Vec3 front(std::sin(yaw), 0.0f, std::cos(yaw));
    // The eye stands 1.5 m outside the front face: with a half depth of 6 m it is 7.5 m from the
    // centre. The 3 m ray back must then meet the wall at 1.5 m, with nothing solid in between.
    const Vec3 eye =
        Vec3(b.footprint.center.x, 1.6f, b.footprint.center.z) + front * (b.footprint.halfExtents.z + 1.5f);
    const auto wall = physics().Raycast(eye, -front, 3.0f);
    ASSERT_TRUE(wall) << i;
    EXPECT_EQ(wall->collider, box) << i;
    EXPECT_NEAR(wall->distance, 1.5f, 0.02f) << i;
  }
}

TEST_F(CitySceneWorld, NightLightsLampsAndLitWindowsOnlyAndBringsRain) {
  ASSERT_NE(scene().litWindows, nullptr);
  ASSERT_NE(scene().lampHeads, nullptr);
  int lamps = 0;
  for (const Prop& p : city().props) lamps += p.kind == PropKind::StreetLamp;
  // Each street lamp gets a light until the budget runs out: 300 lamps with a budget of 64 would
  // give 64 lights.
  ASSERT_EQ(static_cast<int>(scene().lampLights.size()),
            std::min(lamps, CityLampLightBudget(CitySceneOptions{}.quality)));
  ASSERT_FALSE(scene().lampLights.empty());
  // Night comes first, so the day pass also proves that everything switched on is switched off
  // again. The sun is the exception and stays enabled in both.
  for (bool night : {true, false}) {
    SCOPED_TRACE(night ? "night" : "day");
    ApplyCityLook(scene(), night);
    for (Light* l : scene().lampLights) EXPECT_EQ(l->enabled(), night);
    const float glow = glm::length(Vec3(scene().litWindows->GetColor("_EmissionColor")));
    EXPECT_EQ(glow > 0.5f, night);
    EXPECT_EQ(glm::length(Vec3(scene().lampHeads->GetColor("_EmissionColor"))) > 0.5f, night);
    EXPECT_EQ(scene().rain->enabled(), night);
    EXPECT_EQ(scene().sun->enabled(), true);
  }
  // The other windows never glow, and the lit ones follow the layout's mask: about the share
  // of lit entries it holds.
  size_t lit = 0, all = 0;
  for (const Building& b : city().buildings)
    for (uint8_t w : b.litWindows) lit += w, ++all;
  int litQuads = 0, darkQuads = 0;
  std::vector<MeshRenderer*> renderers;
  scene().root->GetComponentsInChildren(renderers);
  for (MeshRenderer* r : renderers) {
    // Lit windows are known by sharing this one material, compared by pointer. Each window is a
    // quad of four vertices, so a mesh of 80 vertices adds 20 windows.
    if (r->material.get() == scene().litWindows)
      litQuads += r->mesh->vertexCount() / 4;
    else if (r->material->HasProperty("_EmissionColor") && r->material.get() != scene().lampHeads)
      ADD_FAILURE() << "another glowing material: " << r->gameObject().name;
    else if (r->gameObject().name.rfind("Windows ", 0) == 0)
      darkQuads += r->mesh->vertexCount() / 4;
  }
  ASSERT_GT(litQuads + darkQuads, 0);
  const double share = static_cast<double>(litQuads) / (litQuads + darkQuads);
  EXPECT_NEAR(share, static_cast<double>(lit) / static_cast<double>(all), 0.05);
  ApplyCityLook(scene(), false);
}

}  // namespace
}  // namespace ks
