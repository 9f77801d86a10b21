#include "game/drive/game_play_script.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_mob_gp.h"
#include "game/ads/ads_ids_vendrik.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/drive/city_roots.h"
#include "game/drive/client_requirement.h"
#include "game/drive/customer_data.h"
#include "game/drive/draw_map_path.h"
#include "game/drive/drive_report.h"
#include "game/drive/fail_cause.h"
#include "game/drive/level_run.h"
#include "game/drive/player_trigger_handler.h"
#include "game/drive/rules/fines.h"
#include "game/drive/rules/ride_quality.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/traffic_light.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/load_next_scene.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/vehicle_selection.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/keys.h"
#include "game/progress/sound_manager.h"
#include "game/rewards/data_gp.h"
#include "packages/analytics/analytics.h"
#include "packages/pedestrians/character_motor.h"
#include "packages/pedestrians/destroy_game_object.h"
#include "packages/pedestrians/pedestrian_movement.h"
#include "packages/pedestrians/pedestrians.h"
#include "packages/vehicle/vehicle_controller.h"

namespace ks {

namespace {

Preferences* Prefs(Engine& e) { return e.Get<Preferences>(); }

// Unset references are skipped, so a scene that lacks a panel or effect still runs through the
// same code.
void Show(const Ref<GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// A mission or a driving test chosen in the menus, not a career or free drive.
bool LevelDrive() {
  return GameConstants::currentMode == LevelRun::kMissionMode ||
         GameConstants::currentMode == LevelRun::kDrivingTestMode;
}

void SetKinematic(const Ref<Rigidbody>& body, bool kinematic) {
  if (body) body->SetKinematic(kinematic);
}

void SetLabel(const Ref<Text>& label, const std::string& text) {
  if (label) label->text = text;
}

// The label of a pop-up is its child number 1.
GameObject* PopUpLabel(const Ref<GameObject>& popUp) {
  // Child number 1 exists only when there are at least two children, so a smaller pop-up yields
  // null and callers leave the text alone.
  if (!popUp || popUp->transform().childCount() < 2) return nullptr;
  return &popUp->transform().GetChild(1).gameObject();
}

// A person model becomes an ordinary walker of the town again.
void WalkOn(GameObject& person) {
  person.tag = "People";
  if (auto* agent = person.GetComponent<NavMeshAgent>()) {
    // Only bit 0 is set, which limits the agent to navigation area 0. The mask is in place before
    // the agent is switched on.
    agent->areaMask = 1;
    agent->SetEnabled(true);
  }
  if (auto* movement = person.GetComponent<PedestrianMovement>()) movement->SetEnabled(true);
  if (auto* motor = person.GetComponent<CharacterMotor>()) motor->SetEnabled(true);
}

}  // namespace

// ---- Creation and start ---------------------------------------------------------------------

void GamePlayScript::Awake() {
  Preferences* prefs = Prefs(engine());
  DatabaseManager* db = DatabaseManager::instance;
  if (prefs && prefs->GetInt(keys::First23) == 0) {
    prefs->SetInt(keys::First23, 1);
    const int vehicle = db ? db->currentVehicle : 0;
    prefs->SetFloat(keys::CarDemageValue(vehicle), 0.0f);
    prefs->SetFloat(keys::FuelValue(vehicle), 1.0f);
  }
  if (SoundManager* sounds = SoundManager::instance; sounds && sounds->bgAudioSource) sounds->bgAudioSource->Stop();
  engine().time().timeScale = 1.0f;
  _instance = this;

  const int mode = db ? db->GetCurrentMode() : 0;
  if (mode == 1) NewcurrentMode = NewGameMode::CareerMode;
  if (mode == 0) NewcurrentMode = NewGameMode::FreeMode;
  if (prefs) {
    UnlockedMission = prefs->GetInt(keys::UnlockedMission, 1);
    UnlockedDrivingTest = prefs->GetInt(keys::UnlockedDrivingTest, 1);
    SelectedMission = prefs->GetInt(keys::SelectedMission, 1);
    SelectedDrivingTest = prefs->GetInt(keys::SelectedDrivingTest, 1);
  }
  crashedCount = 0;

  // What the city publishes; a drive without a city runs without it.
  if (CityRoots* city = CityRoots::Find(engine())) {
    if (!TrafficData) TrafficData = city->TrafficData;
    if (!PickPoints) PickPoints = city->PickPoints;
    if (!Signals) Signals = city->Signals;
    if (!rain) rain = city->rain;
  } else {
    engine().log().Info("GamePlayScript: no city scene loaded; the drive runs without its roots");
  }

  // A red light run with a passenger aboard who minds them costs a fine.
  redLights_ = TrafficLight::RedLightCrossed().Subscribe([this](TrafficLight&) {
    const ClientRequirement* requirement = clientRequirement.get().get();
    const rules::RideWishes wishes = requirement ? requirement->Wishes() : rules::RideWishes{};
    if (rules::RedLightFined(requirement ? &wishes : nullptr))
      SignaleCrossedwithPanelty();
    else
      SignaleCrossed();
  });
  Data_GP::SetRewardHandler(
      5, [this] { DoubleReward(); }, this);
  RegisterConditionRewards();
  if (Pedestrians* people = engine().Get<Pedestrians>())
    killed_ = people->onCustomerKilled.Subscribe([this](GameObject& person) {
      // Only the passenger the taxi has taken on ends its trip. Anyone else still carrying a
      // passenger's wishes (sent on their way when another was taken on, or dropped off
      // earlier) is a bystander by now: resetting for them would stop the meter of a ride in
      // progress, pay its raw distance and let a second passenger board.
      if (PlayerTriggerHandler::pickCustomer && _currentCustomer.get().get() == &person) ResetVehicleOnDieCustomer();
    });
}

void GamePlayScript::Start() {
  if (Analytics* analytics = engine().Get<Analytics>())
    analytics->ProgressionStart("Mode CareerMode", "Environment " + VehicleSelection::CurrentEnvName.get());
  nextscene = engine().FindObjectOfType<LoadNextScene>();
  if (nextscene) nextscene->HideAssets();
  // Both delayed calls are timed from Start, so the overlay and the activation follow their own
  // constants and not the order of these lines.
  Invoke(&GamePlayScript::HideAssets, kHideStartOverlayAfter);
  LoadCondition();
  TotalFair = 0;
  TotalDistanceFromFinalPoint = 0;
  Invoke(&GamePlayScript::ActiveGamePlayAssets, kActivateAssetsAfter);
  // Cut to whole seconds: a start at 12.9 is kept as 12.
  startTime = static_cast<int>(engine().time().time);
  StartRoutine(ChekcTime());
  // The drive owns the rain from here: dry until the first shower.
  Show(rain, isRain);
  // RainEffect flips the rain at each call, so showers and dry spells each last kRainEvery.
  // Outside the night environment the timer is not started and isRain keeps its initial value.
  if (VehicleSelection::nightenv) InvokeRepeating(&GamePlayScript::RainEffect, kRainFirstAfter, kRainEvery);
  if (Audio* audio = engine().Get<Audio>(); audio && Prefs(engine()))
    audio->SetMasterVolume(Prefs(engine())->GetFloat(keys::sound, 0.0f));
}

void GamePlayScript::Update() { UpdateFuelDisplay(); }

void GamePlayScript::OnEnable() { ShowBanner(); }

void GamePlayScript::OnDisable() {
  // Saved on disable and not on destruction, so the wear is also kept when the component is merely
  // switched off.
  SaveCondition();
  AdMob_GP::HideBanner();
}

void GamePlayScript::OnDestroy() {
  // The registered callbacks capture this object and must not outlive it.
  Data_GP::ClearRewardHandler(5, this);
  ClearConditionRewards();
  // Cleared only if it still points here: a new drive's Awake may already have put itself in, and
  // that entry has to survive.
  if (_instance.get() == this) _instance = nullptr;
}

void GamePlayScript::ShowBanner() {
  // Both switches must be on before a banner is requested.
  if (AdsIds_Vendrik::AdsStatus && AdsIds_Vendrik::bannerView) AdMob_GP::RequestBanner();
}

void GamePlayScript::HideBanner() { AdMob_GP::HideBanner(); }
void GamePlayScript::ActiveBanner() { AdMob_GP::ActiveBanner(); }

void GamePlayScript::HideAssets() { Show(LoadingatStart, false); }

void GamePlayScript::ActiveGamePlayAssets() {
  const bool levelDrive = LevelDrive();
  Show(PickPoints, NewcurrentMode == NewGameMode::CareerMode && !levelDrive);
  Show(Signals, true);
  // Career passengers wait at the pick points from the start.
  if (NewcurrentMode == NewGameMode::CareerMode && !levelDrive && SpawnHandler::instance)
    SpawnHandler::instance.get()->SpawnCharacter();
}

void GamePlayScript::RainEffect() {
  isRain = !isRain;
  Show(rain, isRain);
}

// ---- Coins, fines and notices ---------------------------------------------------------------

void GamePlayScript::MinusCoins(int a) { Fine(a, "fine"); }

void GamePlayScript::Fine(int a, std::string_view reason) {
  DatabaseManager* db = DatabaseManager::instance;
  if (!db) return;
  const int taken = rules::CoinsTaken(a, db->GetCoins());
  db->SubtractCoins(taken);
  if (DriveReport* report = DriveReport::Of(engine())) report->Fine(taken, reason);
}

void GamePlayScript::Fine(rules::Offence offence) {
  const rules::Fine fine = rules::FineFor(offence);
  Fine(fine.coins, fine.reason);
}

void GamePlayScript::AddCoins(int a) {
  if (DatabaseManager* db = DatabaseManager::instance) db->AddCoins(a);
}

void GamePlayScript::ShowNotice(const Template& notice) {
  if (!notice.build || !redLightParent) return;
  GameObject& marker = engine().Instantiate(notice, Vec3(0.0f), Quat(1, 0, 0, 0), redLightParent.get());
  // Each notice is its own object with its own end time, so several can be on screen together
  // without cutting one another short.
  engine().Destroy(marker, kNoticeLifetime);
}

void GamePlayScript::SignaleCrossed() { ShowNotice(redlight); }

void GamePlayScript::SignaleCrossedwithPanelty() {
  ShowNotice(redLightPanelty);
  Fine(rules::Offence::RedLight);
}

void GamePlayScript::SpeedCheck() {
  ShowNotice(SpeedPrefab);
  Fine(rules::Offence::Speeding);
}

void GamePlayScript::Crashed() {
  if (!rules::CrashesCost(NewcurrentMode)) return;
  if (DriveReport* report = DriveReport::Of(engine())) report->Crash();
  if (PlayerTriggerHandler::pickCustomer) {
    const int k = crashedCount;
    if (const auto quality = rules::RideQualityAfterCrash(k)) SetRideQuality(*quality);
    crashedCount = rules::CrashCountAfter(k);
  }
  ShowNotice(crashedPrefab);
  Fine(rules::Offence::Crash);
  DamageOnCrash();
}

void GamePlayScript::SetRideQuality(const rules::RideQuality& quality) {
  SetLabel(RideQualityText, quality.label);
  SetLabel(EmojiMode, quality.label);
  if (quality.smiley < static_cast<int>(smilies.size())) {
    if (SmilieImgGameplay) SmilieImgGameplay->sprite = smilies[quality.smiley];
    if (SmilieImg) SmilieImg->sprite = smilies[quality.smiley];
  }
}

void GamePlayScript::ResetEmojiMode() {
  const rules::RideQuality happy = rules::HappyRide();
  SetLabel(EmojiMode, happy.label);
  SetLabel(RideQualityText, happy.label);
  if (SmilieImgGameplay && happy.smiley < static_cast<int>(smilies.size()))
    SmilieImgGameplay->sprite = smilies[happy.smiley];
  Show(SmilyObj, false);
}

// ---- XP and coin pop-ups --------------------------------------------------------------------

void GamePlayScript::MinusXP(int a) {
  if (Preferences* prefs = Prefs(engine())) {
    const int coins = DatabaseManager::instance ? DatabaseManager::instance.get()->GetCoins() : 0;
    const int xp = prefs->GetInt(keys::TotalXP, coins);
    if (const std::optional<int> left = rules::XpAfterDeduction(xp, a)) {
      prefs->SetInt(keys::TotalXP, *left);
      if (GameObject* label = PopUpLabel(XP))
        if (auto* text = label->GetComponent<Text>()) text->text = "-" + std::to_string(a);
      if (DriveReport* report = DriveReport::Of(engine())) report->Xp(-a);
    }
  }
  Show(XP, false);
  StartRoutine(DelayXP(true));
}

void GamePlayScript::AddXP(int a) {
  if (Preferences* prefs = Prefs(engine())) {
    const int coins = DatabaseManager::instance ? DatabaseManager::instance.get()->GetCoins() : 0;
    prefs->SetInt(keys::TotalXP, prefs->GetInt(keys::TotalXP, coins) + a);
  }
  if (DriveReport* report = DriveReport::Of(engine())) report->Xp(a);
  // Hidden at once and shown again by DelayXP after its wait, so the pop-up visibly reappears even
  // if it was already up.
  Show(XP, false);
  if (GameObject* label = PopUpLabel(XP))
    if (auto* text = label->GetComponent<Text>()) text->text = "+" + std::to_string(a);
  StartRoutine(DelayXP(true));
}

void GamePlayScript::ResetXP() {
  Show(XP, false);
  // Passing false brings the pop-up back without switching on its label.
  StartRoutine(DelayXP(false));
}

void GamePlayScript::ResetCoins() {
  Show(Coins, false);
  StartRoutine(DelayCoins(false));
}

Routine GamePlayScript::DelayXP(bool done) {
  co_await Wait(kPopUpDelay);
  Show(XP, true);
  if (!done) co_return;
  GameObject* label = PopUpLabel(XP);
  if (label) label->SetActive(true);
  co_await Wait(kPopUpLabelTime);
  // Looked up again because the pop-up may have been destroyed or changed during the wait, which
  // would leave the earlier pointer dangling.
  if (label = PopUpLabel(XP); label) label->SetActive(false);
}

// Follows the same steps and waits as DelayXP, for the coin pop-up.
Routine GamePlayScript::DelayCoins(bool done) {
  co_await Wait(kPopUpDelay);
  Show(Coins, true);
  if (!done) co_return;
  GameObject* label = PopUpLabel(Coins);
  if (label) label->SetActive(true);
  co_await Wait(kPopUpLabelTime);
  if (label = PopUpLabel(Coins); label) label->SetActive(false);
}

// ---- Passengers -----------------------------------------------------------------------------

void GamePlayScript::AddFair(int fair) {
  SetLabel(FairText, std::to_string(fair));
  // Replaces the fare and does not add to it: calls with 40 and then 55 leave 55. LevelComplete
  // pays out and displays this value.
  TotalFair = fair;
  if (DriveReport* report = DriveReport::Of(engine())) report->Fare(fair);
}

void GamePlayScript::ReleaseWaitingPassenger(GameObject& passenger) {
  CustomerData* data = passenger.GetComponent<CustomerData>();
  if (data) {
    if (data->CheckPoint) engine().Destroy(*data->CheckPoint);
    if (data->Character) data->Character->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    Show(data->CheckingBox, true);
    if (data->TaxiCall) data->TaxiCall->Stop();
    // Comes after the last use of its fields. Without this component the person no longer counts
    // as a waiting passenger, whereas MovePlayerToPath keeps it and only clears SeePlayer.
    engine().Destroy(*data);
  }
  if (auto* animator = passenger.GetComponentInChildren<Animator>()) animator->SetBool("walk", true);
  WalkOn(passenger);
  if (auto* culler = passenger.GetComponent<DestroyGameObject>()) culler->SetEnabled(true);
}

void GamePlayScript::CustomerPicked() {
  std::vector<Ref<GameObject>> waiting;
  // Empties the shared list before anyone is released, so changes to it during the loop cannot
  // upset the iteration and a second call finds nobody to release twice.
  waiting.swap(customersList);
  for (const Ref<GameObject>& passenger : waiting)
    if (passenger) ReleaseWaitingPassenger(*passenger);
}

void GamePlayScript::MovePlayerToPath() {
  // With no current passenger there is nobody to put back on the street, and the call does
  // nothing.
  GameObject* passenger = _currentCustomer.get().get();
  if (!passenger) return;
  if (CustomerData* data = passenger->GetComponent<CustomerData>()) {
    if (data->CheckPoint) engine().Destroy(*data->CheckPoint);
    Show(data->CheckingBox, true);
    if (data->TaxiCall) data->TaxiCall->Stop();
    if (data->Character) data->Character->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    data->SeePlayer = false;
  }
  if (auto* animator = passenger->GetComponentInChildren<Animator>()) animator->SetBool("walk", true);
  WalkOn(*passenger);
  if (auto* collider = passenger->GetComponent<Collider>()) collider->SetEnabled(true);
  // Scale, collider and body are set outright to those of a normal walker, so the result does not
  // depend on how the ride left them.
  passenger->transform().SetLocalScale(Vec3(1.0f));
  if (auto* body = passenger->GetComponent<Rigidbody>()) {
    body->SetKinematic(false);
    body->useGravity = true;
  }
}

Routine GamePlayScript::CustomerReachedRoutine() {
  if (SpawnHandler* spawner = SpawnHandler::instance; spawner && spawner->mapPath) spawner->mapPath->ResetTarget();
  co_await Wait(0.0f);
  if (GameObject* passenger = _currentCustomer.get().get()) WalkOn(*passenger);
  // A level's passengers are its own: no beacon invites the taxi to a stop that gives nothing.
  if (!LevelDrive()) Show(PickPoints, true);
}

void GamePlayScript::ResetVehicleOnDieCustomer() {
  if (GameObject* taxi = SpawnHandler::Selected_Taxi.get().get())
    if (auto* handler = taxi->GetComponent<PlayerTriggerHandler>()) handler->PlayerDie();
}

// Each ride gets its own random time, drawn between 240 and 500.
void GamePlayScript::CustomerSitInCar() { StartTimer(static_cast<float>(engine().random().Range(240, 500))); }

void GamePlayScript::ShowClientPanel() {
  Show(ClientPanel, true);
  // A kinematic body is not moved by forces, so the taxi stands still while the panel is open.
  // OK_ButtonPressedClientPanel has to follow to release it.
  SetKinematic(SpawnHandler::_rigidbody, true);
}

void GamePlayScript::OK_ButtonPressedClientPanel() {
  Show(ClientPanel, false);
  Show(FairObject, true);
  SetKinematic(SpawnHandler::_rigidbody, false);
}

void GamePlayScript::ShowObjectiveScreen(const std::string& s) {
  SetKinematic(SpawnHandler::_rigidbody, true);
  // The text sits on the first child of the screen's first child. If either is absent the old text
  // stays, but the screen is still shown and the taxi still held.
  if (objectiveScreen && objectiveScreen->transform().childCount() > 0) {
    Transform& first = objectiveScreen->transform().GetChild(0);
    if (first.childCount() > 0)
      if (auto* text = first.GetChild(0).gameObject().GetComponent<Text>()) text->text = s;
  }
  Show(objectiveScreen, true);
}

// Unlike the overload with a text, this one neither changes the wording nor holds the taxi.
void GamePlayScript::ShowObjectiveScreen() { Show(objectiveScreen, true); }

void GamePlayScript::OK_ButtonPressed() {
  Show(objectiveScreen, false);
  Show(Coins, true);
  Show(XP, true);
  SetKinematic(SpawnHandler::_rigidbody, false);
}

// ---- End of a level -------------------------------------------------------------------------

void GamePlayScript::LevelComplete() {
  const std::string environment = "Environment " + VehicleSelection::CurrentEnvName.get();
  if (Analytics* analytics = engine().Get<Analytics>()) analytics->ProgressionComplete("Mode CareerMode", environment);
  if (DoubleRewardBtn) DoubleRewardBtn->interactable = true;
  Show(FairObject, false);
  SetLabel(LevelCompleteCoinsText, std::to_string(TotalFair.get()));
  SetLabel(DistanceTraveledText, std::to_string(TotalDistanceFromFinalPoint.get()));
  crashedCount = 0;
  SetLabel(LevelCompleteTotalCoinsText, std::to_string(TotalFair.get()));
  const auto& thanks = GameConstants::completeTour;
  SetLabel(completeTourText,
           std::string(thanks[static_cast<size_t>(engine().random().Range(0, static_cast<int>(thanks.size())))]));
  // A mission's drop-offs before its last show how many are done instead (all still pay); its
  // last one closes the screen with the mission's own line.
  const bool levelOver = !levelRun || levelRun->ShowResultScreen();
  if (levelOver) {
    Show(levelcompleteScreen, true);
    SetKinematic(SpawnHandler::_rigidbody, true);  // held until the screen is closed
  }

  Preferences* prefs = Prefs(engine());
  const rules::DrawRange award = rules::XpAwardRange(TotalDistanceFromFinalPoint.get());
  const int xp = engine().random().Range(award.min, award.max);
  SetLabel(XpText, std::to_string(xp));
  if (prefs) prefs->SetInt(keys::TotalXP, prefs->GetInt(keys::TotalXP) + xp);
  AddCoins(TotalFair);
  if (prefs) {
    if (prefs->GetInt(keys::AchievementClaimed(rules::kEarningsAchievement)) == 0) {
      const int earnings = rules::EarningsAfterTrip(prefs->GetInt(keys::GameEarnings));
      prefs->SetInt(keys::GameEarnings, earnings);
      if (rules::EarningsAchievementReached(earnings))
        prefs->SetInt(keys::AchievementAvailable(rules::kEarningsAchievement), 1);
    }
    // A career level done opens the next numbered one in the menu's "Career levels".
    if (NewcurrentMode == NewGameMode::CareerMode && !LevelDrive())
      prefs->SetInt(keys::LevelsUnlocked, LevelSelection::RaisedLevelsUnlocked(prefs->GetInt(keys::LevelsUnlocked)));
    customerPickCount = prefs->GetInt(keys::CustomerDrop) + 1;
    prefs->SetInt(keys::CustomerDrop, customerPickCount);
    if (const std::optional<int> achievement = rules::DropAchievement(customerPickCount);
        achievement && prefs->GetInt(keys::AchievementClaimed(*achievement)) == 0)
      prefs->SetInt(keys::AchievementAvailable(*achievement), 1);
  }
  param["CustomerPick"] = customerPickCount;
  if (Analytics* analytics = engine().Get<Analytics>()) {
    analytics->ReportEvent("LevelComp", param);
    analytics->Flush();
  }
  // The trip's credit is on disk before anything says it happened: a crash now loses nothing.
  if (prefs) prefs->Save();
  // A mission is one level however many it carries: its last drop-off completes it.
  if (DriveReport* report = DriveReport::Of(engine()); report && levelOver) {
    const int coins = DatabaseManager::instance ? DatabaseManager::instance.get()->GetCoins() : 0;
    report->LevelComplete(TotalFair, xp, coins);
  }
}

bool GamePlayScript::resultScreenUp() const { return levelcompleteScreen && levelcompleteScreen->activeInHierarchy(); }

void GamePlayScript::Continue() {
  Show(levelcompleteScreen, false);
  ResetEmojiMode();
  // The result screen held the taxi; from here it drives on and picks up again.
  if (GameObject* taxi = SpawnHandler::Selected_Taxi.get().get())
    if (auto* handler = taxi->GetComponent<PlayerTriggerHandler>()) handler->ReleaseAfterTrip();
}

void GamePlayScript::LevelFailed(std::string_view cause) {
  // The first cause is kept, so a second failure during the delay cannot change what gets
  // reported.
  if (failCause_.empty()) failCause_ = cause;
  HideGPButtons();
  StopTimer(false);
  StartRoutine(DelayLevelFailed());
}

// Ends in the same delayed screen as LevelFailed, but leaves the buttons and the timer as they
// are.
void GamePlayScript::ShowGameOver(std::string_view cause) {
  if (failCause_.empty()) failCause_ = cause;
  StartRoutine(DelayLevelFailed());
}

Routine GamePlayScript::DelayLevelFailed() {
  co_await Wait(kLevelFailedDelay);
  const bool first = !levelfailScreen || !levelfailScreen->activeSelf();
  if (levelFailCause) levelFailCause->text = std::string(FailCauseText(failCause_));
  Show(levelfailScreen, true);
  engine().time().timeScale = 0.0f;
  if (GameObject* taxi = SpawnHandler::Selected_Taxi.get().get()) taxi->SetActive(false);
  if (DriveReport* report = DriveReport::Of(engine()); report && first && !failReported_) {
    failReported_ = true;
    report->LevelFailed(failCause_);
  }
}

Routine GamePlayScript::DelayLevelComplete() {
  co_await Wait(3.0f);
  StopTimer(false);
}

void GamePlayScript::HideGPButtons() {
  Show(gpButtons, false);
  Show(rccButtons, false);
}

void GamePlayScript::ShowGPButtons() {
  Show(gpButtons, true);
  Show(rccButtons, false);
}

// ---- Rewards, rating, pause and navigation --------------------------------------------------

void GamePlayScript::ShowDoubleReward() {
  // The id Awake registered DoubleReward under; the two numbers have to stay equal.
  Data_GP::AdType = 5;
  RewardedAdsController::ShowRewardedAd();
}

void GamePlayScript::DoubleReward() {
  if (DoubleRewardBtn) DoubleRewardBtn->interactable = false;
  const int coins = rules::DoubleRewardCoins(TotalFair.get());
  if (DatabaseManager* db = DatabaseManager::instance) db->AddCoins(coins);
  if (Preferences* prefs = Prefs(engine())) prefs->Save();  // a prize is committed at once
  SetLabel(LevelCompleteTotalCoinsText, std::to_string(coins));
}

void GamePlayScript::ShowRateScreen() { Show(rateScreen, true); }

void GamePlayScript::Rate() {
  // Without an application service no page opens, but the screen still closes.
  if (Application* app = engine().Get<Application>()) app->OpenURL(GameConstants::_RateUs.get());
  Show(rateScreen, false);
}

void GamePlayScript::NotNow() { Show(rateScreen, false); }

void GamePlayScript::Pause() {
  if (Audio* audio = engine().Get<Audio>()) audio->SetMasterVolume(0.0f);
  engine().time().timeScale = kPausedTimeScale;
  Show(pauseScreen, true);
}

void GamePlayScript::Resume() {
  engine().time().timeScale = 1.0f;
  Show(pauseScreen, false);
}

void GamePlayScript::Restart() {
  Show(loading, true);
  engine().time().timeScale = 1.0f;
  // Loads the current environment's scene again, so the drive is built anew through Awake and
  // Start.
  engine().scenes().LoadSceneAsync(VehicleSelection::CurrentEnvName.get());
}

void GamePlayScript::Home() {
  Show(loading, true);
  // Restored before leaving, because the drive may have been paused or failed and the menu would
  // otherwise begin with that time scale.
  engine().time().timeScale = 1.0f;
  engine().scenes().LoadSceneAsync(scenes::HomeMenu);
}

void GamePlayScript::PlayHorn() {
  if (SoundManager* sounds = SoundManager::instance; sounds && sounds->soundsAudioSource)
    sounds->soundsAudioSource->PlayOneShot(sounds->Horn);
}

void GamePlayScript::StartCar() {
  if (auto* controller = SpawnHandler::_carcontroller.get().get()) controller->SetEnabled(true);
}

// Acts on the scene's own root or the one taken from the city in Awake; with neither, the call
// does nothing.
void GamePlayScript::ActiveTrafficFun(bool stat) { Show(TrafficData, stat); }

void GamePlayScript::NormalMode() {
  // The counterpart of ChangeToCameraMode; whichever ran last decides how the canvas is drawn.
  if (_canvas) _canvas->renderMode = CanvasRenderMode::ScreenOverlay;
}

void GamePlayScript::ChangeToCameraMode() {
  if (_canvas) _canvas->renderMode = CanvasRenderMode::Camera;
}

}  // namespace ks
