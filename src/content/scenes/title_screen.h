#pragma once
// The main menu's stand-in until the front end is built: the renderer's test town as a quick
// backdrop, the game's name, and buttons to look around the real town by day or by night, or quit.
namespace ks {

class Engine;

void BuildTitleScreen(Engine& engine);

}  // namespace ks
