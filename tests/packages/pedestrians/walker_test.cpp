/*
 * Runs complete walkers through the town and checks where they go and how they react to the
 * player's vehicle. The long test samples the nav mesh under each walker on every frame, and
 * compares the measured speed with the animation state. The vehicle tests keep one walker standing
 * by means of a long pause and move a plain object registered as the player, so turning and
 * sidestepping are judged from position and velocity with no collision involved.
 */
#include <glm/geometric.hpp>
#include <map>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "packages/pedestrians/character_motor.h"
#include "pedestrian_fixture.h"

namespace ks::test {
namespace {

using PedestrianWalkerTest = PedestrianTest;

// Walkers spread over the pavements of the whole city wander for two minutes; every frame each
// one must stand on a Walkable or Crossing polygon, never on a polygon of the road alone.
TEST_F(PedestrianWalkerTest, WandersThePavementsAndCrossesRoadsOnlyAtCrossings) {
  std::vector<GameObject*> walkers;
  for (int bx = 0; bx < city.blocks; ++bx)
    for (int bz = 0; bz < city.blocks; ++bz) {
      // Each block gets two walkers, on the pavements along two of its sides, so the starting
      // points cover the whole town.
      const float x = city.BlockStart(bx) + 1.5f, z = city.BlockStart(bz) + 1.5f;
      walkers.push_back(&Walker({x, city.kerb, z + 5.0f}));
      walkers.push_back(&Walker({x + 10.0f, city.kerb, z}));
    }
  for (GameObject* w : walkers) {
    auto* mind = w->GetComponent<PedestrianMovement>();
    mind->wanderRadius = 45.0f;
    // Long walks with short pauses make people leave their block, without which the crossing count
    // could stay at zero.
    mind->minWanderDistance = 20.0f;
    mind->maxPause = 1.0f;
  }
  const int walkableMask = NavAreas::MaskOf("Walkable") | NavAreas::MaskOf("Crossing");
  std::map<GameObject*, float> travelled;
  std::map<GameObject*, Vec3> last;
  int roadFrames = 0, crossingFrames = 0, walkFrames = 0, idleFrames = 0;
  // Stores the starting places first. Otherwise the first frame would add the whole distance from
  // the origin to `travelled`.
  for (GameObject* w : walkers) last[w] = w->transform().position();
  for (int frame = 0; frame < 120 * 60; ++frame) {
    engine.Step(1.0 / 60.0);
    for (GameObject* w : walkers) {
      const Vec3 p = w->transform().position();
      travelled[w] += glm::length(p - last[w]);
      last[w] = p;
      NavMeshHit under;
      // Asserts, because `under` is read below and means nothing if no polygon was found.
      ASSERT_TRUE(nav->SamplePosition(p, 0.5f, kNavAllAreas, under)) << w->name << " left the mesh";
      NavMeshHit walkable;
      // Standing on a road polygon, and no walkable one within a few centimetres (the seam).
      if (under.area == NavAreas::kRoad && !nav->SamplePosition(p, 0.05f, walkableMask, walkable)) ++roadFrames;
      crossingFrames += under.area == NavAreas::kCrossing ? 1 : 0;
      const auto* motor = w->GetComponent<CharacterMotor>();
      const Animator* anim = w->GetComponentInChildren<Animator>();
      // Frames in a transition are left out, since two states are blended then. Slow movement up
      // to 0.8 m/s is left out too.
      if (motor->measuredSpeed() > 0.8f && !anim->inTransition()) walkFrames += anim->IsInState("walk") ? 1 : 0;
      if (motor->measuredSpeed() == 0.0f && anim->IsInState("idle1")) ++idleFrames;
    }
  }
  // 120 s at 60 Hz are 7200 frames for each walker, and not one of them may be on the road proper.
  EXPECT_EQ(roadFrames, 0);
  EXPECT_GT(crossingFrames, 0) << "nobody crossed a road in two minutes";
  for (GameObject* w : walkers) EXPECT_GT(travelled[w], 40.0f) << w->name << " hardly moved";
  EXPECT_GT(walkFrames, 1000) << "moving walkers play \"walk\"";
  EXPECT_GT(idleFrames, 100) << "standing walkers go back to \"idle1\"";
}

class VehicleNearWalkerTest : public PedestrianTest {
 protected:
  void SetUp() override {
    PedestrianTest::SetUp();
    walker = &Walker({laneX, city.kerb, city.BlockStart(1) + 14.0f});
    auto* mind = walker->GetComponent<PedestrianMovement>();
    mind->minPause = mind->maxPause = 1000.0f;  // stands until something happens
    taxi = &engine.CreateObject("taxi");
    world->player = taxi;
  }
  GameObject* walker = nullptr;
  GameObject* taxi = nullptr;
};

TEST_F(VehicleNearWalkerTest, StandingWalkerTurnsToWatchTheVehicle) {
  taxi->transform().SetPosition(walker->transform().position() + Vec3(6.0f, 0.0f, 0.0f));
  Run(2.0f);
  // The taxi stands 6 m away along +x, so a walker who watches it faces kRight. The 5 degrees
  // leave room for the end of the turn.
  EXPECT_LT(Angle(walker->transform().forward(), kRight), 5.0f);
  // Out of sight, out of mind: further than noticeDistance it is not followed.
  taxi->transform().SetPosition(walker->transform().position() + Vec3(0.0f, 0.0f, -30.0f));
  Run(2.0f);
  EXPECT_LT(Angle(walker->transform().forward(), kRight), 5.0f);
}

TEST_F(VehicleNearWalkerTest, StepsAsideFromAVehicleComingAtThemAndNotFromOneGoingAway) {
  struct Case {
    const char* what;
    float startAhead;  // m from the walker along z where the vehicle starts
    float speed;       // m/s along +z
    bool steps;
  };
  // The first case closes from 12 m at 6 m/s, so the walker must react within one second, with the
  // vehicle still about 6 m off. The last starts nearer, at 9 m, but is too slow to count as a
  // threat.
  for (const Case& c : {Case{"coming at them", -12.0f, 6.0f, true}, Case{"going away", 2.0f, 6.0f, false},
                        Case{"creeping up", -9.0f, 0.5f, false}}) {
    SCOPED_TRACE(c.what);
    const Vec3 start = walker->transform().position();
    taxi->transform().SetPosition(start + Vec3(0.2f, 0.0f, c.startAhead));
    bool sidestepped = false;
    // Ends at the first sidestep, which also stops the taxi there, so the two seconds that follow
    // show the step alone.
    for (int f = 0; f < 60 && !sidestepped; ++f) {
      taxi->transform().Translate(Vec3(0.0f, 0.0f, c.speed / 60.0f), true);
      engine.Step(1.0 / 60.0);
      sidestepped = walker->GetComponent<PedestrianMovement>()->mood() == PedestrianMovement::Mood::Sidestepping;
    }
    EXPECT_EQ(sidestepped, c.steps);
    if (c.steps) {
      Run(2.0f);
      const Vec3 moved = walker->transform().position() - start;
      EXPECT_GT(std::fabs(moved.x), 0.9f) << "stepped across the vehicle's line";
      EXPECT_LT(std::fabs(moved.z), 1.5f);
    }
    // The cases share one walker, so the agent itself is moved back to the start. The taxi goes
    // 200 m away so that it causes no reaction while the walker settles.
    walker->GetComponent<NavMeshAgent>()->Warp(start);
    taxi->transform().SetPosition(start + Vec3(0.0f, 0.0f, 200.0f));
    Run(3.0f);  // back to standing
  }
}

}  // namespace
}  // namespace ks::test
