#pragma once
// The drive's spawner: places the chosen taxi at a random start point and publishes it for the
// rest of the drive; places the destination marker when the passenger is seated (seeding the
// fare and the trip distance); lays out mission and driving-test levels and their passengers.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace ks {

class DrawMapPath;
class GameObject;
class Rigidbody;
namespace vehicle {
class VehicleController;
}

class SpawnHandler : public Component {
 public:
  std::vector<Ref<GameObject>> CharacterPickPoints;  // the children of entry 0 are used
  Ref<GameObject> CustomerFinalPosition;
  Ref<GameObject> customerSpawnPoints;
  Ref<GameObject> taxiSpawnPoints;
  std::vector<Template> characters;          // passenger templates
  Template spawnCube;                        // the destination marker
  std::vector<Ref<GameObject>> missions;     // entry 0 not used
  std::vector<Ref<GameObject>> drivingTest;  // entry 0 not used
  std::vector<Template> all_Taxis;
  Ref<GameObject> taxi;
  int missionCustomers = 0, missionCubes = 0;
  int R = 0, C = 0;
  Ref<DrawMapPath> mapPath;

  static inline RunStatic<SpawnHandler*> instance{nullptr};
  static inline RunStatic<Ref<GameObject>> Selected_Taxi{};
  static inline RunStatic<int> Taxi_number{0};
  static inline RunStatic<Ref<Rigidbody>> _rigidbody{};
  static inline RunStatic<Ref<vehicle::VehicleController>> _carcontroller{};
  static inline RunStatic<Ref<GameObject>> TargetTrans{};
  static inline RunStatic<Ref<GameObject>> StartTarget{};

  static constexpr int kCareerTimerMin = 45, kCareerTimerMax = 80;  // seconds, inclusive

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void SpawnFinalPosition();
  void SpawnMission(int level);
  void SpawnDrivingTest(int level);
  void SpawnCharacter();
  void CrossClickVipCarPanel();
  void startEngine();

 private:
  void MoveTaxiTo(GameObject& levelRoot);
};

}  // namespace ks
