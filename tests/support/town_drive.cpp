#include "support/town_drive.h"

#include <algorithm>

#include "app/drive_start.h"
#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/nav/navigation.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/drive/drive_report.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/frontend/mode_numbers.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "packages/traffic/traffic_car.h"
#include "packages/traffic/waypoint_mover.h"
#include "support/game_services.h"

namespace ks::test {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr float kKmhPerMs = 3.6f;
}  // namespace

TownDrive::TownDrive(const std::filesystem::path& dataDir, const Options& options)
    : engine_(Engine::Options{options.seed, options.window == nullptr}), window_(options.window) {
  prefs_ = &InstallPrefs(engine_);
  prefs_->SetString(keys::PPAccepted, "Yes");  // a player who accepted the policy long ago
  prefs_->SetInt(keys::Mode, 1);
  prefs_->SetInt(keys::UnlockedCareerMode, 1);
  prefs_->SetInt(keys::Coins, options.coins);
  engine_.Install(std::make_unique<DriveReport>(engine_, [this](const std::string& l) { lines_.push_back(l); }));
  InstallPlayServices(engine_, dataDir / "navmesh", /*headless=*/window_ == nullptr);
  engine_.Get<Navigation>()->SetBakedDir(KERBSIDE_BAKED_NAVMESH_DIR);
  if (window_) engine_.Get<Renderer>()->AttachWindow(window_);
  GameConstants::currentMode = modes::kCareer;
  if (options.level) {
    // Bought in the store; the level itself must be unlocked as a player would have it.
    prefs_->SetInt(keys::UnlockedMissionMode, 1);
    prefs_->SetInt(keys::UnlockedDrivingTestMode, 1);
    prefs_->SetInt(options.level->mode == DriveChoice::Mode::Test ? keys::UnlockedDrivingTest : keys::UnlockedMission,
                   options.unlocked);
    RunOptions run;
    run.drive = options.level;
    run.scene = options.city;
    if (auto why = ApplyDriveChoice(run, *prefs_)) refused_ = *why;
  }
  RegisterScenes(engine_, {options.city, nullptr});
  engine_.scenes().LoadScene(0);
}

TownDrive::~TownDrive() {
  // The window belongs to the caller, so the renderer lets go of it before the engine shuts down.
  if (window_) engine_.Get<Renderer>()->ReleaseWindow();
  engine_.Shutdown();
}

int TownDrive::Count(const std::string& event) const {
  int n = 0;
  // The closing quote is part of the search, so "level" does not match a "levelComplete" line.
  for (const std::string& l : lines_) n += l.find("\"event\":\"" + event + "\"") != std::string::npos;
  return n;
}

LevelRun* TownDrive::level() const {
  const GamePlayScript* drive = GamePlayScript::_instance;
  return drive ? drive->levelRun.get() : nullptr;
}

bool TownDrive::RunUntil(const std::function<bool()>& done, float seconds) {
  // `done` is called before every frame and once more after the last, so HoldTaxiAt and PushCar
  // can do their per-frame work inside it. With zero seconds no frame runs and only the final
  // check counts.
  for (double run = 0.0; run < seconds; run += kFrame) {
    if (done()) return true;
    engine_.Step(kFrame);
    if (window_) window_->Swap();
  }
  return done();
}

void TownDrive::Run(float seconds) {
  RunUntil([] { return false; }, seconds);
}

bool TownDrive::WaitForPassengers(float seconds) {
  return RunUntil(
      [] {
        const GamePlayScript* drive = GamePlayScript::_instance;
        return drive && SpawnHandler::Selected_Taxi.get() && !drive->customersList.empty();
      },
      seconds);
}

void TownDrive::PutTaxi(Vec3 at, float yaw) {
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  // Set down 0.4 above the given point, the taxi drops onto its wheels instead of starting inside
  // the road.
  taxi->transform().SetPosition(at + kUp * 0.4f);
  taxi->transform().SetRotation(Euler(0.0f, yaw, 0.0f));
  auto* body = taxi->GetComponent<Rigidbody>();
  // Without this the taxi would carry its earlier speed and spin to the new place.
  body->SetVelocity(Vec3(0.0f));
  body->SetAngularVelocity(Vec3(0.0f));
}

void TownDrive::LaunchTaxi(Vec3 at, float yaw, float kmh) {
  PutTaxi(at, yaw);
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  // Set after PutTaxi, which zeroes the velocity and turns the taxi first; 36 km/h becomes 10 m/s
  // along the new heading.
  taxi->GetComponent<Rigidbody>()->SetVelocity(taxi->transform().forward() * (kmh / kKmhPerMs));
}

bool TownDrive::HoldTaxiAt(Vec3 at, float yaw, const std::function<bool()>& done, float seconds) {
  PutTaxi(at, yaw);
  GameObject* taxi = SpawnHandler::Selected_Taxi.get().get();
  auto* body = taxi->GetComponent<Rigidbody>();
  return RunUntil(
      [&] {
        if (done()) return true;
        // It settles on its wheels and goes nowhere.
        const Vec3 v = body->velocity();
        // Only downward speed survives: -2 stays -2, while +1 becomes 0, so it can sink onto its
        // springs but not bounce or roll away.
        body->SetVelocity(Vec3(0.0f, std::min(v.y, 0.0f), 0.0f));
        body->SetAngularVelocity(Vec3(0.0f));
        return false;
      },
      seconds);
}

void TownDrive::StopBeside(const GameObject& passenger, float ahead) {
  const Transform& stand = passenger.transform();
  // In the kerb lane beside them, the taxi's kerb side (its right) towards them.
  const float yaw = stand.eulerAngles().y + 90.0f;
  const Vec3 along = Euler(0.0f, yaw, 0.0f) * kForward;
  // Taking off the passenger's own height brings the target to road level 0, whatever height they
  // stand at; 2.6 is the distance out in front of them.
  PutTaxi(stand.position() + stand.forward() * 2.6f + along * ahead - kUp * stand.position().y, yaw);
}

GameObject* TownDrive::TakeTrafficCar(Vec3 at, float yaw) {
  const std::vector<TrafficCar*> cars = engine_.FindObjectsOfType<TrafficCar>();
  if (cars.empty()) return nullptr;
  TrafficCar& car = *cars.front();
  // Both the mover and the car are switched off, so neither steers it back while a test places or
  // pushes it.
  if (WaypointMover* mover = car.mover()) mover->SetEnabled(false);
  car.SetEnabled(false);
  car.transform().SetPosition(at);
  car.transform().SetRotation(Euler(0.0f, yaw, 0.0f));
  return &car.gameObject();
}

bool TownDrive::PushCar(GameObject& car, Vec3 velocity, const std::function<bool()>& done, float seconds) {
  auto* body = car.GetComponent<Rigidbody>();
  Vec3 at = car.transform().position();
  return RunUntil(
      [&] {
        if (done()) return true;
        // The target advances from its own running sum, not from where the body ended up, so a
        // collision does not slow the push; at 12 m/s it gains 0.2 m a frame.
        at += velocity * static_cast<float>(kFrame);
        body->MovePosition(at);
        return false;
      },
      seconds);
}

bool TownDrive::CloseObjective(float seconds) {
  GamePlayScript* drive = GamePlayScript::_instance;
  if (!drive || !drive->objectiveScreen) return false;
  // The button is pressed only once the screen shows; a timeout returns false without pressing it.
  if (!RunUntil([&] { return drive->objectiveScreen->activeSelf(); }, seconds)) return false;
  drive->OK_ButtonPressed();
  return true;
}

bool TownDrive::PickUp(const GameObject& passenger, float seconds) {
  GamePlayScript& drive = *GamePlayScript::_instance.get();
  StopBeside(passenger);
  // Counted before any frame runs, so passengers seated earlier in the test do not satisfy the
  // wait.
  const int seated = Count("seated");
  return RunUntil([&] { return Count("seated") > seated && drive.ClientPanel->activeSelf(); }, seconds);
}

bool TownDrive::PickUpFirstPassenger(float seconds) {
  return PickUp(*GamePlayScript::_instance.get()->customersList.front(), seconds);
}

bool TownDrive::DropOff(float seconds) {
  // The destination has to be set by now; the scripted trip confirms the client panel before it
  // calls this.
  const Transform& destination = SpawnHandler::TargetTrans.get()->transform();
  PutTaxi(destination.position(), destination.eulerAngles().y);
  const int completed = Count("levelComplete");
  return RunUntil([&] { return Count("levelComplete") > completed; }, seconds);
}

}  // namespace ks::test
