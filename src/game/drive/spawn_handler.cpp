/*
 * Creates the player's taxi and sets up what it drives to. Awake has to run first: it fills the
 * gaps from the city, makes and places the taxi, and publishes it with its controller in statics
 * that later calls read. SpawnFinalPosition then opens a ride, while the mission and driving-test
 * methods move that same taxi to a level's start. The drive's GamePlayScript is looked up on each
 * use, and its steps are skipped when there is none.
 */
#include "game/drive/spawn_handler.h"

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "game/drive/city_roots.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_destination_target.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/drive_report.h"
#include "game/drive/final_point.h"
#include "game/drive/game_play_script.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/traffic/traffic_system.h"
#include "packages/vehicle/vehicle_builder.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

// Start poses stand on the road; a vehicle's own origin is at its wheel mounts, above it.
void Place(GameObject& object, const Transform& pose) {
  // The pose is raised by the vehicle's rest height so the wheels, not the origin, meet the road.
  // An object without a controller is set exactly on the pose.
  const auto* controller = object.GetComponent<vehicle::VehicleController>();
  const float lift = controller ? vehicle::RestHeight(controller->tuning()) : 0.0f;
  object.transform().SetPosition(pose.position() + kUp * lift);
  object.transform().SetRotation(pose.rotation());
  if (auto* body = object.GetComponent<Rigidbody>()) {
    // Without this a moved body would carry its old speed and spin into the new place.
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
}

}  // namespace

void SpawnHandler::Awake() {
  // The first spawner keeps the slot; a later one does not replace it.
  if (!instance.get()) instance = this;
  // The city publishes where the taxi starts and where passengers wait.
  if (CityRoots* city = CityRoots::Find(engine())) {
    // References that are already set win; the city fills only the empty ones.
    if (!taxiSpawnPoints) taxiSpawnPoints = city->taxiSpawnPoints;
    if (CharacterPickPoints.empty() && city->PickPoints) CharacterPickPoints.push_back(city->PickPoints);
    if (missions.empty()) missions = city->missions;
    if (drivingTest.empty()) drivingTest = city->drivingTests;
  }

  int vehicle = DatabaseManager::instance ? DatabaseManager::instance.get()->GetCurrentVehicle() : 0;
  if (all_Taxis.empty()) {
    engine().log().Error("SpawnHandler: no taxi templates");
    return;
  }
  // An index outside the line-up goes to the nearest end: with 5 taxis, 7 becomes 4 and -2 becomes
  // 0.
  if (vehicle < 0 || vehicle >= static_cast<int>(all_Taxis.size())) {
    engine().log().Warning("SpawnHandler: vehicle " + std::to_string(vehicle) + " is not in the line-up; using " +
                           (vehicle < 0 ? std::string("0") : std::to_string(all_Taxis.size() - 1)));
    vehicle = vehicle < 0 ? 0 : static_cast<int>(all_Taxis.size()) - 1;
  }
  Taxi_number = vehicle;
  GameObject& spawned = engine().Instantiate(all_Taxis[vehicle]);
  taxi = &spawned;
  Selected_Taxi = Ref<GameObject>(&spawned);

  if (taxiSpawnPoints && taxiSpawnPoints->transform().childCount() > 0) {
    // The upper bound of Range is exclusive, so the child count itself is never drawn.
    const int start = engine().random().Range(0, taxiSpawnPoints->transform().childCount());
    Place(spawned, taxiSpawnPoints->transform().GetChild(start));
  } else {
    engine().log().Warning("SpawnHandler: no taxi start points; the taxi starts where it was made");
  }
  // Switched on only after placing, so a taxi made from an inactive template first becomes active
  // at its start pose.
  spawned.SetActive(true);

  _rigidbody = Ref<Rigidbody>(spawned.GetComponent<Rigidbody>());
  _carcontroller = Ref<vehicle::VehicleController>(spawned.GetComponent<vehicle::VehicleController>());
  if (auto* controller = _carcontroller.get().get()) controller->SetEnabled(true);
  mapPath = engine().FindObjectOfType<DrawMapPath>();

  // Traffic gives way to the taxi; people watch it and step aside.
  TrafficSystem::player = Ref<GameObject>(&spawned);
  if (Pedestrians* people = engine().Get<Pedestrians>()) {
    people->player = &spawned;
    // The controller is read from the static on each call, so the function captures nothing and
    // reports 0 once there is no controller.
    people->playerSpeedKmh = [] {
      const auto* controller = _carcontroller.get().get();
      return controller ? controller->speedKmh() : 0.0f;
    };
  }
}

// A mission or a driving test chosen in the menus is laid out by the drive's LevelRun, which
// then runs and judges it.
void SpawnHandler::Start() {}

void SpawnHandler::OnDestroy() {
  // Only the spawner that holds the slot clears it, so destroying another one leaves the published
  // instance in place.
  if (instance.get() == this) instance = nullptr;
}

void SpawnHandler::SpawnFinalPosition() {
  GamePlayScript* drive = GamePlayScript::_instance;
  if (drive) {
    // The waiting places are hidden for the length of the ride.
    if (drive->PickPoints) drive->PickPoints->SetActive(false);
    if (drive->SmilyObj) drive->SmilyObj->SetActive(true);
  }
  if (!CustomerFinalPosition) {
    // A passenger taken on before the taxi passed any zone: ride to a zone's destination.
    const auto zones = engine().FindObjectsOfType<FinalPoint>();
    if (zones.empty()) {
      engine().log().Error("SpawnHandler: no destination for the passenger");
      return;
    }
    CustomerFinalPosition = zones[engine().random().Range(0, static_cast<int>(zones.size()))]->FinalPosition;
    engine().log().Info("SpawnHandler: no zone passed yet; the passenger names a destination");
  }
  const Transform& destination = CustomerFinalPosition->transform();
  GameObject& marker = engine().Instantiate(spawnCube, destination.position(), destination.rotation());
  marker.name = "Final Position";
  // Published for the rest of the drive: it is the destination itself, not the marker made above.
  TargetTrans = CustomerFinalPosition;
  if (drive) drive->ResumeTimer();

  const GameObject* taxiObject = Selected_Taxi.get().get();
  const Vec3 from = taxiObject ? taxiObject->transform().position() : Vec3(0.0f);
  // Straight-line distance, cut to whole units: 123.9 gives 123. The same number seeds the
  // distance left, the whole distance and the fare. Without a taxi it is measured from the world
  // origin.
  const int d = static_cast<int>(glm::length(from - destination.position()));
  GamePlayScript::DistanceFromFinalPoint = d;
  GamePlayScript::TotalDistanceFromFinalPoint = d;
  GamePlayScript::TotalFair = d;
  if (DriveReport* report = DriveReport::Of(engine())) report->Destination(d);

  if (drive) {
    // The added 1 makes the upper limit reachable, since Range leaves out its upper bound. Other
    // modes keep the timer as ResumeTimer left it.
    if (drive->NewcurrentMode == NewGameMode::CareerMode)
      drive->StartTimer(static_cast<float>(engine().random().Range(kCareerTimerMin, kCareerTimerMax + 1)));
    // The panel names the street the passenger asks for; each destination keeps its own.
    if (ClientRequirement* wishes = GamePlayScript::clientRequirement.get().get()) {
      // The destination's place among its siblings picks the name, wrapping round when there are
      // more destinations than names: with ten names, index 12 would take name 2. The same
      // destination therefore keeps its street from ride to ride.
      const auto& places = GameConstants::placesNames;
      wishes->destinationStreet =
          std::string(places[static_cast<size_t>(destination.GetSiblingIndex()) % places.size()]);
    }
    drive->ShowClientPanel();
  }
  // A second child of the destination, when there is one, is the point to aim at; otherwise the
  // destination itself is. The map route and the marker's tap target share it, so both lead to the
  // same place.
  GameObject* aim = destination.childCount() > 1 ? &destination.GetChild(1).gameObject() : CustomerFinalPosition.get();
  if (mapPath) mapPath->Target = aim;
  if (auto* tap = marker.GetComponentInChildren<CustomerDestinationTarget>()) tap->target = aim;
  if (auto* controller = _carcontroller.get().get()) controller->SetEnabled(true);
}

void SpawnHandler::MoveTaxiTo(GameObject& levelRoot) {
  // Child 0 of the level root is the start pose, so a root without children leaves the taxi where
  // it is.
  if (!taxi || levelRoot.transform().childCount() == 0) return;
  // The taxi is inactive during the jump and Place clears its speed, so it reappears at rest.
  taxi->SetActive(false);
  Place(*taxi, levelRoot.transform().GetChild(0));
  taxi->SetActive(true);
}

void SpawnHandler::SpawnMission(int level) {
  // Levels count from 1. The roots are indexed by the level itself because entry 0 is unused, but
  // times and objectives start at 0: level 3 uses missions[3] and missionsTime[2]. A level that
  // fails the test changes nothing beyond the log.
  if (level < 1 || level >= static_cast<int>(missions.size()) || !missions[level] ||
      level > static_cast<int>(GameConstants::missionsTime.size())) {
    engine().log().Warning("SpawnHandler: mission " + std::to_string(level) + " has no level root");
    return;
  }
  GamePlayScript* drive = GamePlayScript::_instance;
  if (drive) drive->StartTimer(GameConstants::missionsTime[level - 1]);
  GameObject& root = *missions[level];
  root.SetActive(true);
  MoveTaxiTo(root);
  if (drive) drive->ShowObjectiveScreen(std::string(GameConstants::missionsObjective[level - 1]));
  // Only direct children are looked at, and the counts are added to what the two totals already
  // hold.
  for (int i = 0; i < root.transform().childCount(); ++i) {
    const GameObject& child = root.transform().GetChild(i).gameObject();
    if (child.CompareTag("Customer")) ++missionCustomers;
    if (child.CompareTag("ReachPoint")) ++missionCubes;
  }
}

void SpawnHandler::SpawnDrivingTest(int level) {
  // The same numbering as for missions: the root is taken at the level, the objective at one less.
  // No timer is started here.
  if (level < 1 || level >= static_cast<int>(drivingTest.size()) || !drivingTest[level] ||
      level > static_cast<int>(GameConstants::drivingtestObjective.size())) {
    engine().log().Warning("SpawnHandler: driving test " + std::to_string(level) + " has no level root");
    return;
  }
  GameObject& root = *drivingTest[level];
  root.SetActive(true);
  MoveTaxiTo(root);
  if (GamePlayScript* drive = GamePlayScript::_instance)
    drive->ShowObjectiveScreen(std::string(GameConstants::drivingtestObjective[level - 1]));
}

void SpawnHandler::SpawnCharacter() {
  // Needs a group of pick points and at least one template; otherwise nobody is spawned.
  if (CharacterPickPoints.empty() || !CharacterPickPoints[0] || characters.empty()) return;
  Transform& points = CharacterPickPoints[0]->transform();
  for (int i = 0; i < points.childCount(); ++i) {
    GameObject& point = points.GetChild(i).gameObject();
    customerSpawnPoints = &point;
    // C was chosen before this pass of the loop, so the first passenger uses the value left from
    // earlier, 0 at the start. The check sends an index that no longer fits the list back to 0.
    if (C < 0 || C >= static_cast<int>(characters.size())) C = 0;
    GameObject& passenger =
        engine().Instantiate(characters[C], point.transform().position(), point.transform().rotation());
    passenger.name = "Customer";
    // Drawn for the next pick point, or for the next call after the last one.
    C = engine().random().Range(0, static_cast<int>(characters.size()));
    // Passengers are listed with the drive as they are made, so it can find them later.
    if (GamePlayScript* drive = GamePlayScript::_instance) drive->customersList.emplace_back(&passenger);
  }
}

void SpawnHandler::CrossClickVipCarPanel() {
  if (GamePlayScript* drive = GamePlayScript::_instance) {
    if (drive->VipCarPanel) drive->VipCarPanel->SetActive(false);
    // Runs whether or not there is a panel to close.
    drive->MovePlayerToPath();
  }
}

void SpawnHandler::startEngine() {
  // Does nothing while no controller is published.
  if (auto* controller = _carcontroller.get().get()) controller->ToggleEngine();
}

}  // namespace ks
