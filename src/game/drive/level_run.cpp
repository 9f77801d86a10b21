#include "game/drive/level_run.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/drive/car_points.h"
#include "game/drive/city_roots.h"
#include "game/drive/drive_report.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_checkpoint.h"
#include "game/drive/level_collision_judge.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/rules/level_end.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/timer_script.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"

namespace ks {

namespace {

// Both counts come from the tables, so they bound the levels accepted here and also cap what a
// pass can unlock.
constexpr int kMissionCount = static_cast<int>(GameConstants::missionsTime.size());
constexpr int kTestCount = static_cast<int>(GameConstants::drivingtestObjective.size());
// A jump this long between two frames is the taxi being moved, not driven.
constexpr float kLongestFrameMove = 10.0f;

void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void CopyPose(GameObject& to, const Transform& from) {
  to.transform().SetPosition(from.position());
  to.transform().SetRotation(from.rotation());
}

// The level root's pose children with `tag`, in child order.
std::vector<Transform*> Poses(GameObject& root, std::string_view tag) {
  // Only direct children are looked at. Their order matters: it pairs passengers with destinations
  // and sets the sequence of checkpoints.
  std::vector<Transform*> out;
  for (int i = 0; i < root.transform().childCount(); ++i)
    if (Transform& child = root.transform().GetChild(i); child.gameObject().CompareTag(tag)) out.push_back(&child);
  return out;
}

// Climbs the parent chain from the object itself, so the root counts as within itself.
bool Within(const GameObject& object, const GameObject& root) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

// Returns `present` unchanged so it can serve as a guard, and warns once per text, which keeps
// checks made every frame from flooding the log.
bool LevelRun::Have(bool present, const char* what) {
  if (!present && std::find(missingNoted_.begin(), missingNoted_.end(), what) == missingNoted_.end()) {
    missingNoted_.emplace_back(what);
    engine().log().Warning(std::string("LevelRun: no ") + what);
  }
  return present;
}

// ---- Layout ---------------------------------------------------------------------------------

void LevelRun::Start() {
  if (!spawner) spawner = SpawnHandler::instance.get();
  if (!drive) drive = GamePlayScript::_instance.get();
  if (drive && !drive->levelRun) drive->levelRun = this;
  if (!clock && drive) clock = drive->gameObject().GetComponent<TimerScript>();
  if (!ground)
    if (CityRoots* city = CityRoots::Find(engine())) ground = city->ground;

  const int mode = GameConstants::currentMode;
  if (mode == kMissionMode) RunMission(drive ? drive->SelectedMission : 1);
  if (mode == kDrivingTestMode) RunDrivingTest(drive ? drive->SelectedDrivingTest : 1);
}

void LevelRun::RunMission(int level) {
  if (!Have(spawner.get(), "spawner") || !Have(drive.get(), "drive controller")) return;
  const auto& roots = spawner->missions;
  if (level < 1 || level > kMissionCount || level >= static_cast<int>(roots.size()) || !roots[level]) {
    engine().log().Warning("LevelRun: mission " + std::to_string(level) + " has no level root");
    return;
  }
  GameObject& root = *roots[level];
  const std::vector<Transform*> customers = Poses(root, "Customer");
  const std::vector<Transform*> reaches = Poses(root, "ReachPoint");
  // A mission with no one to carry would be won by waiting: it is not started at all.
  if (customers.empty() || reaches.empty()) {
    engine().log().Warning("LevelRun: mission " + std::to_string(level) + " has no " +
                           (customers.empty() ? "passengers" : "destinations") + "; it does not start");
    return;
  }
  spawner->SpawnMission(level);
  mission_ = level;
  test_ = 0;
  finished_ = false;
  delivered_ = 0;
  passengers_.clear();
  destinations_.clear();
  taxi_ = spawner->taxi;
  SwitchOffSpawningVolume();

  if (customers.size() > reaches.size())
    engine().log().Warning("LevelRun: mission " + std::to_string(level) + " has more passengers than destinations; " +
                           std::to_string(customers.size() - reaches.size()) + " without one are left out");
  if (spawner->characters.empty()) engine().log().Warning("LevelRun: no passenger templates");
  const size_t count = spawner->characters.empty() ? 0 : std::min(customers.size(), reaches.size());

  Engine::ConstructionScope scope(engine());
  GameObject& holder = engine().CreateObject("Mission " + std::to_string(level) + " Destinations", &gameObject());
  for (size_t i = 0; i < count; ++i) {
    const int kinds = static_cast<int>(spawner->characters.size());
    if (spawner->C < 0 || spawner->C >= kinds) spawner->C = 0;
    const Transform& pose = *customers[i];
    GameObject& passenger = engine().Instantiate(spawner->characters[spawner->C], pose.position(), pose.rotation());
    passenger.name = "Customer";
    spawner->C = (spawner->C + 1) % kinds;

    // Built like a zone's destination: child 0 a spare, child 1 the aim point.
    GameObject& destination = engine().CreateObject("Destination " + std::to_string(i + 1), &holder);
    CopyPose(destination, *reaches[i]);
    engine().CreateObject("Arrival", &destination);
    engine().CreateObject("Aim", &destination);

    passengers_.emplace_back(&passenger);
    destinations_.emplace_back(&destination);
  }
  done_.assign(passengers_.size(), false);
  Have(clock.get(), "clock: the mission runs without a time limit");
  if (DriveReport* report = DriveReport::Of(engine())) report->LevelStart("mission", level);
}

void LevelRun::RunDrivingTest(int level) {
  if (!Have(spawner.get(), "spawner") || !Have(drive.get(), "drive controller")) return;
  const auto& roots = spawner->drivingTest;
  if (level < 1 || level > kTestCount || level >= static_cast<int>(roots.size()) || !roots[level]) {
    engine().log().Warning("LevelRun: driving test " + std::to_string(level) + " has no level root");
    return;
  }
  const std::vector<Transform*> reaches = Poses(*roots[level], "ReachPoint");
  if (reaches.empty()) {
    engine().log().Warning("LevelRun: driving test " + std::to_string(level) +
                           " has no checkpoints; it does not start");
    return;
  }
  spawner->SpawnDrivingTest(level);
  test_ = level;
  mission_ = 0;
  finished_ = false;
  checkpoints_.clear();
  taxi_ = spawner->taxi;
  SwitchOffSpawningVolume();

  Have(ground.get(), "ground: every contact counts as a collision");
  Have(checkpointMarker.build != nullptr, "checkpointMarker: the checkpoints are not marked");
  {
    Engine::ConstructionScope scope(engine());
    GameObject& holder = engine().CreateObject("Driving Test " + std::to_string(level) + " Checkpoints", &gameObject());
    for (size_t i = 0; i < reaches.size(); ++i) {
      GameObject& volume = engine().CreateObject("Checkpoint " + std::to_string(i + 1), &holder);
      volume.tag = "Checkpoint";
      CopyPose(volume, *reaches[i]);
      auto& box = volume.AddComponent<BoxCollider>();
      box.isTrigger = true;
      box.size = checkpointSize;
      box.center = Vec3(0.0f, checkpointSize.y * 0.5f, 0.0f);
      auto& checkpoint = volume.AddComponent<LevelCheckpoint>();
      checkpoint.run = this;
      checkpoint.index = static_cast<int>(i);
      if (checkpointMarker.build)
        engine().Instantiate(checkpointMarker, volume.transform().position(), volume.transform().rotation(), &volume);
      volume.SetActive(false);
      checkpoints_.emplace_back(&volume);
    }
  }
  checkpoint_ = 0;
  ShowCheckpoint(0);
  if (DriveReport* report = DriveReport::Of(engine())) report->LevelStart("test", level);

  if (taxi_) {
    LevelCollisionJudge* judge = taxi_->GetComponent<LevelCollisionJudge>();
    if (!judge) judge = &taxi_->AddComponent<LevelCollisionJudge>();
    judge->run = this;
    lastTaxiPosition_ = taxi_->transform().position();
  }
  driven_ = 0.0f;
}

// Does nothing when the taxi, its CarPoints or the volume is absent, so callers need not check
// first.
void LevelRun::SwitchOffSpawningVolume() {
  if (!taxi_) return;
  const CarPoints* points = taxi_->GetComponent<CarPoints>();
  GameObject* volume = points ? points->PointsController.get() : nullptr;
  if (volume) volume->SetActive(false);
}

// ---- Every frame ----------------------------------------------------------------------------

// After the frame's delayed calls and routines, where the trip handler turns the volume back on
// after each drop-off, and before the next physics step: a level drive keeps it off to the end.
void LevelRun::LateUpdate() {
  if (mission_ || test_) SwitchOffSpawningVolume();
}

void LevelRun::Update() {
  if (finished_ || (!mission_ && !test_)) return;
  if (mission_) {
    KeepDestinationOfAccepted();
    WatchClock();
  }
  if (test_) TrackDistance();
}

int LevelRun::MissionPassengerIndex(const GameObject* person) const {
  // Keeps "no current customer" from matching a passenger entry whose reference is empty.
  if (!person) return -1;
  for (size_t i = 0; i < passengers_.size(); ++i)
    if (passengers_[i].get() == person) return static_cast<int>(i);
  return -1;
}

void LevelRun::KeepDestinationOfAccepted() {
  // Only an undelivered passenger of this mission is handled, and the writing stops once
  // TargetTrans already names its destination.
  const int i = MissionPassengerIndex(GamePlayScript::_currentCustomer.get().get());
  if (i < 0 || done_[i] || !spawner) return;
  // Until it is seated: the zones the taxi passes would name their own destinations.
  if (SpawnHandler::TargetTrans.get() != destinations_[i]) spawner->CustomerFinalPosition = destinations_[i];
}

bool LevelRun::LastDropOffUnderWay() const {
  // True only for the final trip: with three passengers, two must be delivered, the current
  // customer must be the third, TargetTrans must be its destination and `pickCustomer` must be
  // false.
  if (passengers_.empty() || delivered_ + 1 != static_cast<int>(passengers_.size())) return false;
  const int i = MissionPassengerIndex(GamePlayScript::_currentCustomer.get().get());
  return i >= 0 && !done_[i] && SpawnHandler::TargetTrans.get() == destinations_[i] &&
         !PlayerTriggerHandler::pickCustomer;
}

bool LevelRun::OwnsClock() const {
  // The mission is won once the last passenger is out: its drop-off stops the clock as any does.
  return mission_ && !finished_ && !LastDropOffUnderWay() && !(drive && drive->levelFailed());
}

float LevelRun::missionTimeLeft() const { return clock ? std::max(0.0f, clock->timeVal) : 0.0f; }

void LevelRun::WatchClock() {
  if (clock && OwnsClock() && rules::MissionTimeUp(clock->timeVal)) Fail("time");
}

void LevelRun::TrackDistance() {
  if (!taxi_) return;
  const Vec3 now = taxi_->transform().position();
  Vec3 step = now - lastTaxiPosition_;
  step.y = 0.0f;
  // Height is ignored. At 20 m/s a 60 Hz frame covers about 0.33 m and is added; a 12 m jump is
  // left out, but the position below is still updated, so the next frame measures from the new
  // place.
  if (const float length = glm::length(step); length < kLongestFrameMove) driven_ += length;
  lastTaxiPosition_ = now;
}

// ---- Missions -------------------------------------------------------------------------------

bool LevelRun::ShowResultScreen() {
  if (!mission_ || finished_) return true;
  const int i = MissionPassengerIndex(GamePlayScript::_currentCustomer.get().get());
  if (i < 0 || done_[i]) return true;
  done_[i] = true;
  ++delivered_;
  if (!rules::MissionComplete(delivered_, static_cast<int>(passengers_.size()))) {
    ShowDelivered();
    if (drive) drive->ResetEmojiMode();  // as leaving the result screen would
    return false;
  }
  PassMission();
  return true;
}

void LevelRun::ShowDelivered() {
  const int count = static_cast<int>(passengers_.size());
  if (Have(deliveredText.get(), "deliveredText"))
    deliveredText->text = "Delivered " + std::to_string(delivered_) + " of " + std::to_string(count);
  if (!Have(deliveredNotice.get(), "deliveredNotice")) return;
  deliveredNotice->SetActive(true);
  // Drops the hide still pending from an earlier delivery, which would otherwise cut this notice
  // short.
  CancelInvoke(&LevelRun::HideDeliveredNotice);
  Invoke(&LevelRun::HideDeliveredNotice, kDeliveredNoticeTime);
}

void LevelRun::HideDeliveredNotice() { Show(deliveredNotice, false); }

void LevelRun::PassMission() {
  finished_ = true;
  HideDeliveredNotice();
  if (drive) SetLabel(drive->completeTourText, "Mission complete! Every passenger got there in time.");
  Raise(keys::UnlockedMission, mission_ + 1, kMissionCount);
  if (drive) drive->UnlockedMission = std::max(drive->UnlockedMission, std::min(mission_ + 1, kMissionCount));
}

// ---- Driving tests --------------------------------------------------------------------------

void LevelRun::ShowCheckpoint(int index) {
  for (int i = 0; i < static_cast<int>(checkpoints_.size()); ++i) Show(checkpoints_[i], i == index);
}

void LevelRun::CheckpointHeld(const LevelCheckpoint& checkpoint) {
  if (!test_ || finished_ || checkpoint.index != checkpoint_) return;
  Show(checkpoints_[checkpoint_], false);
  ++checkpoint_;
  if (DriveReport* report = DriveReport::Of(engine())) report->Checkpoint(checkpoint_);
  if (!rules::DrivingTestPassed(checkpoint_, static_cast<int>(checkpoints_.size())))
    ShowCheckpoint(checkpoint_);
  else
    PassDrivingTest();
}

bool LevelRun::IsGround(const Collision& collision) const {
  const GameObject* floor = ground.get();
  if (!floor) return false;
  // Either the touched collider's object or the collision's object may lie under the ground root;
  // one of them is enough.
  if (collision.collider && Within(collision.collider->gameObject(), *floor)) return true;
  return collision.gameObject && Within(*collision.gameObject, *floor);
}

void LevelRun::TaxiCollided(const Collision& collision, float taxiSpeedKmh) {
  if (!test_ || finished_ || !rules::DrivingTestCollisionFails(taxiSpeedKmh, IsGround(collision))) return;
  Fail("collision");
}

void LevelRun::PassDrivingTest() {
  finished_ = true;
  Raise(keys::UnlockedDrivingTest, test_ + 1, kTestCount);
  if (!drive) return;
  drive->UnlockedDrivingTest = std::max(drive->UnlockedDrivingTest, std::min(test_ + 1, kTestCount));
  // The result screen without a trip: no fare, no coins, no counters.
  Show(drive->FairObject, false);
  SetLabel(drive->LevelCompleteCoinsText, "0");
  SetLabel(drive->DistanceTraveledText, std::to_string(static_cast<int>(driven_)));
  SetLabel(drive->XpText, "0");
  SetLabel(drive->LevelCompleteTotalCoinsText, "0");
  if (drive->DoubleRewardBtn) drive->DoubleRewardBtn->interactable = false;
  SetLabel(drive->completeTourText, "Driving test passed! Every checkpoint, not a scratch.");
  Show(drive->levelcompleteScreen, true);
  // Passed, with nothing paid: the balance is what it was.
  if (DriveReport* report = DriveReport::Of(engine())) {
    report->LevelComplete(0, 0, DatabaseManager::instance ? DatabaseManager::instance.get()->GetCoins() : 0);
  }
}

// ---- Either ---------------------------------------------------------------------------------

void LevelRun::Raise(std::string_view key, int to, int most) {
  Preferences* prefs = engine().Get<Preferences>();
  if (!prefs) return;
  const int value = std::min(to, most);
  // An unset key reads as 1, the first level. Replaying an early level never takes progress away:
  // passing level 2 with 5 stored offers 3 and writes nothing.
  if (prefs->GetInt(key, 1) < value) prefs->SetInt(key, value);
}

void LevelRun::Fail(std::string_view cause) {
  // Set before the controller is told, so that a further contact or clock tick cannot fail the
  // level a second time.
  finished_ = true;
  if (drive) drive->LevelFailed(cause);
}

}  // namespace ks
