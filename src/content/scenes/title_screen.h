#pragma once
// The main menu's stand-in until the front end is built: the test town as a backdrop, the
// game's name, and buttons to look around the town by day or by night, or to quit.
namespace ks {

class Engine;

void BuildTitleScreen(Engine& engine);

}  // namespace ks
