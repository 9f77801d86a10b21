// A taxi left standing across a junction in the real town: the traffic car it holds up waits
// its patience, then goes round it and drives on, so the town never stops for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "game/drive/spawn_handler.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/traffic_system.h"
#include "packages/traffic/waypoint_mover.h"
#include "support/temp_dir.h"
#include "support/town_drive.h"

namespace ks {
namespace {

TEST(JunctionDeadlock, ACarHeldByATaxiInAJunctionGoesRoundItAfterTenSeconds) {
  if (test::kSanitizedBuild) GTEST_SKIP() << "a whole-game run: played in the optimised build";
  test::TempDir dir;
  test::TownDrive town(dir.path());
  ASSERT_TRUE(town.RunUntil([] { return SpawnHandler::Selected_Taxi.get().get() != nullptr; }, 3.0f));
  town.Run(3.0f);
  TrafficSystem* traffic = CityRoots::Find(town.engine())->TrafficData->GetComponent<TrafficSystem>();
  ASSERT_FALSE(traffic->cars().empty());
  const TrafficNetwork& net = traffic->network();

  // A car on its lane with the junction's link next: the taxi stands across that link.
  TrafficCar* car = nullptr;
  int link = -1;
  for (TrafficCar* c : traffic->cars()) {
    const auto& legs = c->mover()->legs();
    if (legs.size() < 2 || net.IsLink(legs[0].id) || !net.IsLink(legs[1].id)) continue;
    if (net.PathOf(legs[0].id).length() - c->along() > 40.0f) continue;
    car = c;
    link = legs[1].id;
    break;
  }
  ASSERT_NE(car, nullptr) << "no car near a junction";
  const TrafficPath& across = net.PathOf(link);
  const float middle = across.length() * 0.5f;
  const Vec3 at = across.PointAt(middle);
  const Vec3 d = across.DirectionAt(middle);
  // Broadside across the car's way, as a taxi turning badly would be left.
  const float yaw = glm::degrees(std::atan2(d.x, d.z)) + 90.0f;
  // It comes up to the taxi (or queues behind a car the taxi holds), waits, and is through the
  // junction in the end: whoever the taxi held up went round it.
  const Ref<TrafficCar> watched(car);
  bool someoneWentRound = false;
  double heldFrom = -1.0;
  const bool through = town.HoldTaxiAt(
      at, yaw,
      [&] {
        for (const TrafficCar* c : traffic->cars()) someoneWentRound = someoneWentRound || c->goingRound();
        if (!watched) return false;
        if (heldFrom < 0.0 && watched->mover()->speed() < 0.05f && watched->hold() != TrafficCar::Hold::Signal)
          heldFrom = town.engine().time().time;
        const auto& legs = watched->mover()->legs();
        return heldFrom >= 0.0 &&
               std::none_of(legs.begin(), legs.end(), [&](const WaypointMover::Leg& l) { return l.id == link; });
      },
      90.0f);
  ASSERT_TRUE(watched) << "the car was taken away";
  EXPECT_TRUE(through) << "still held at the junction";
  EXPECT_TRUE(someoneWentRound);
  EXPECT_GE(town.engine().time().time - heldFrom, car->playerPatience - 0.5) << "nobody waited their patience";
}

}  // namespace
}  // namespace ks
