#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/navigation.h"
#include "engine/scene/engine.h"
#include "test_city.h"

namespace ks::test {
namespace {

class NavAgentTest : public ::testing::Test {
 protected:
  // Runs once before the first test, since building the mesh is the costly part. The log is local
  // because it is needed only during the build.
  static void SetUpTestSuite() {
    Log log;
    mesh_ = NavMesh::Build(TestCity{}.Input(), log);
    ASSERT_NE(mesh_, nullptr);
  }
  static void TearDownTestSuite() { mesh_.reset(); }
  void SetUp() override {
    nav = &InstallNavigation(engine);
    nav->SetMesh(mesh_);
  }

  NavMeshAgent& Agent(Vec3 at, const char* name = "walker") {
    GameObject& o = engine.CreateObject(name);
    // The position is set before the component is added, so the agent never exists at the object's
    // default position.
    o.transform().SetPosition(at);
    auto& a = o.AddComponent<NavMeshAgent>();
    a.areaMask = 1;
    return a;
  }
  // Runs frames until `done` or `seconds` of game time; returns the seconds it took (or -1).
  float RunUntil(const std::function<bool()>& done, float seconds) {
    // The condition is tested only after a step, so success always returns more than 0 and the
    // callers' check against 0 tells it from the -1 of a timeout.
    const double start = engine.time().time;
    while (engine.time().time - start < seconds) {
      engine.Step(1.0 / 60.0);
      if (done()) return static_cast<float>(engine.time().time - start);
    }
    return -1.0f;
  }
  Vec3 Pos(const NavMeshAgent& a) const { return a.transform().position(); }

  // Along block (0, 1)'s west pavement, which runs straight in z.
  const TestCity city{};
  const float laneX = city.BlockStart(0) + 1.5f;
  const Vec3 start{laneX, city.kerb, city.BlockStart(1) + 4.0f};
  // Same x and height as start, and 24 - 4 = 20 m further along z.
  const Vec3 goal{laneX, city.kerb, city.BlockStart(1) + 24.0f};

  static inline std::shared_ptr<NavMesh> mesh_;
  Engine engine;
  Navigation* nav = nullptr;
};

TEST_F(NavAgentTest, WalksToItsDestinationOnTheGroundAndStops) {
  NavMeshAgent& a = Agent(start);
  a.speed = 2.0f;
  ASSERT_TRUE(a.SetDestination(goal));
  // SetDestination accepts the goal at once but the path is found in later frames; until then
  // remainingDistance already reads about 20 m.
  EXPECT_TRUE(a.pathPending());
  EXPECT_NEAR(a.remainingDistance(), 20.0f, 0.3f);
  engine.RunFrames(30);
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  EXPECT_NEAR(glm::length(a.velocity()), 2.0f, 0.1f);
  EXPECT_NEAR(Pos(a).y, city.kerb, 0.1f);
  // It faces where it goes (+Z: yaw 0).
  EXPECT_NEAR(glm::dot(a.transform().forward(), kForward), 1.0f, 0.01f);
  const float took = RunUntil([&] { return !a.hasPath(); }, 20.0f);
  // At 2 m/s the 20 m take 10 s. The lower bound allows for the half second already walked above,
  // the upper one for speeding up and braking. A timeout's -1 fails the lower bound too.
  EXPECT_GT(took, 20.0f / 2.0f - 1.0f);
  EXPECT_LT(took, 20.0f / 2.0f + 3.0f);
  EXPECT_LT(glm::length(Pos(a) - goal), 0.15f);
  EXPECT_LE(a.remainingDistance(), 0.15f);
  const Vec3 rest = Pos(a);
  engine.RunFrames(60);
  EXPECT_LT(glm::length(Pos(a) - rest), 0.01f);
  EXPECT_EQ(a.destination(), goal);
}

TEST_F(NavAgentTest, CrossesAtACrossingOnTheGround) {
  // Over the crossing of the road between blocks 0 and 1, down at road height in the middle.
  const float z = city.BlockStart(0) + 1.5f;
  // The x lies 1.5 m past the far side of block 0's building, on the pavement beside the road to
  // be crossed.
  NavMeshAgent& a = Agent(Vec3(city.BlockStart(0) + city.pavement + city.building + 1.5f, city.kerb, z));
  const Vec3 across(city.BlockStart(1) + 1.5f, city.kerb, z);
  ASSERT_TRUE(a.SetDestination(across));
  // The mesh keeps heights to within a voxel or two (0.1 m each) of the ground under it.
  float lowest = 1.0f, highest = -1.0f;
  RunUntil(
      [&] {
        // Heights are sampled every frame, since the dip to the road would not show at the end.
        // The starting values are the wrong way round, so the first sample replaces both.
        lowest = std::min(lowest, Pos(a).y);
        highest = std::max(highest, Pos(a).y);
        // Both flags are needed: before the path is found hasPath() can be false as well, and the
        // wait would end before the walk began.
        return !a.hasPath() && !a.pathPending();
      },
      10.0f);
  EXPECT_LT(glm::length(Pos(a) - across), 0.15f);
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, city.kerb + 0.2f);
}

TEST_F(NavAgentTest, IsStoppedHaltsAndResumes) {
  NavMeshAgent& a = Agent(start);
  a.SetDestination(goal);
  engine.RunFrames(60);
  a.isStopped = true;
  engine.RunFrames(40);  // braking from 3.5 m/s at 8 m/s² takes under half a second
  const Vec3 held = Pos(a);
  engine.RunFrames(120);
  EXPECT_LT(glm::length(Pos(a) - held), 0.01f);
  EXPECT_TRUE(a.hasPath());
  // One second of walking covers only a few of the 20 m, so this much must be left if stopping
  // kept the path.
  EXPECT_GT(a.remainingDistance(), 5.0f);
  a.isStopped = false;
  EXPECT_GT(RunUntil([&] { return !a.hasPath(); }, 10.0f), 0.0f);
  EXPECT_LT(glm::length(Pos(a) - goal), 0.15f);
}

TEST_F(NavAgentTest, DisabledAgentLeavesTheCrowdAndComesBackWhereItStands) {
  NavMeshAgent& a = Agent(start);
  NavMeshAgent& other = Agent(start + Vec3(0, 0, -2), "other");
  a.SetDestination(goal);
  engine.RunFrames(30);
  EXPECT_EQ(nav->agentCount(), 2);
  a.SetEnabled(false);
  // No frame is stepped in between: disabling takes the agent out of the crowd immediately and
  // drops its path, but not its destination.
  EXPECT_EQ(nav->agentCount(), 1);
  EXPECT_FALSE(a.hasPath());
  const Vec3 left = Pos(a);
  engine.RunFrames(60);
  EXPECT_EQ(Pos(a), left);
  // Moved by hand while out of the crowd, it rejoins there and still goes to its destination.
  a.transform().SetPosition(left + Vec3(0, 0, 3));
  a.SetEnabled(true);
  engine.RunFrames(2);
  EXPECT_EQ(nav->agentCount(), 2);
  // The tolerance covers the little it may walk in the two frames after rejoining.
  EXPECT_NEAR(Pos(a).z, left.z + 3, 0.2f);
  EXPECT_GT(RunUntil([&] { return !a.hasPath() && !a.pathPending(); }, 10.0f), 0.0f);
  EXPECT_LT(glm::length(Pos(a) - goal), 0.15f);
  other.gameObject().SetActive(false);
  EXPECT_EQ(nav->agentCount(), 1);
}

TEST_F(NavAgentTest, TimeScaleZeroFreezesAgents) {
  NavMeshAgent& a = Agent(start);
  a.SetDestination(goal);
  engine.RunFrames(30);
  engine.time().timeScale = 0.0f;
  const Vec3 frozen = Pos(a);
  engine.RunFrames(120);
  // Exact equality is meant: with time stopped, not even a tiny correction may move the agent.
  EXPECT_EQ(Pos(a), frozen);
  engine.time().timeScale = 1.0f;
  engine.RunFrames(30);
  // Half a second at 3.5 m/s is about 1.75 m, so 1 m leaves room.
  EXPECT_GT(Pos(a).z, frozen.z + 1.0f);
}

TEST_F(NavAgentTest, FarAgentsTickLessOftenAndStillArrive) {
  GameObject& player = engine.CreateObject("player");
  // More than a kilometre from the agent, so it falls outside the near crowd.
  player.transform().SetPosition(Vec3(1000, 0, 1000));
  nav->SetFocus(&player);
  nav->farUpdateInterval = 4;
  NavMeshAgent& a = Agent(start);
  a.SetDestination(goal);
  engine.RunFrames(2);
  EXPECT_EQ(nav->nearAgentCount(), 0);
  // It moves on every fourth frame only.
  int moves = 0;
  for (int i = 0; i < 40; ++i) {
    const Vec3 before = Pos(a);
    engine.Step(1.0 / 60.0);
    if (Pos(a) != before) ++moves;
  }
  // 40 frames at one update in 4 give 10 moves, whichever frame of the four the count starts on.
  EXPECT_EQ(moves, 10);
  EXPECT_GT(RunUntil([&] { return !a.hasPath(); }, 12.0f), 0.0f);
  EXPECT_LT(glm::length(Pos(a) - goal), 0.15f);
  // The player coming near puts it back in the near crowd.
  player.transform().SetPosition(goal + Vec3(10, 0, 0));
  engine.RunFrames(1);
  EXPECT_EQ(nav->nearAgentCount(), 1);
  // Without a player the focus point counts.
  engine.Destroy(player);
  // Far from the agent again, so the near count can drop to 0 only if this point replaced the
  // destroyed player.
  nav->SetFocusPoint(Vec3(-1000, 0, 0));
  engine.RunFrames(2);
  EXPECT_EQ(nav->nearAgentCount(), 0);
}

TEST_F(NavAgentTest, AgentsSteerRoundAnObstacle) {
  GameObject& post = engine.CreateObject("post");
  post.transform().SetPosition(0.5f * (start + goal));
  auto& obstacle = post.AddComponent<NavMeshObstacle>();
  obstacle.shape = NavMeshObstacle::Shape::Cylinder;
  obstacle.size = Vec3(1.0f, 1.0f, 1.0f);
  NavMeshAgent& a = Agent(start);
  a.radius = 0.3f;
  a.SetDestination(goal);
  float closest = 100.0f;
  RunUntil(
      [&] {
        // Distance is measured on the ground plane; height is left out.
        const Vec3 d = Pos(a) - post.transform().position();
        closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
        return !a.hasPath() && !a.pathPending();
      },
      15.0f);
  EXPECT_LT(glm::length(Pos(a) - goal), 0.2f);
  // The post's radius is 0.5 (size 1 across) and the agent's is 0.3, so their centres should stay
  // 0.8 m apart; 0.15 of slack makes the limit 0.65.
  EXPECT_GT(closest, 0.5f + 0.3f - 0.15f);
  // Without it the same walk goes straight through where it stood.
  post.SetActive(false);
  // The inactive post keeps its transform, so the second walk from the same start is measured
  // against the same spot.
  a.Warp(start);
  a.SetDestination(goal);
  closest = 100.0f;
  RunUntil(
      [&] {
        const Vec3 d = Pos(a) - post.transform().position();
        closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
        return !a.hasPath() && !a.pathPending();
      },
      15.0f);
  EXPECT_LT(closest, 0.2f);
}

TEST_F(NavAgentTest, OffTheMeshIsLoggedOnceAndJoinsWhenPutOnIt) {
  NavMeshAgent& a = Agent(Vec3(-200, 0, -200));
  engine.RunFrames(10);
  // The agent stays off the mesh for ten frames but warns once, not once a frame.
  EXPECT_EQ(engine.log().Count("NavMeshAgent: walker is not on the navigation mesh"), 1);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.Warp(Vec3(-100, 0, -100)));
  EXPECT_TRUE(a.Warp(start));
  // Warp only places the agent; it joins the crowd in the next frame.
  engine.RunFrames(1);
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_FALSE(a.SetDestination(Vec3(500, 0, 500)));
  EXPECT_TRUE(a.SetDestination(goal));
}

}  // namespace
}  // namespace ks::test
