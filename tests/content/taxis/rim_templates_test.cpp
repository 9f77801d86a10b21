/*
 * Checks the wheel rims a player can fit: that each has its own name and shape, and that it takes
 * its size from the tyre it is put on. The fitting test builds a real taxi, puts every rim in turn
 * on one wheel and measures the resulting mesh against the tyre's bounds. Without a tyre, a rim
 * must fall back to the reference size. A last test checks that the taxis' record files are valid
 * and distinct.
 */
#include "content/taxis/rim_templates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/taxis/taxi_body.h"
#include "content/taxis/taxi_lineup.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "packages/records/rim_fitting.h"
#include "packages/records/vehicle_records.h"

namespace ks {
namespace {

TEST(RimTemplates, EveryRimIsADesignOfItsOwn) {
  const std::vector<Template> rims = RimTemplates();
  ASSERT_EQ(rims.size(), static_cast<size_t>(kRimCount));
  EXPECT_GE(kRimCount, 6);
  std::set<std::string> names;
  for (int i = 0; i < kRimCount; ++i) {
    names.insert(rims[static_cast<size_t>(i)].name);
    EXPECT_EQ(rims[static_cast<size_t>(i)].name, RimName(i));
  }
  EXPECT_EQ(names.size(), rims.size());
  // Each pair is compared once, at one common radius and width, so a difference can only come from
  // the design.
  for (int a = 0; a < kRimCount; ++a)
    for (int b = a + 1; b < kRimCount; ++b)
      EXPECT_NE(RimDesignMesh(a, 0.33f, 0.21f)->positions, RimDesignMesh(b, 0.33f, 0.21f)->positions)
          << RimName(a) << " and " << RimName(b);
}

// Fitted on a real taxi, a rim takes the size of that taxi's tyre: it covers the wheel's face,
// stays inside the tread and sits on the outer wall, never sunk into the rubber.
class RimOnTaxi : public ::testing::TestWithParam<int> {
 protected:
  RimOnTaxi() { InstallPhysics(engine); }
  Engine engine;
};

TEST_P(RimOnTaxi, EveryRimFitsTheTyreOfEveryTaxi) {
  const TaxiParts taxi = BuildTaxiBody(engine, GetParam(), Vec3(0.0f));
  GameObject& anchor = taxi.wheelAnchors[1]->gameObject();  // front right: the rim unturned
  const Bounds tyre = anchor.GetComponent<MeshRenderer>()->mesh->bounds();
  // Extents are half sizes and the axle runs along x, so y gives the tyre's radius and x half its
  // width.
  const float r = tyre.extents.y, h = tyre.extents.x;
  for (const Template& rim : RimTemplates()) {
    SCOPED_TRACE(rim.name);
    GameObject& fitted = FitRim(anchor, 1, rim);
    // The new rim must be the first child at once, even though the rim it replaces may not be gone
    // until the frame ends.
    ASSERT_EQ(&anchor.transform().GetChild(0).gameObject(), &fitted);
    const MeshRenderer* look = fitted.GetComponent<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->material, nullptr);
    float reach = 0.0f;
    for (const Vec3& p : look->mesh->positions) {
      reach = std::max(reach, std::hypot(p.y, p.z));
      // Measured along the axle from the tyre's middle: with a half width of 0.10 m, every vertex
      // must lie between 0.08 m and 0.16 m out.
      EXPECT_GE(p.x, h - 0.02f);
      EXPECT_LE(p.x, h + 0.06f);
    }
    // The farthest vertex from the axle sets the rim's radius. On a 0.33 m tyre it must fall
    // between about 0.20 m and 0.26 m.
    EXPECT_LE(reach, r * 0.8f);
    EXPECT_GE(reach, r * 0.6f);
  }
  // A frame lets pending removals happen; after all those fittings only the last rim may remain.
  engine.RunFrames(1);
  EXPECT_EQ(anchor.transform().childCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryTaxi, RimOnTaxi, ::testing::Values(0, 3, 5, 11));

TEST(RimTemplates, AwayFromATyreARimTakesTheMidSizeWheel) {
  Engine engine;
  GameObject& stand = engine.CreateObject("Showcase");
  const Template rim = RimTemplates()[2];
  GameObject& shown = engine.Instantiate(rim, Vec3(0.0f), Quat(1, 0, 0, 0), &stand);
  EXPECT_EQ(shown.GetComponent<MeshRenderer>()->mesh->positions,
            RimDesignMesh(2, kRimReferenceRadius, kRimReferenceTyreWidth)->positions);
}

TEST(TaxiLineupRecords, EveryTaxiKeepsItsRecordInAFileOfItsOwn) {
  std::set<std::string_view> files;
  for (const TaxiInfo& t : TaxiLineup()) {
    EXPECT_TRUE(IsRecordFileName(t.fileName)) << t.fileName;
    files.insert(t.fileName);
  }
  // A set drops duplicates, so two taxis sharing a file name would make it smaller than the lineup
  // and would overwrite each other's record.
  EXPECT_EQ(files.size(), TaxiLineup().size());
  EXPECT_EQ(TaxiAt(0).fileName, "Vehicle0.dat");
}

}  // namespace
}  // namespace ks
