#include "content/scenes/drive_scene.h"

#include "content/hud/drive_hud.h"
#include "content/hud/drive_hud_handles.h"
#include "content/scenes/drive_camera.h"
#include "content/scenes/drive_hud_wiring.h"
#include "content/scenes/drive_map.h"
#include "content/scenes/drive_rig.h"
#include "content/taxis/rim_templates.h"
#include "content/templates/checkpoint_marker.h"
#include "content/templates/destination_marker.h"
#include "content/templates/passenger_template.h"
#include "content/templates/taxi_template.h"
#include "engine/nav/nav_areas.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/engine.h"
#include "game/drive/game_play_script.h"
#include "game/drive/level_run.h"
#include "game/drive/pad_loss_pause.h"
#include "game/drive/spawn_handler.h"
#include "game/drive/taxi_recovery.h"
#include "game/drive/timer_script.h"
#include "game/frontend/accessibility.h"

namespace ks {

namespace {

// The route to the destination: a glowing ribbon lying on the road.
LineRenderer& RouteLine(Engine& engine) {
  GameObject& o = engine.CreateObject("Route");
  auto& line = o.AddComponent<LineRenderer>();
  line.alignment = LineRenderer::Alignment::Flat;
  line.width = 1.2f;
  line.color = RouteColour();
  line.glow = true;
  line.glowWidth = 2.6f;
  line.glowStrength = 0.7f;
  return line;
}

GameObject& DriveCamera(Engine& engine) { return BuildDriveCamera(engine); }

}  // namespace

void BuildDriveScene(Engine& engine) {
  GameObject& root = engine.CreateObject("GamePlay");
  GamePlayScript& drive = root.AddComponent<GamePlayScript>();
  TimerScript& timer = root.AddComponent<TimerScript>();
  drive.line = &RouteLine(engine);
  drive.rimsPrefabs = RimTemplates();  // the garage sells from the same list
  drive.Cam = &DriveCamera(engine);
  LevelRun& levels = root.AddComponent<LevelRun>();
  levels.checkpointMarker = CheckpointMarkerTemplate();
  drive.levelRun = &levels;

  // Passengers walk to the door over pavements, crossings and the road beside the taxi.
  GameObject& walkArea = engine.CreateObject("PassengerWalkArea", &root);
  walkArea.SetActive(false);
  auto& agent = walkArea.AddComponent<NavMeshAgent>();
  agent.areaMask = (1 << NavAreas::kWalkable) | (1 << NavAreas::kRoad) | (1 << NavAreas::kCrossing);
  drive.agent = &agent;

  // The taxi first, so the controls and the camera find it when they wake.
  GameObject& spawnerObject = engine.CreateObject("SpawnHandler");
  SpawnHandler& spawner = spawnerObject.AddComponent<SpawnHandler>();
  spawner.all_Taxis = TaxiTemplates();
  spawner.characters = PassengerTemplates();
  spawner.spawnCube = DestinationMarkerTemplate();
  DriveRig& rig = engine.CreateObject("DriveRig").AddComponent<DriveRig>();

  const DriveHud hud = BuildDriveHud(engine);
  BuildDriveMap(engine, drive, hud);
  static_cast<DriveScreens&>(drive) = hud;
  timer.timeText = hud.timerText;
  timer.waitWhileShown = {hud.objectiveScreen, hud.ClientPanel};
  WireDriveHud(drive, hud);
  if (drive.Cam) WireDriveCamera(*drive.Cam, hud);
  root.AddComponent<DriveHudHandles>().hud = hud;
  levels.deliveredNotice = hud.deliveredNotice;
  levels.deliveredText = hud.deliveredText;
  rig.controls = hud.controlsType;
  rig.mobileButtons = hud.mobileButtons;
  rig.dashboard = hud.dashboard;
  rig.pauseScreen = hud.pauseScreen;
  root.AddComponent<TaxiRecovery>().toast = hud.toast;
  root.AddComponent<PadLossPause>().drive = &drive;
}

}  // namespace ks
