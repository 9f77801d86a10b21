// The autopilot in a mission or a driving test: the level's own passengers and checkpoints, in
// the level's order, and the run's end with the level's.
#include <glm/geometric.hpp>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/driver.h"
#include "app/autopilot/kerb_stop.h"
#include "engine/input/input.h"
#include "game/drive/customer_data.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"

namespace ks::autopilot {

namespace {

constexpr double kBoardWithin = 8.0;  // s stopped beside the passenger before going round again

bool Shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

bool Autopilot::LevelOver(const LevelRun& run) {
  const GamePlayScript* drive = GamePlayScript::_instance;
  if (!drive) return false;
  // Every passenger out or checkpoint held gives the next one the whole trip time again (a
  // test has no clock of its own to end it).
  const int progress = run.mission() ? run.delivered() : run.currentCheckpoint();
  if (progress != levelProgress_) {
    levelProgress_ = progress;
    tripStart_ = clock_;
  }
  if (Shown(drive->levelfailScreen)) {
    Fail("autopilot: level failed: " + (drive->levelFailed() ? drive->failCause() : std::string("failed")));
    return true;
  }
  if (run.finished() && !drive->levelFailed() && Shown(drive->levelcompleteScreen)) {
    tripSeconds_.push_back(clock_ - tripStart_);
    finished_ = true;
    ReleaseInput();
    return true;
  }
  return false;
}

DriveCommand Autopilot::PlayLevel(GameObject& taxi, const LevelRun& run) {
  const Vec3 at = taxi.transform().position();
  // A test fails on any touch above walking pace.
  driver_->careful = run.drivingTest() != 0;
  if (run.finished()) return driver_->Hold();
  if (run.drivingTest()) {
    const auto& checkpoints = run.checkpoints();
    const int next = run.currentCheckpoint();
    if (next < 0 || next >= static_cast<int>(checkpoints.size()) || !checkpoints[next]) return driver_->Hold();
    const Transform& goal = checkpoints[next]->transform();
    if (NoNearer(at, goal.position())) driver_->TryAnotherWay(clock_);
    // Arrived, the driver holds the brake: the checkpoint counts a held stop.
    return driver_->DriveTo(taxi, goal.position(), goal.forward(), clock_);
  }

  const auto& passengers = run.missionPassengers();
  const int next = run.delivered();
  if (next >= static_cast<int>(passengers.size()) || !passengers[next]) return driver_->Hold();
  const GameObject& passenger = *passengers[next];
  const CustomerData* calling = passenger.GetComponent<CustomerData>();
  // Accepted and walking to the door, or getting out of the last ride: stand still.
  if (!calling || !calling->SeePlayer) return driver_->Hold();
  const PickUp pick = PickUpFor(passenger);
  const bool noProgress = NoNearer(at, pick.at);
  DriveCommand command = driver_->DriveTo(taxi, pick.at, pick.heading, clock_);
  if (driver_->arrived()) {
    if (stoppedAt_ < 0.0) stoppedAt_ = clock_;
    progressSince_ = clock_;
  } else {
    stoppedAt_ = -1.0;
  }
  // Beside them but not in their volume, or stuck: round the block and in again.
  if (noProgress || (stoppedAt_ >= 0.0 && clock_ - stoppedAt_ > kBoardWithin)) {
    stoppedAt_ = -1.0;
    driver_->TryAnotherWay(clock_);
  }
  return command;
}

}  // namespace ks::autopilot
