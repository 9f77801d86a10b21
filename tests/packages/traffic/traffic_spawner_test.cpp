/*
 * Runs the spawner on the ring of lanes with a player object that the tests move by hand. The
 * spawner tops traffic up to its density between spawnMin and spawnMax from the player and drops
 * cars that are too far away; the tests observe this through the system's car list.
 */
#include "packages/traffic/traffic_spawner.h"

#include <gtest/gtest.h>

#include "traffic_fixture.h"

namespace ks::test {
namespace {

class SpawnerTest : public TrafficWorld {
 protected:
  // From the centre of the square, the lanes are 50 m away at their middles and about 66.6 m at
  // their ends (50 and 44 m offsets), so every lane lies inside the 45 to 75 m ring.
  SpawnerTest() {
    player = &engine.CreateObject("Taxi");
    player->transform().SetPosition(Vec3(50, 0, 50));
    TrafficSystem::player = Ref<GameObject>(player);
    spawner = &system->gameObject().AddComponent<TrafficSpawner>();
    spawner->density = 6;
    spawner->spawnMin = 45.0f;
    spawner->spawnMax = 75.0f;
    spawner->removeBeyond = 200.0f;
    spawner->clearance = 12.0f;
  }
  // Cars already being destroyed can still be in the list, so they are left out.
  int Alive() const {
    int n = 0;
    for (TrafficCar* c : system->cars()) n += !c->gameObject().destroying();
    return n;
  }
  float ClosestPair() const {
    float closest = 1e9f;
    const auto& cars = system->cars();
    for (size_t a = 0; a < cars.size(); ++a)
      for (size_t b = a + 1; b < cars.size(); ++b)
        closest = std::min(closest, glm::length(cars[a]->transform().position() - cars[b]->transform().position()));
    return closest;
  }
  GameObject* player = nullptr;
  TrafficSpawner* spawner = nullptr;
};

TEST_F(SpawnerTest, FillsARingAroundThePlayerClearOfEachOther) {
  Run(3.0f);
  ASSERT_EQ(Alive(), 6);
  EXPECT_GE(ClosestPair(), 12.0f - 4.0f);  // they may have closed up a little since
  for (TrafficCar* c : system->cars()) {
    const float d = glm::length(c->transform().position() - player->transform().position());
    EXPECT_GT(d, 30.0f);  // placed 45–75 m away, then driven for at most 3 s
  }
}

TEST_F(SpawnerTest, KeepsTheDensityWhileThePlayerStaysAndClearsOutWhenItLeaves) {
  Run(60.0f);
  EXPECT_EQ(Alive(), 6);
  // Over 1200 m from the nearest lane, far past removeBeyond.
  player->transform().SetPosition(Vec3(1000, 0, 1000));
  Run(2.0f);
  EXPECT_EQ(system->cars().size(), 0u);  // removed, and no lane lies in the ring out there
  player->transform().SetPosition(Vec3(50, 0, 50));
  Run(3.0f);
  EXPECT_EQ(Alive(), 6);
}

}  // namespace
}  // namespace ks::test
