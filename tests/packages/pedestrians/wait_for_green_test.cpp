// Walkers ask Pedestrians::mayCross before they step on: told no, they wait where they stand
// until told yes, or give up after a while and go elsewhere.
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "pedestrian_fixture.h"

namespace ks::test {
namespace {

// The zebra on the road east of block (0, 0), between its east pavement and block (1, 0)'s west
// one, and a light over it that the test switches.
class WaitForGreenTest : public PedestrianTest {
 protected:
  void SetUp() override {
    PedestrianTest::SetUp();
    world->mayCross = [this](Vec3 from, Vec3 to) {
      ++asked;
      // On red this refuses only a step from off the zebra onto it. Moves along the pavement pass
      // because `to` is off the stripes, and people already crossing pass because `from` is on
      // them.
      return green || !OnZebra(to) || OnZebra(from);
    };
  }
  // Height is ignored and the edges are exclusive, so a walker exactly on the kerb line is not yet
  // on the road.
  bool OnZebra(Vec3 p) const { return p.x > roadFrom && p.x < roadTo && p.z > zFrom && p.z < zTo; }

  const float roadFrom = city.BlockStart(1) - city.road, roadTo = city.BlockStart(1);
  const float zFrom = city.BlockStart(0), zTo = city.BlockStart(0) + city.pavement;
  const float z = zFrom + 0.5f * city.pavement;
  // Both points lie 1.5 m back from the road, at the middle of the zebra's depth.
  const Vec3 westKerb{roadFrom - 1.5f, city.kerb, z}, farSide{roadTo + 1.5f, city.kerb, z};
  bool green = false;
  int asked = 0;
};

TEST_F(WaitForGreenTest, WaitsAtTheKerbOnRedAndCrossesOnGreen) {
  GameObject& w = Walker(westKerb);
  auto* mind = w.GetComponent<PedestrianMovement>();
  Run(0.1f);
  ASSERT_TRUE(mind->WalkTo(farSide));
  bool stepped = false;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    engine.Step(1.0 / 60.0);
    // Accumulates over the frames, so even a brief step onto the road is caught.
    stepped |= OnZebra(w.transform().position());
  }
  EXPECT_GT(asked, 0);
  EXPECT_FALSE(stepped) << "stepped onto the road on red";
  EXPECT_EQ(mind->mood(), PedestrianMovement::Mood::Waiting);
  EXPECT_TRUE(w.GetComponent<NavMeshAgent>()->isStopped);
  // The walker began 1.5 m from the road, so they must have come at least half a metre closer
  // before stopping.
  EXPECT_GT(w.transform().position().x, roadFrom - 1.0f) << "waits at the kerb, not back along the pavement";
  EXPECT_LT(w.transform().position().x, roadFrom);

  green = true;
  Run(10.0f);
  EXPECT_GT(w.transform().position().x, roadTo) << "crossed on green";
  EXPECT_NE(mind->mood(), PedestrianMovement::Mood::Waiting);
}

TEST_F(WaitForGreenTest, SomeoneAlreadyOnTheStripesWalksOnWhenTheLightChanges) {
  // The light stays red throughout. The walker starts 2 m onto the road, so the rule lets them go
  // on because `from` is already on the zebra.
  GameObject& w = Walker({roadFrom + 2.0f, 0.0f, z});
  Run(0.1f);
  ASSERT_TRUE(w.GetComponent<PedestrianMovement>()->WalkTo(farSide));
  Run(8.0f);
  EXPECT_GT(w.transform().position().x, roadTo);
}

TEST_F(WaitForGreenTest, GivesUpAfterMaxWaitAndGoesElsewhereStillOffTheRoad) {
  GameObject& w = Walker(westKerb);
  auto* mind = w.GetComponent<PedestrianMovement>();
  // With the light red to the end, only this limit can finish the wait.
  mind->maxWait = 4.0f;
  Run(0.1f);
  ASSERT_TRUE(mind->WalkTo(farSide));
  double waitingFrom = -1.0, gaveUpAt = -1.0;
  bool stepped = false;
  // 12 s cover the walk to the kerb, the 4 s wait and some time afterwards, in which the walker
  // must still keep off the zebra.
  for (int frame = 0; frame < 12 * 60; ++frame) {
    engine.Step(1.0 / 60.0);
    stepped |= OnZebra(w.transform().position());
    const bool waiting = mind->mood() == PedestrianMovement::Mood::Waiting;
    if (waiting && waitingFrom < 0.0) waitingFrom = engine.time().time;
    // Keeps only the first time the walker leaves the waiting mood, so a later wait at the kerb
    // does not shift the measured 4 s.
    if (!waiting && waitingFrom >= 0.0 && gaveUpAt < 0.0) gaveUpAt = engine.time().time;
  }
  EXPECT_FALSE(stepped);
  ASSERT_GE(waitingFrom, 0.0);
  ASSERT_GE(gaveUpAt, 0.0) << "waited for ever";
  EXPECT_NEAR(gaveUpAt - waitingFrom, 4.0, 0.2);
}

}  // namespace
}  // namespace ks::test
