#pragma once
// Binds every button of the drive's HUD to the operation it runs (the screens, labels and gauges
// are the controller's own DriveScreens, handed over whole by the scene assembly).
namespace ks {

class GamePlayScript;
struct DriveHud;

void WireDriveHud(GamePlayScript& drive, const DriveHud& hud);

}  // namespace ks
