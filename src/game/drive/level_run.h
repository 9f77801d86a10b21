#pragma once
// Runs and judges the mission or driving test chosen in the menus (GameConstants.currentMode 4
// or 2), from its layout at the drive's start to its pass or failure.
//
// A mission puts its own passengers on the level's "Customer" poses; passenger i rides to the
// level's i-th "ReachPoint". Mission passengers are deliberately kept out of
// GamePlayScript.customersList: accepting one releases the list's waiting passengers, and a
// mission's others must keep waiting. The drive's level timer is the mission's one clock: it
// counts the time limit down from the layout, no seating restarts it and no drop-off but the
// last stops it, and running out fails the mission. Each drop-off pays as usual; all but the
// last show "Delivered n of N" instead of the result screen, the last completes the mission and
// unlocks the next.
//
// A driving test turns its "ReachPoint" poses into checkpoints, shown one at a time: a held
// stop in each, in order, and the last passes the test. Any collision of the taxi above
// 5 km/h with anything but the city's ground fails it. A test pays nothing.
//
// During either the city's pick-point beacons stay dark and the taxi's passenger-spawning volume
// stays off (the trip handler switches it back on after every drop-off).
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"

namespace ks {

class GameObject;
class GamePlayScript;
class LevelCheckpoint;
class SpawnHandler;
class Text;
class TimerScript;
struct Collision;

class LevelRun : public Component {
 public:
  static constexpr int kMissionMode = 4, kDrivingTestMode = 2;  // GameConstants.currentMode
  static constexpr float kDeliveredNoticeTime = 3.0f;           // s

  // Found when unset: the live spawner and drive controller, and the city's ground.
  Ref<SpawnHandler> spawner;
  Ref<GamePlayScript> drive;
  Ref<GameObject> ground;  // roads, kerbs and pavements: touching them is no collision
  Ref<TimerScript> clock;  // the level timer beside the drive controller, found when unset
  // The HUD
  Ref<GameObject> deliveredNotice;
  Ref<Text> deliveredText;
  // A driving test's checkpoint: the stopping area and the glowing marker shown on it.
  Vec3 checkpointSize{3.4f, 3.0f, 9.0f};
  Template checkpointMarker;

  void Start() override;  // lays out the chosen level
  void Update() override;
  void LateUpdate() override;

  // Lays out and runs a level (Start does so for the chosen one).
  void RunMission(int level);
  void RunDrivingTest(int level);

  // Asked by GamePlayScript.LevelComplete once a drop-off's labels are set: true when the
  // result screen is to be shown (any trip outside a mission, and a mission's last drop-off).
  bool ShowResultScreen();
  // From the current checkpoint's volume: the taxi has held a stop in it.
  void CheckpointHeld(const LevelCheckpoint& checkpoint);
  // While a mission runs the level timer is its clock: the drive's ride-timer starts and stops
  // leave it alone (until the last passenger is out, or the level fails).
  bool OwnsClock() const;
  // From the taxi's collision judge, during a driving test.
  void TaxiCollided(const Collision& collision, float taxiSpeedKmh);

  // The level in progress
  int mission() const { return mission_; }
  int drivingTest() const { return test_; }
  bool finished() const { return finished_; }
  float missionTimeLeft() const;
  int delivered() const { return delivered_; }
  const std::vector<Ref<GameObject>>& missionPassengers() const { return passengers_; }
  const std::vector<Ref<GameObject>>& missionDestinations() const { return destinations_; }
  const std::vector<Ref<GameObject>>& checkpoints() const { return checkpoints_; }
  int currentCheckpoint() const { return checkpoint_; }  // index into checkpoints()

 private:
  bool Have(bool present, const char* what);  // false, logged once per `what`, when absent
  void SwitchOffSpawningVolume();
  int MissionPassengerIndex(const GameObject* person) const;
  void KeepDestinationOfAccepted();
  void WatchClock();
  void ShowDelivered();
  void HideDeliveredNotice();
  void PassMission();
  void PassDrivingTest();
  void ShowCheckpoint(int index);
  void Raise(std::string_view key, int to, int most);
  void Fail(std::string_view cause);
  void TrackDistance();
  bool LastDropOffUnderWay() const;
  bool IsGround(const Collision& collision) const;

  int mission_ = 0, test_ = 0;
  bool finished_ = false;
  int delivered_ = 0;
  std::vector<Ref<GameObject>> passengers_, destinations_;
  std::vector<bool> done_;
  std::vector<Ref<GameObject>> checkpoints_;
  int checkpoint_ = 0;
  Ref<GameObject> taxi_;
  Vec3 lastTaxiPosition_{0.0f};
  float driven_ = 0.0f;  // m, the taxi's way through a driving test
  std::vector<std::string> missingNoted_;
};

}  // namespace ks
