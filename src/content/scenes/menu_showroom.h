#pragma once
// The garage showroom behind the main menu: the player's current taxi on a lit turntable floor
// in a dusky hall, with a camera slowly circling it. Its camera is returned for the menu's
// camera-space canvas.
namespace ks {

class Camera;
class Engine;

Camera& BuildMenuShowroom(Engine& engine, int vehicle);

}  // namespace ks
