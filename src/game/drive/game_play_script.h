#pragma once
// The controller of a drive: one lives in the game-play scene on top of the city. It reads the
// player's choices when the drive starts, owns the drive's screens and panels, applies the coin
// fines, keeps the ride quality of the current passenger, ends a level as completed or failed
// and credits coins, experience and counters to the progress store. The taxi's trigger handler,
// the passengers and the spawner report to it through `_instance`.
//
// Fuel and damage (the gauges, the station panels) live in game_play_condition.cpp, the level
// timer and the play-time account in game_play_time.cpp, the screens and pop-ups here.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/run_static.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "game/drive/drive_screens.h"
#include "game/drive/rules/awards.h"
#include "game/drive/rules/fines.h"
#include "game/drive/rules/ride_quality.h"
#include "game/progress/new_game_mode.h"

namespace ks {

class ClientRequirement;
class GameObject;
class LevelRun;
class LineRenderer;
class LoadNextScene;
class NavMeshAgent;
class TimerScript;

class GamePlayScript : public Component, public DriveScreens {
 public:
  // Class-wide trip state (one set per run; the trip fields are reset at each drive start).
  static inline RunStatic<GamePlayScript*> _instance{nullptr};
  static inline RunStatic<Ref<GameObject>> _currentCustomer{};
  static inline RunStatic<Ref<ClientRequirement>> clientRequirement{};
  static inline RunStatic<int> DistanceFromFinalPoint{0};
  static inline RunStatic<int> TotalFair{0};
  static inline RunStatic<int> TotalDistanceFromFinalPoint{0};

  // Fines and awards
  static constexpr int kRedLightFine = rules::kRedLightFine;
  static constexpr int kSpeedingFine = rules::kSpeedingFine;
  static constexpr int kCrashFine = rules::kCrashFine;
  static constexpr float kNoticeLifetime = 1.0f;
  static constexpr int kEarningsPerTrip = rules::kEarningsPerTrip;
  static constexpr float kPausedTimeScale = 0.00001f;
  static constexpr float kLevelFailedDelay = 1.0f;
  static constexpr float kHideStartOverlayAfter = 1.3f;
  static constexpr float kActivateAssetsAfter = 2.0f;
  static constexpr float kRainFirstAfter = 30.0f;
  static constexpr float kRainEvery = 50.0f;
  static constexpr float kPopUpDelay = 0.5f;
  static constexpr float kPopUpLabelTime = 1.2f;

  // Scene references, in declared order; the screen elements are those of DriveScreens.
  Ref<GameObject> TrafficData;
  std::vector<Template> rimsPrefabs;  // by rim index (a record's currentRim), in the garage's order
  int RimNumber = 0;
  NewGameMode NewcurrentMode = NewGameMode::FreeMode;
  int SelectedMission = 1, UnlockedMission = 1, SelectedDrivingTest = 1, UnlockedDrivingTest = 1;
  std::vector<Ref<GameObject>> customersList;  // passengers waiting in the city
  float CarDamageValue = 0.0f;
  Ref<GameObject> Cam;
  int Distance = 120;  // ActiveObject shows its detail within this distance of Cam
  Ref<GameObject> PickPoints, Signals;
  int crashedCount = 0;
  int startTime = 0;
  float fuelNeedleRotation = 0.0f;
  Ref<NavMeshAgent> agent;  // passengers walking to the door copy its area mask
  Ref<LoadNextScene> nextscene;
  Ref<GameObject> rain;
  bool isRain = false;
  float DamageArrowRotation = 0.0f;
  int customerPickCount = 0;
  std::map<std::string, int> param;  // analytics parameters of "LevelComp"
  float waitObj = 1.0f;              // the play-time account's one-second wait
  int gameTime = 0, thisTime = 0;
  Ref<LineRenderer> line;  // the route line the route drawer draws into
  // The mission or driving test of this drive, if any: it decides whether a drop-off shows the
  // result screen.
  Ref<LevelRun> levelRun;

  // Lifecycle
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Called by the taxi, the passengers and the spawner
  void CustomerPicked();
  void AddFair(int fair);
  void LevelComplete();
  void LevelFailed(std::string_view cause = "failed");  // the cause goes to the report
  bool levelFailed() const { return !failCause_.empty(); }
  const std::string& failCause() const { return failCause_; }
  // The level-complete screen is up: it holds the taxi, and no one boards, until it is closed.
  bool resultScreenUp() const;
  void ShowGameOver(std::string_view cause = "water");
  void Crashed();
  void SpeedCheck();
  void MinusXP(int a);
  void MinusCoins(int a);
  void AddCoins(int a);
  void SignaleCrossed();
  void SignaleCrossedwithPanelty();
  void ShowClientPanel();
  void ShowObjectiveScreen(const std::string& s);
  void CustomerSitInCar();
  Routine CustomerReachedRoutine();
  void MovePlayerToPath();
  void ResetVehicleOnDieCustomer();
  void DoubleReward();
  void NormalMode();
  void ChangeToCameraMode();

  // Level timer and play time (game_play_time.cpp)
  void StartTimer(float timer);
  void ResumeTimer();
  void StopTimer(bool done);
  Routine ChekcTime();
  void CalculateGameTime();

  // Vehicle condition (game_play_condition.cpp)
  void LoadCondition();
  void SaveCondition();
  void UpdateFuelDisplay();  // every frame
  void SetDamageArrow();
  void DamageOnCrash();
  void CheckRepairStatus();
  void HideDemagePanel();
  void CheckFuleStatus();
  void HideFuelPanel();
  void RepairCarOnCoins();
  void WatchVideoToRepairCar();
  void RepairCompleteOnVideo();
  void CrossClickedRepairDialouge();
  void FuelFillOnCoins();
  void WatchVideoToFillFuelCar();
  void FillFuelOnVideo();
  void CrossClickedFuelDialouge();
  static int RefuelPrice(float fuel);
  static int RepairPrice(float damage);

  // Bound to the screens' buttons
  void Pause();
  void Resume();
  void Restart();
  void Home();
  void NextLevel() {}
  void Continue();  // level complete: hide the screen and drive on to the next passenger
  void ShowDoubleReward();
  void ShowRateScreen();
  void Rate();
  void NotNow();
  void OK_ButtonPressedClientPanel();
  void OK_ButtonPressed();
  void ShowObjectiveScreen();
  void PlayHorn();
  void HideGPButtons();
  void ShowGPButtons();
  void HideBanner();
  void ActiveBanner();
  void ResetCoins();
  void ResetXP();
  void AddXP(int a);
  void ResetEmojiMode();
  void ActiveTrafficFun(bool stat);
  void StartCar();
  void RemoveCustomer() {}
  void ShowAds() {}

  // Scheduled by name
  void HideAssets();
  void ActiveGamePlayAssets();
  void RainEffect();

 private:
  void ShowBanner();
  void ShowNotice(const Template& notice);
  void SetRideQuality(const rules::RideQuality& quality);
  Routine DelayLevelFailed();
  Routine DelayLevelComplete();
  Routine DelayXP(bool done);
  Routine DelayCoins(bool done);
  void ReleaseWaitingPassenger(GameObject& passenger);
  void Fine(int a, std::string_view reason);
  void Fine(rules::Offence offence);
  Subscription redLights_;
  Subscription killed_;
  std::string failCause_;
  bool failReported_ = false;

  // Vehicle condition and clocks (game_play_condition.cpp, game_play_time.cpp)
  void RegisterConditionRewards();  // the repair and refuel videos pay this controller
  void ClearConditionRewards();
  bool Missing(bool present, std::string_view what);  // true when absent; logged once per `what`
  std::vector<std::string> missingNoted_;
};

}  // namespace ks
