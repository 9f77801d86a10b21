// What a city publishes for the drive on top of it.
#include "game/drive/city_roots.h"

#include <gtest/gtest.h>

#include "content/scenes/city_scenes.h"
#include "engine/scene/engine.h"
#include "game/drive/final_point.h"
#include "game/drive/service_station_number.h"
#include "game/drive/set_player_position.h"
#include "game/drive/water_script.h"
#include "support/game_services.h"

namespace ks {
namespace {

TEST(CityRoots, TheTownPublishesZonesStartsPickPointsStationsAndLevels) {
  Engine e;
  test::InstallPrefs(e);
  {
    // The inner block closes the construction scope before any of the roots are looked up.
    Engine::ConstructionScope scope(e);
    BuildCityDayOrNight(e, /*night=*/false);
  }
  CityRoots* roots = CityRoots::Find(e);
  ASSERT_NE(roots, nullptr);
  ASSERT_TRUE(roots->taxiSpawnPoints);
  EXPECT_GE(roots->taxiSpawnPoints->transform().childCount(), 3);
  ASSERT_TRUE(roots->PickPoints);
  // Pick points are built but published switched off, as are the signals below.
  EXPECT_FALSE(roots->PickPoints->activeSelf());
  EXPECT_GT(roots->PickPoints->transform().childCount(), 0);
  ASSERT_TRUE(roots->Signals);
  EXPECT_FALSE(roots->Signals->activeSelf());
  EXPECT_TRUE(roots->TrafficData);

  ASSERT_GE(roots->zones.size(), 24u);
  for (const Ref<GameObject>& zone : roots->zones) {
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->tag, "FinalPositionPath");
    const auto* point = zone->GetComponent<FinalPoint>();
    ASSERT_NE(point, nullptr) << zone->name;
    ASSERT_TRUE(point->FinalPosition) << zone->name;
    // A zone's final position needs at least two children to pass.
    EXPECT_GE(point->FinalPosition->transform().childCount(), 2) << zone->name;
  }
  ASSERT_EQ(roots->serviceStations.size(), 4u);
  for (int n = 1; n <= 4; ++n) {
    ASSERT_TRUE(roots->serviceStations[n - 1]) << n;
    // Stations are numbered from 1 but stored from 0, so entry 0 must carry number 1 and entry 3
    // number 4.
    EXPECT_EQ(roots->serviceStations[n - 1]->GetComponent<ServiceStationNumber>()->stationNo, n);
  }
  int water = 0;
  // Adds one for each tagged object that also has the component; the tag alone does not count.
  for (GameObject* v : e.FindGameObjectsWithTag("water")) water += v->GetComponent<waterScript>() != nullptr;
  EXPECT_GT(water, 0);

  ASSERT_EQ(roots->missions.size(), 6u);
  ASSERT_EQ(roots->drivingTests.size(), 4u);
  // The inner loop starts at 1 and leaves entry 0 unchecked, so it covers missions 1 to 5 and
  // driving tests 1 to 3.
  for (const auto* levels : {&roots->missions, &roots->drivingTests})
    for (size_t i = 1; i < levels->size(); ++i) {
      const Ref<GameObject>& level = (*levels)[i];
      ASSERT_TRUE(level) << i;
      EXPECT_FALSE(level->activeSelf());
      ASSERT_GT(level->transform().childCount(), 0);
      // The start position must be on the first child, which is why the child count is asserted
      // before this.
      EXPECT_NE(level->transform().GetChild(0).gameObject().GetComponent<SetPlayerPosition>(), nullptr);
    }
}

}  // namespace
}  // namespace ks
