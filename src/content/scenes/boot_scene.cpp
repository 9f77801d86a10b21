#include "content/scenes/boot_scene.h"

#include "content/scenes/consent_screen.h"
#include "content/scenes/menu_handles.h"
#include "content/scenes/scenes.h"
#include "content/sounds/sound_bank.h"
#include "content/sounds/voice_lines.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "game/ads/ad_mob_gp.h"
#include "game/ads/privacy_policy.h"
#include "game/ads/rewarded_ads_controller.h"
#include "game/frontend/boot_sequence.h"
#include "game/frontend/panel_focus.h"
#include "game/frontend/scene_names.h"
#include "game/frontend/scene_switch.h"
#include "game/frontend/subtitles.h"
#include "game/progress/database_manager.h"
#include "game/progress/game_constants.h"
#include "game/progress/sound_manager.h"
#include "game/rewards/data_gp.h"

namespace ks {

namespace {

// Copies the one-shot clips under matching names. The music loop is not among them, because it
// goes straight onto the music source.
void AssignClips(SoundManager& m, const SoundBank& b) {
  m.buttonClickClip = b.buttonClickClip;
  m.coinPopClip = b.coinPopClip;
  m.coinPickClip = b.coinPickClip;
  m.purchaseClip = b.purchaseClip;
  m.levelCompleteClip = b.levelCompleteClip;
  m.coinsCounting = b.coinsCounting;
  m.bipClip = b.bipClip;
  m.beepClip = b.beepClip;
  m.changePieceClip = b.changePieceClip;
  m.cameraShutterClip = b.cameraShutterClip;
  m.upgradeClip = b.upgradeClip;
  m.three = b.three;
  m.two = b.two;
  m.one = b.one;
  m.go = b.go;
  m.MaleThanku = b.MaleThanku;
  m.FemaleThanku = b.FemaleThanku;
  m.MaleScream = b.MaleScream;
  m.FemaleScream = b.FemaleScream;
  m.CallTaxiMan = b.CallTaxiMan;
  m.CallTaxiFemale = b.CallTaxiFemale;
  m.SlowDownMale = b.SlowDownMale;
  m.SlowDownFemale = b.SlowDownFemale;
  m.CrazyMale = b.CrazyMale;
  m.CrazyFemale = b.CrazyFemale;
  m.Horn = b.Horn;
}

}  // namespace

void BuildSoundManager(Engine& engine, const SoundBank* sounds) {
  GameObject& root = engine.CreateObject("SoundManager");
  SoundManager& manager = root.AddComponent<SoundManager>();
  AudioSource& music = engine.CreateObject("Music", &root).AddComponent<AudioSource>();
  music.loop = true;
  music.playOnAwake = true;
  AudioSource& effects = engine.CreateObject("Effects", &root).AddComponent<AudioSource>();
  // The manager plays through these two child sources, so music can loop on one while effects use
  // the other.
  manager.bgAudioSource = &music;
  manager.soundsAudioSource = &effects;
  // Without a bank the manager and both sources still exist, only with no clips assigned here.
  if (sounds) {
    music.clip = sounds->musicLoop;
    AssignClips(manager, *sounds);
  }
}

void BuildBootScene(Engine& engine, const SceneSetup& setup) {
  engine.CreateObject("DatabaseManager").AddComponent<DatabaseManager>().moreGamesURL = GameConstants::_MoreApps.get();
  BuildSoundManager(engine, setup.sounds);
  Subtitles::Build(engine, [](std::string_view clip) { return sounds::VoiceLineWords(clip); });
  // The reward dispatcher and the ad services live for the whole run.
  engine.CreateObject("Data_GP").AddComponent<Data_GP>();
  engine.CreateObject("RewardedAdsController").AddComponent<RewardedAdsController>();
  engine.CreateObject("AdMob_GP").AddComponent<AdMob_GP>();
  engine.CreateObject("BootSequence").AddComponent<BootSequence>();

  // Nothing moves on before the privacy policy is accepted, not even a start the command line
  // asked for. Once it is, straight on: a new player should be playing within half a second.
  const ConsentScreen consent = BuildConsentScreen(engine);
  GameObject& switchScene = engine.CreateObject("switchScene");
  SceneSwitch& next = switchScene.AddComponent<SceneSwitch>();
  next.time = 0;
  if (!setup.startScene.empty() && setup.startScene != scenes::Boot) next.sceneName = setup.startScene;
  GameObject& privacy = engine.CreateObject("PrivacyPolicy");
  PrivacyPolicy& policy = privacy.AddComponent<PrivacyPolicy>();
  policy.ppPanel = consent.ppPanel;
  policy.switchScene = &switchScene;
  ConsentHandles& handles = privacy.AddComponent<ConsentHandles>();
  handles.acceptButton = consent.acceptButton;
  consent.acceptButton->onClick.AddListener([&policy] { policy.PrivacyPolicyAccepted(); });
  consent.policyButton->onClick.AddListener([&policy] { policy.PP(); });
  PanelFocus& focus = consent.ppPanel->AddComponent<PanelFocus>();
  focus.actions = {consent.acceptButton};
  // Closing the window here quits, and stores nothing.
}

}  // namespace ks
