#pragma once
// Hands the drive's HUD to its controller: every screen, label and gauge into the controller's
// fields and the timer's label, and every button bound to the operation it runs.
namespace ks {

class Engine;
class GamePlayScript;
class TimerScript;
struct DriveHud;

void WireDriveHud(GamePlayScript& drive, TimerScript& timer, const DriveHud& hud);

}  // namespace ks
