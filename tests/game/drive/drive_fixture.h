#pragma once
// A drive in miniature for the taxi's trip: the progress store, headless audio with the sound
// manager's named clips, physics, the pedestrian service, a drive controller whose screens and
// labels are plain objects, a level timer, a report that keeps its lines, and a spawner that has
// published a scripted taxi.
//
// The taxi is a dynamic body without gravity, tagged "Player", that the test drives by giving it
// a velocity (re-applied before every physics step while the body is not kinematic). It carries
// its PlayerTriggerHandler and CarPoints: a door-position volume ("doorPos", hidden until a
// passenger is accepted) 2 m to its left, a seat, an exit point, a door with the built-in "Door"
// animator, a walk patch, an arrow, a route drawer and the passenger-spawning volume that
// follows it. Every frame is one physics step, so counts of frames are counts of steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/null_audio_device.h"
#include "engine/core/math.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/scene/template.h"
#include "packages/pedestrians/ragdoll_script.h"

namespace ks {

class Animator;
class CarPoints;
class ClientPanel;
class ClientRequirement;
class CustomerData;
class GamePlayScript;
class Image;
class PlayerTriggerHandler;
class Rigidbody;
class SpawnHandler;
class Text;
class TimerScript;

namespace drive_test {

// What a passenger template is made of.
struct PassengerTraits {
  std::string name = "Passenger";
  CustomerType voice = CustomerType::male;
  bool vip = false;
  bool overspeed = false;
  bool redlight = false;
};

class DriveFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.02f;  // one physics step a frame
  // Where the taxi's parts sit, in its own frame (+Z ahead, +X right).
  static constexpr Vec3 kDoorLocal{-2.0f, 0.0f, 0.0f};
  static constexpr Vec3 kSeatLocal{-0.5f, 0.3f, 0.0f};
  static constexpr Vec3 kExitLocal{-2.5f, 0.0f, 1.0f};

  // `mode`: the stored "Mode" (1 career, 0 free); `coins`: the starting balance.
  explicit DriveFixture(int mode = 1, int coins = 100);
  ~DriveFixture() override;

  // Frames of one physics step each; the taxi keeps `velocity` while it is not held still.
  void Frames(int n);
  void Seconds(float s);
  // Drives straight at `speed` m/s towards `goal` (on the ground plane) until within `within`
  // units of it or `maxSeconds` have passed; then stops.
  void DriveTowards(Vec3 goal, float speed, float within, float maxSeconds = 120.0f);
  void Stop() { velocity = Vec3(0.0f); }

  // A trigger volume with `tag` at a world position (static unless `body`).
  GameObject& Volume(const std::string& tag, Vec3 at, Vec3 size, GameObject* parent = nullptr, bool body = false);
  // A waiting passenger standing at `at`, its pick-up volume (tag "Customer" or "VIP") around the
  // point 4 m to its right (+X), where a taxi pulls up. Added to the waiting list when `waiting`.
  GameObject& Passenger(Vec3 at, const PassengerTraits& traits = {}, bool waiting = true);
  Template PassengerTemplate(const PassengerTraits& traits);
  // A destination-assigning zone whose FinalPosition stands at `destination`.
  GameObject& Zone(Vec3 at, Vec3 destination, Vec3 size = Vec3(4.0f, 3.0f, 4.0f));
  // Moves the passenger onto the taxi's door-position volume, as its walk would end.
  void ArriveAtDoor(GameObject& passenger);
  // Accepts the passenger standing beside the taxi: held below 2 m/s in its pick-up volume.
  void Board(GameObject& passenger);
  // Board, walk to the door and slide in until seated, then dismiss the passenger panel.
  void BoardAndSeat(GameObject& passenger);

  int Coins() const;
  bool Reported(const std::string& event) const;
  std::vector<std::string> Events() const;  // the report's event names, in order
  // Plays of a clip name on the effects source, with their volumes.
  std::vector<float> Plays(const std::string& clip) const;
  bool DoorBool(const char* name) const;

  Engine engine;
  Preferences& prefs;
  Audio& audio;
  NullAudioDevice& heard;
  std::vector<std::string> lines;  // the drive report

  GamePlayScript* drive = nullptr;
  TimerScript* timer = nullptr;
  SpawnHandler* spawner = nullptr;
  ClientPanel* panel = nullptr;
  Image* parkingImg = nullptr;
  GameObject* vipPanel = nullptr;
  GameObject* levelfail = nullptr;

  GameObject* taxi = nullptr;
  Rigidbody* body = nullptr;
  PlayerTriggerHandler* handler = nullptr;
  CarPoints* points = nullptr;
  GameObject* doorPos = nullptr;
  GameObject* seat = nullptr;
  GameObject* exitPoint = nullptr;
  GameObject* door = nullptr;
  GameObject* navPlane = nullptr;
  GameObject* arrow = nullptr;
  GameObject* pointsVolume = nullptr;
  Vec3 velocity{0.0f};

  std::vector<PassengerTraits> templates;  // the spawner's characters, in order
};

}  // namespace drive_test
}  // namespace ks
