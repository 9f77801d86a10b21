#include "support/town_drive.h"

#include "app/play_services.h"
#include "content/scenes/scenes.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "game/drive/drive_report.h"
#include "game/drive/game_play_script.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/spawn_handler.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "support/game_services.h"

namespace ks::test {

namespace {
constexpr int kCareerMode = 3;  // GameConstants.currentMode as the mode screen sets it
}

TownDrive::TownDrive(const std::filesystem::path& dataDir, const Options& options)
    : engine_(Engine::Options{options.seed, options.window == nullptr}), window_(options.window) {
  prefs_ = &InstallPrefs(engine_);
  prefs_->SetInt(keys::Mode, 1);
  prefs_->SetInt(keys::UnlockedCareerMode, 1);
  prefs_->SetInt(keys::Coins, options.coins);
  engine_.Install(std::make_unique<DriveReport>(engine_, [this](const std::string& l) { lines_.push_back(l); }));
  InstallPlayServices(engine_, dataDir, /*headless=*/window_ == nullptr);
  if (window_) engine_.Get<Renderer>()->AttachWindow(window_);
  GameConstants::currentMode = kCareerMode;
  RegisterScenes(engine_, {options.city, nullptr});
  engine_.scenes().LoadScene(0);
}

TownDrive::~TownDrive() {
  if (window_) engine_.Get<Renderer>()->ReleaseWindow();
  engine_.Shutdown();
}

int TownDrive::Count(const std::string& event) const {
  int n = 0;
  for (const std::string& l : lines_) n += l.find("\"event\":\"" + event + "\"") != std::string::npos;
  return n;
}

bool TownDrive::RunUntil(const std::function<bool()>& done, float seconds) {
  const double until = engine_.time().time + seconds;
  while (engine_.time().time < until) {
    if (done()) return true;
    engine_.Step(1.0 / 60.0);
    if (window_) window_->Swap();
  }
  return done();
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
  taxi->transform().SetPosition(at + kUp * 0.4f);
  taxi->transform().SetRotation(Euler(0.0f, yaw, 0.0f));
  auto* body = taxi->GetComponent<Rigidbody>();
  body->SetVelocity(Vec3(0.0f));
  body->SetAngularVelocity(Vec3(0.0f));
}

bool TownDrive::PickUpFirstPassenger(float seconds) {
  GamePlayScript& drive = *GamePlayScript::_instance.get();
  const Transform& stand = drive.customersList.front()->transform();
  // In the kerb lane beside them, the taxi's kerb side (its right) towards them.
  PutTaxi(stand.position() + stand.forward() * 2.6f - kUp * stand.position().y, stand.eulerAngles().y + 90.0f);
  const int seated = Count("seated");
  return RunUntil([&] { return Count("seated") > seated && drive.ClientPanel->activeSelf(); }, seconds);
}

bool TownDrive::DropOff(float seconds) {
  const Transform& destination = SpawnHandler::TargetTrans.get()->transform();
  PutTaxi(destination.position(), destination.eulerAngles().y);
  const int completed = Count("levelComplete");
  return RunUntil([&] { return Count("levelComplete") > completed; }, seconds);
}

}  // namespace ks::test
