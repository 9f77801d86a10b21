#pragma once
// The drive's minimap and whole-map view: the minimap camera over the taxi drawing into the
// HUD's round panel, the icons of the taxi, the destination, the stations and the waiting
// passengers on both maps, the map camera with its tap handler (MapPositions), and the map
// button, the close button and the "Map" input button bound to open and close the view.
namespace ks {

class Engine;
class GameObject;
class GamePlayScript;
struct DriveHud;

// The drive's camera (`drive.Cam`) stops drawing the map's layers, and the route line
// (`drive.line`) is repeated on the maps. Returns the object holding the map's parts.
GameObject& BuildDriveMap(Engine& engine, GamePlayScript& drive, const DriveHud& hud);

}  // namespace ks
