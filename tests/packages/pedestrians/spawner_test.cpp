/*
 * Checks that the spawner keeps a fixed number of walkers around the taxi while they die, are
 * switched off or fall behind. The fixture sets a small population and tight radii, and supplies a
 * template that builds a complete walker under the root it is given. The tests let the engine run
 * for a few seconds, then look at the spawner's list for count, distance, ground and direction,
 * and hold Refs to see which walkers were really destroyed.
 */
#include <glm/geometric.hpp>

#include "packages/pedestrians/destroy_game_object.h"
#include "packages/pedestrians/pedestrian_spawner.h"
#include "pedestrian_fixture.h"

namespace ks::test {
namespace {

class PedestrianSpawnerTest : public PedestrianTest {
 protected:
  void SetUp() override {
    PedestrianTest::SetUp();
    taxi = &engine.CreateObject("taxi");
    taxi->transform().SetPosition(Vec3(city.size() * 0.5f, 0.0f, city.RoadMiddle(0)));
    world->player = taxi;
    GameObject& host = engine.CreateObject("Pedestrian spawner");
    // The host stays off until the fields are filled in, so that the spawner starts work with the
    // test's numbers and template, not with its defaults.
    host.SetActive(false);
    spawner = &host.AddComponent<PedestrianSpawner>();
    spawner->targetCount = 12;
    spawner->innerRadius = 20.0f;
    spawner->outerRadius = 50.0f;
    spawner->despawnDistance = 70.0f;
    spawner->walker = Template{"Walker", [this](GameObject& root) {
                                 GameObject& model = MakeRig(engine, "Person");
                                 model.transform().SetParent(&root.transform(), false);
                                 model.AddComponent<Animator>().SetController(BuiltInAnimations().Controller("Person"));
                                 AddWalkerParts(root, {});
                               }};
    host.SetActive(true);
  }
  float Distance(const GameObject& w) const {
    // Measures on the flat, so the kerb's height does not count towards the radii.
    Vec3 d = w.transform().position() - taxi->transform().position();
    return glm::length(Vec3(d.x, 0.0f, d.z));
  }
  GameObject* taxi = nullptr;
  PedestrianSpawner* spawner = nullptr;
};

TEST_F(PedestrianSpawnerTest, FillsTheRingOutOfSightOnWalkableGround) {
  Run(3.0f);
  ASSERT_EQ(spawner->count(), 12);
  const Vec3 ahead = taxi->transform().forward();
  for (const auto& w : spawner->walkers()) {
    ASSERT_TRUE(w);
    EXPECT_EQ(w->tag, "People");
    const float d = Distance(*w);
    EXPECT_GT(d, 19.0f);
    EXPECT_LT(d, 58.0f);  // spawned inside the ring, maybe walked a little since
  }
  // Where they appeared: on the Walkable mask and not ahead of the taxi.
  for (const auto& w : spawner->walkers()) {
    NavMeshHit hit;
    EXPECT_TRUE(nav->SamplePosition(w->transform().position(), 0.3f, 1, hit));
  }
  int aheadCount = 0;
  for (const auto& w : spawner->walkers()) {
    Vec3 to = w->transform().position() - taxi->transform().position();
    // A cosine above 0.6 means within about 53 degrees of the taxi's heading. Both vectors have
    // unit length, so the dot product is the cosine.
    aheadCount += glm::dot(glm::normalize(Vec3(to.x, 0, to.z)), ahead) > 0.6f ? 1 : 0;
  }
  EXPECT_EQ(aheadCount, 0);
}

TEST_F(PedestrianSpawnerTest, KeepsTheCountAsPeopleDieAreCulledOrAreLeftBehind) {
  Run(3.0f);
  // Copies the Refs, since the spawner's own list changes as it replaces people. The copies still
  // tell whether the old walkers exist.
  ASSERT_EQ(spawner->count(), 12);
  // Two killed, one switched off by its culler: all replaced.
  Ref<GameObject> first = spawner->walkers()[0], second = spawner->walkers()[1], third = spawner->walkers()[2];
  engine.Destroy(*first);
  engine.Destroy(*second);
  third->SetActive(false);
  Run(3.0f);
  EXPECT_EQ(spawner->count(), 12);
  EXPECT_FALSE(third) << "a culled walker is removed for good";
  // The taxi drives to the far edge of town: those left behind go, new ones come.
  std::vector<Ref<GameObject>> before(spawner->walkers().begin(), spawner->walkers().end());
  taxi->transform().SetPosition(Vec3(city.size() - 4.0f, 0.0f, city.size() - 4.0f));
  // A yaw of 45 degrees from the far corner looks along +x and +z, away from the blocks, so the
  // town behind the taxi is open for spawning.
  taxi->transform().SetEulerAngles(Vec3(0.0f, 45.0f, 0.0f));  // looking out of town
  Run(4.0f);
  EXPECT_EQ(spawner->count(), 12);
  // 70 m is the despawnDistance set in SetUp, so nobody from the old surroundings may still be in
  // the list.
  for (const auto& w : spawner->walkers()) EXPECT_LT(Distance(*w), 70.0f);
  int gone = 0;
  for (const auto& w : before) gone += w ? 0 : 1;
  EXPECT_GT(gone, 0);
}

}  // namespace
}  // namespace ks::test
